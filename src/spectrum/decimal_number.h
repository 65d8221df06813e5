// Conversion of a number text of the input format to the nearest double.
#pragma once

#include <cstddef>

namespace psdbands {

// The parts of a number as the reader took them. digits holds the mantissa's
// digits in order with the decimal point dropped; point_position says how many of
// them stand before the point. The exponent's digits are already folded into
// exponent, clamped so that it cannot overflow (any |exponent| past the clamp
// gives an infinity or a zero anyway).
struct DecimalText {
    bool negative;
    const char* digits;
    std::size_t digit_count;    // at least 1
    std::size_t point_position; // 0 to digit_count
    long exponent;              // within +-EXPONENT_CLAMP
};

inline constexpr long EXPONENT_CLAMP = 100000;

// The double nearest to the decimal value, ties to even. Too large gives an
// infinity, too small a subnormal or a zero, each with the number's sign.
double decimal_to_double(const DecimalText& text);

}  // namespace psdbands
