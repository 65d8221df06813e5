// The scanner of the number syntax, and the conversion of every number that the
// one-operation path in number_value does not take.
#include "core/number_scan.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <system_error>

namespace psdbands {

namespace {

// Exponents are summed up to this bound: any |exponent| beyond it gives an
// infinity or a zero whatever the digits, since no number has more than
// MAX_NUMBER_CHARS of them.
constexpr long EXPONENT_CLAMP = 100000;
static_assert(EXPONENT_CLAMP > 2 * (MAX_NUMBER_CHARS + 400), "the clamp decides nothing");

bool is_sign(unsigned char c) { return c == '+' || c == '-'; }

// Moves past the digits from p, up to limit, eight bytes at a time while eight
// lie before limit; returns the first byte not taken.
const unsigned char* skip_digits(const unsigned char* p, const unsigned char* limit) {
    while (limit - p >= WORD_BYTES) {
        const int count = leading_digit_count(word_at(p));
        p += count;
        if (count < WORD_BYTES) return p;
    }
    while (p < limit && digit_value(*p) <= 9) ++p;
    return p;
}

}  // namespace

NumberShape scan_number(const unsigned char* first, const unsigned char* end) {
    NumberShape shape{};
    const auto at = [first](const unsigned char* p) { return static_cast<int>(p - first); };
    const unsigned char* p = first;
    if (p < end && is_sign(*p)) {
        shape.negative = *p == '-';
        ++p;
    }
    // Every character after the sign counts against the cap.
    const unsigned char* const limit = p + std::min(static_cast<std::ptrdiff_t>(MAX_NUMBER_CHARS), end - p);
    shape.integer_at = at(p);
    p = skip_digits(p, limit);
    shape.integer_digits = at(p) - shape.integer_at;
    if (p < limit && *p == '.') ++p;
    shape.fraction_at = at(p);
    p = skip_digits(p, limit);
    shape.fraction_digits = at(p) - shape.fraction_at;
    shape.exponent_at = at(p);
    // Only a number with a digit takes an exponent marker.
    if (has_digits(shape) && p < limit && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < limit && is_sign(*p)) {
            shape.exponent_negative = *p == '-';
            ++p;
        }
        shape.exponent_at = at(p);
        p = skip_digits(p, limit);
        shape.exponent_digits = at(p) - shape.exponent_at;
    }
    shape.length = at(p);
    const int digits = shape.integer_digits + shape.fraction_digits;
    shape.short_form = digits >= 1 && digits <= SHORT_MANTISSA_DIGITS && shape.exponent_digits <= SHORT_EXPONENT_DIGITS;
    if (shape.short_form) {
        shape.integer_bytes = shape.integer_digits == WORD_BYTES ? ~std::uint64_t{0}
                                                                 : (std::uint64_t{1} << (8 * shape.integer_digits)) - 1;
        shape.digits_shift = 8 * (WORD_BYTES - digits);
        shape.exponent_shift = 8 * (SHORT_EXPONENT_DIGITS - shape.exponent_digits);
    }
    return shape;
}

double number_value_in_full(const unsigned char* first, const NumberShape& shape) {
    // From the first digit or point on: the sign is the shape's.
    const char* const text = reinterpret_cast<const char*>(first + shape.integer_at);
    const char* const end = reinterpret_cast<const char*>(first + shape.length);
    double magnitude = 0.0;
    const std::from_chars_result read = std::from_chars(text, end, magnitude, std::chars_format::general);
    if (read.ec == std::errc::result_out_of_range) {
        // The value is left untouched on a range error: decide by the power of the
        // leading digit, which is far from 0 whenever a double cannot hold the number.
        long exponent = 0;
        const unsigned char* const exponent_digits = first + shape.exponent_at;
        for (int i = 0; i < shape.exponent_digits; ++i)
            exponent = std::min(exponent * 10 + static_cast<long>(digit_value(exponent_digits[i])), EXPONENT_CLAMP);
        // exponent is now within EXPONENT_CLAMP, whatever the count of its digits.
        if (shape.exponent_negative) exponent = -exponent;
        const int digits = shape.integer_digits + shape.fraction_digits;
        int leading_zeros = 0;
        const auto digit_at = [&](int k) {
            return k < shape.integer_digits ? first[shape.integer_at + k]
                                            : first[shape.fraction_at + k - shape.integer_digits];
        };
        while (leading_zeros < digits && digit_at(leading_zeros) == '0') ++leading_zeros;
        const long leading_digit_power = exponent + shape.integer_digits - 1 - leading_zeros;
        magnitude = leading_digit_power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return shape.negative ? -magnitude : magnitude;
}

}  // namespace psdbands
