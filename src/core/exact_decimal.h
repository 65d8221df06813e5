// The exact fast path of number conversion: a decimal integer times a power of ten
// that both fit a double exactly, converted with one rounding.
#pragma once

#include <cfloat>
#include <cstdint>

namespace psdbands {

// 10^22 is the last power of ten a double holds exactly (5^22 < 2^53).
inline constexpr long MAX_EXACT_POWER = 22;
inline constexpr std::uint64_t MAX_EXACT_INTEGER = std::uint64_t{1} << 53;

// 10^0 to 10^MAX_EXACT_POWER, each an exact double.
inline constexpr double EXACT_POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
static_assert(sizeof EXACT_POWERS_OF_TEN / sizeof(double) == MAX_EXACT_POWER + 1);

// With integer <= MAX_EXACT_INTEGER and |scale| <= MAX_EXACT_POWER, integer and
// 10^|scale| are both exact doubles, and the one rounding of their product or
// quotient gives the double nearest to (negative ? -1 : 1) * integer * 10^scale.
// That holds only if the product or quotient is rounded to double at once: kept
// wider, it would be rounded twice.
static_assert(FLT_EVAL_METHOD == 0, "intermediates must round to double");
inline double exact_decimal_value(bool negative, std::uint64_t integer, long scale) {
    // Through a signed integer, which converts in one instruction on common processors.
    const double mantissa = static_cast<double>(static_cast<std::int64_t>(integer));
    const double magnitude = scale < 0 ? mantissa / EXACT_POWERS_OF_TEN[-scale] : mantissa * EXACT_POWERS_OF_TEN[scale];
    return negative ? -magnitude : magnitude;
}

// exact_decimal_value where its conditions hold: sets value and returns true;
// otherwise returns false and leaves value as it was.
inline bool exact_decimal_to_double(bool negative, std::uint64_t integer, long scale, double& value) {
    if (integer > MAX_EXACT_INTEGER || scale < -MAX_EXACT_POWER || scale > MAX_EXACT_POWER) return false;
    value = exact_decimal_value(negative, integer, scale);
    return true;
}

}  // namespace psdbands
