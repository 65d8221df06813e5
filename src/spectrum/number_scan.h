// One number of the input format taken from bytes in memory: the greedy syntax,
// the cap of MAX_NUMBER_CHARS characters after the sign, and the number's value.
#pragma once

#include <cstdint>

#include "spectrum/decimal_number.h"
#include "spectrum/word_scan.h"

namespace psdbands {

struct ScannedNumber {
    const unsigned char* end;  // the first byte not taken
    bool has_digits;           // false: only a sign, a point or both were taken
    double value;              // with has_digits, the nearest double; else 0.0
};

// Takes a number greedily from first, which must lie before end; reads no byte at
// or past end, nor past the MAX_NUMBER_CHARS characters after the sign. An
// exponent marker without digits, signed or not, is taken and means no exponent.
ScannedNumber scan_number(const unsigned char* first, const unsigned char* end);

// The digits of a short mantissa as one integer, the point dropped: the
// integer_digits digits that open integer_word, then the fraction_digits digits
// that open fraction_word (each 0 to 7, 1 to 14 in all). Bytes after those
// digits do not matter.
inline std::uint64_t mantissa_value(std::uint64_t integer_word, int integer_digits,
                                    std::uint64_t fraction_word, int fraction_digits) {
    // Up to eight digits spliced into one word and converted at once, more in two parts.
    const int digits = integer_digits + fraction_digits;
    if (digits <= WORD_BYTES)
        return leading_digits_value((integer_word & ((std::uint64_t{1} << (8 * integer_digits)) - 1)) |
                                        fraction_word << (8 * integer_digits),
                                    digits);
    return leading_digits_value(integer_word, integer_digits) * WORD_POWERS_OF_TEN[fraction_digits] +
           leading_digits_value(fraction_word, fraction_digits);
}

// Exponent digits that a short number may have.
inline constexpr int MAX_SHORT_EXPONENT_DIGITS = 4;

// Bytes that scan_short_number may read from first on.
inline constexpr int SHORT_NUMBER_REACH = 32;

// The usual number, taken the fast way: at most 7 digits before the point and 7
// after it, at most 4 exponent digits, and a value that the exact path gives.
// Reads at most SHORT_NUMBER_REACH bytes from first, all of which must be input
// (so none lies past the input's end). Sets number as scan_number would and
// returns true; returns false, number untouched, for anything else.
inline bool scan_short_number(const unsigned char* first, ScannedNumber& number) {
    const unsigned char* p = first;
    const bool negative = *p == '-';
    p += negative || *p == '+';
    const std::uint64_t integer_word = word_at(p);
    const int integer_digits = leading_digit_count(integer_word);
    if (integer_digits == WORD_BYTES) return false;  // the digits may go on past the word
    p += integer_digits;
    std::uint64_t fraction_word = 0;
    int fraction_digits = 0;
    if (*p == '.') {
        fraction_word = word_at(p + 1);
        fraction_digits = leading_digit_count(fraction_word);
        if (fraction_digits == WORD_BYTES) return false;
        p += 1 + fraction_digits;
    }
    if (integer_digits + fraction_digits == 0) return false;  // a sign or a point alone
    const std::uint64_t integer =
        mantissa_value(integer_word, integer_digits, fraction_word, fraction_digits);
    long scale = -fraction_digits;
    if (*p == 'e' || *p == 'E') {
        ++p;
        const bool exponent_negative = *p == '-';
        p += exponent_negative || *p == '+';
        long exponent = 0;
        const unsigned char* const exponent_first = p;
        for (; digit_value(*p) <= 9; ++p) {
            if (p - exponent_first == MAX_SHORT_EXPONENT_DIGITS) return false;
            exponent = exponent * 10 + static_cast<long>(digit_value(*p));
        }
        scale += exponent_negative ? -exponent : exponent;
    }
    // Every word read begins at most 1 + 7 + 1 = 9 bytes after first, and every
    // byte read lies at most 1 + 7 + 1 + 7 + 2 + 4 = 22 bytes after it: all
    // within SHORT_NUMBER_REACH.
    static_assert(9 + WORD_BYTES <= SHORT_NUMBER_REACH && 22 < SHORT_NUMBER_REACH,
                  "every byte read lies within reach");
    static_assert(MAX_SHORT_EXPONENT_DIGITS == 4, "the reach above counts four exponent digits");
    double value = 0.0;
    if (!exact_decimal_to_double(negative, integer, scale, value)) return false;
    number = {p, true, value};
    return true;
}

}  // namespace psdbands
