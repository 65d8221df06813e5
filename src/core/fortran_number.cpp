// A Fortran number made the text the core's scanner reads: its mantissa, then 'e'
// and the exponent's sign and digits, in a buffer of its own.
#include "core/fortran_number.h"

#include <cstring>

#include "core/number_scan.h"

namespace psdbands {

namespace {

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_sign(unsigned char c) { return c == '+' || c == '-'; }
bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }
bool is_exponent_letter(unsigned char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

const unsigned char* skip_digits(const unsigned char* p, const unsigned char* end) {
    while (p < end && is_digit(*p)) ++p;
    return p;
}

// The text of a number, in the scanner's syntax, with the bytes number_value may read past it.
constexpr int TEXT_ROOM = 1 + MAX_NUMBER_CHARS;

}  // namespace

const unsigned char* skip_blanks(const unsigned char* p, const unsigned char* end) {
    while (p < end && is_blank(*p)) ++p;
    return p;
}

FortranNumber read_fortran_number(const unsigned char* first, const unsigned char* end) {
    const unsigned char* p = first;
    if (p < end && is_sign(*p)) ++p;
    const unsigned char* const digits = p;
    p = skip_digits(p, end);
    bool point = false;
    if (p < end && *p == '.') {
        point = true;
        p = skip_digits(p + 1, end);
    }
    const unsigned char* const mantissa_end = p;
    const bool has_digits = mantissa_end - digits > (point ? 1 : 0);
    // The exponent, with its letter, or without it: a sign and digits straight
    // after a mantissa with a point, not running on into a point or a letter of
    // their own (which would make them the next number).
    const unsigned char* exponent = nullptr;
    if (has_digits && p < end && is_exponent_letter(*p)) {
        exponent = ++p;
        if (p < end && is_sign(*p)) ++p;
        p = skip_digits(p, end);
    } else if (has_digits && point && p + 1 < end && is_sign(*p) && is_digit(p[1])) {
        const unsigned char* const run = skip_digits(p + 1, end);
        if (run == end || (*run != '.' && !is_exponent_letter(*run))) {
            exponent = p;
            p = run;
        }
    }
    const bool ends_well = p == end || is_blank(*p) || is_sign(*p);
    if (!has_digits || !ends_well || p - first > TEXT_ROOM) {
        while (p < end && !is_blank(*p)) ++p;
        return {false, 0.0, p};
    }
    unsigned char text[TEXT_ROOM + 2 + NUMBER_OVERREAD] = {};
    auto length = static_cast<std::size_t>(mantissa_end - first);
    std::memcpy(text, first, length);
    if (exponent != nullptr) {
        text[length++] = 'e';
        const auto exponent_length = static_cast<std::size_t>(p - exponent);
        std::memcpy(text + length, exponent, exponent_length);
        length += exponent_length;
    }
    const NumberShape shape = scan_number(text, text + length);
    return {true, number_value(text, shape), p};
}

}  // namespace psdbands
