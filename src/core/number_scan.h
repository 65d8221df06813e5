// One number of the input format found in bytes in memory: its shape, where each
// of its parts stands, found by the one scanner of the number syntax; and its
// value, the nearest double, read from the bytes at the places the shape gives.
#pragma once

#include <cstdint>

#include "core/exact_decimal.h"
#include "core/word_scan.h"

namespace psdbands {

// Characters of one number after its sign: a longer run of number characters is
// cut there, and the next character starts another number.
inline constexpr int MAX_NUMBER_CHARS = 349;

// Where the parts of one number stand, as offsets from its first byte (its sign,
// or its first digit or point). Bytes that repeat a shape elsewhere, the same
// bytes in the same places with only other digits, scan to the same shape.
struct NumberShape {
    int length;  // bytes taken: the byte there is the first not taken
    bool negative;
    int integer_at;  // the digits before the point
    int integer_digits;
    int fraction_at;  // the digits after the point, or where they would stand
    int fraction_digits;
    bool exponent_negative;
    int exponent_at;      // the exponent's digits, or where they would stand
    int exponent_digits;  // 0 also after a marker without digits: no exponent
    // Worked out once with the shape, for the one-operation path of number_value:
    // set for the usual number, at most SHORT_MANTISSA_DIGITS digits and at most
    // SHORT_EXPONENT_DIGITS exponent digits.
    bool short_form;
    std::uint64_t integer_bytes;  // in a word read at the integer digits, their bytes
    int digits_shift;             // moves the digits, gathered in a word, to its top
    int exponent_shift;           // moves the exponent's digits, in 32 bits, to their top
};

// False when only a sign, a point or both were taken, or nothing.
inline bool has_digits(const NumberShape& shape) { return shape.integer_digits + shape.fraction_digits > 0; }

// The shape of the number that opens the bytes from first to end, taken greedily:
// it ends at the first byte that cannot continue it, or once it has taken
// MAX_NUMBER_CHARS characters after its sign. Reads no byte at or past end. An
// exponent marker without digits, signed or not, is taken.
NumberShape scan_number(const unsigned char* first, const unsigned char* end);

// Bytes after a number that number_value may read; they need not be input.
inline constexpr int NUMBER_OVERREAD = WORD_BYTES;

// Digits that number_value gathers into one word, and exponent digits it gathers
// into 32 bits.
inline constexpr int SHORT_MANTISSA_DIGITS = WORD_BYTES;
inline constexpr int SHORT_EXPONENT_DIGITS = 4;
static_assert(SHORT_EXPONENT_DIGITS <= 4, "the exponent's digits fit 32 bits");

// number_value for the numbers that number_value does not take itself: any
// count of digits, any exponent. The standard library's correctly rounded
// conversion reads the number's own bytes.
double number_value_in_full(const unsigned char* first, const NumberShape& shape);

// The value of the number at first whose shape is shape, which has digits: the
// double nearest to it, ties to even; an infinity or a signed zero beyond the
// range of a double. Reads the number's bytes and up to NUMBER_OVERREAD after it.
// The usual number is converted here in one operation, when the exact path can
// take it; every other goes to number_value_in_full.
inline double number_value(const unsigned char* first, const NumberShape& shape) {
    if (shape.short_form) {
        // The digits before the point from the word at them, those after it from
        // the word one byte further on, which steps over the point. Without a point
        // there are no digits after it, and the second word does not matter. Each
        // word read starts at the number's end at the latest, so none reaches more
        // than NUMBER_OVERREAD bytes past it.
        const unsigned char* const integer = first + shape.integer_at;
        const std::uint64_t digits =
            (word_at(integer) & shape.integer_bytes) | (word_at(integer + 1) & ~shape.integer_bytes);
        long scale = -shape.fraction_digits;
        if (shape.exponent_digits > 0) {
            const long exponent = static_cast<long>(
                aligned_four_digits_value((static_cast<std::uint32_t>(word_at(first + shape.exponent_at)) -
                                           static_cast<std::uint32_t>(ZERO_DIGITS))
                                          << shape.exponent_shift));
            scale += shape.exponent_negative ? -exponent : exponent;
        }
        double value = 0.0;
        if (exact_decimal_to_double(shape.negative, aligned_digits_value((digits - ZERO_DIGITS) << shape.digits_shift),
                                    scale, value))
            return value;
    }
    return number_value_in_full(first, shape);
}

}  // namespace psdbands
