// Takes one number from bytes in memory and converts it: short numbers, the usual
// case, straight from the integer gathered while scanning, the rest through
// decimal_to_double.
#include "spectrum/number_scan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "spectrum/decimal_number.h"
#include "spectrum/spectrum.h"
#include "spectrum/word_scan.h"

namespace psdbands {

namespace {

bool is_sign(unsigned char c) { return c == '+' || c == '-'; }

// Takes the digits from p up to limit, eight bytes at a time while eight lie
// before limit, folding them into integer, which wraps past 19 digits (it is
// then not used). Returns the first byte not taken.
inline const unsigned char* take_digits(const unsigned char* p, const unsigned char* limit,
                                        std::uint64_t& integer) {
    while (limit - p >= WORD_BYTES) {
        const int count = fold_leading_digits(p, integer);
        p += count;
        if (count < WORD_BYTES) return p;
    }
    for (; p < limit && digit_value(*p) <= 9; ++p) integer = integer * 10 + digit_value(*p);
    return p;
}

// The value of a number too long or too far from 1 for the exact path; kept out
// of scan_number so that its room for the digits costs the usual case nothing.
[[gnu::noinline]] double long_number_value(bool negative, const unsigned char* integer_first,
                                           const unsigned char* integer_end,
                                           const unsigned char* fraction_first,
                                           const unsigned char* fraction_end, long exponent) {
    char digits[MAX_NUMBER_CHARS];
    char* const fraction_digits = std::copy(integer_first, integer_end, digits);
    const char* const digits_end = std::copy(fraction_first, fraction_end, fraction_digits);
    return decimal_to_double(DecimalText{negative, digits,
                                         static_cast<std::size_t>(digits_end - digits),
                                         static_cast<std::size_t>(fraction_digits - digits),
                                         exponent});
}

}  // namespace

ScannedNumber scan_number(const unsigned char* first, const unsigned char* end) {
    const unsigned char* p = first;
    bool negative = false;
    if (is_sign(*p)) {
        negative = *p == '-';
        ++p;
    }
    // Every character after the sign counts against the cap.
    const unsigned char* const limit =
        p + std::min(static_cast<std::ptrdiff_t>(MAX_NUMBER_CHARS), end - p);

    std::uint64_t integer = 0;  // all digits, the point dropped
    const unsigned char* const integer_first = p;
    p = take_digits(p, limit, integer);
    const unsigned char* const integer_end = p;
    const unsigned char* fraction_first = p;
    if (p < limit && *p == '.') {
        fraction_first = ++p;
        p = take_digits(p, limit, integer);
    }
    const unsigned char* const fraction_end = p;
    const std::size_t integer_digits = static_cast<std::size_t>(integer_end - integer_first);
    const std::size_t fraction_digits = static_cast<std::size_t>(fraction_end - fraction_first);
    const std::size_t digit_count = integer_digits + fraction_digits;
    if (digit_count == 0) return {p, false, 0.0};

    long exponent = 0;
    if (p < limit && (*p == 'e' || *p == 'E')) {
        ++p;
        bool exponent_negative = false;
        if (p < limit && is_sign(*p)) {
            exponent_negative = *p == '-';
            ++p;
        }
        for (; p < limit && digit_value(*p) <= 9; ++p)
            exponent = std::min(exponent * 10 + static_cast<long>(digit_value(*p)), EXPONENT_CLAMP);
        if (exponent_negative) exponent = -exponent;
    }
    // exponent is now within +-EXPONENT_CLAMP, so the scale below cannot overflow.

    double value = 0.0;
    if (digit_count <= MAX_EXACT_DIGITS &&
        exact_decimal_to_double(negative, integer,
                                exponent - static_cast<long>(fraction_digits), value))
        return {p, true, value};

    return {p, true,
            long_number_value(negative, integer_first, integer_end, fraction_first, fraction_end,
                              exponent)};
}

}  // namespace psdbands
