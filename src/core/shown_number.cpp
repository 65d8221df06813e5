// Fixed, general and significant-digit number texts through std::to_chars:
// locale-free and the same on every run.
#include "core/shown_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace psdbands {

namespace {

// A finite double is below 10^309, so it has at most 309 integer digits; a fixed
// text of any of them is sign, integer digits, point, decimals.
constexpr int MOST_INTEGER_DIGITS = std::numeric_limits<double>::max_exponent10 + 1;
constexpr int MAX_DECIMALS = 20;
constexpr int NUMBER_ROOM = 1 + MOST_INTEGER_DIGITS + 1 + MAX_DECIMALS;
static_assert(MOST_INTEGER_DIGITS == 309, "1.7976931348623157e308 has 309 integer digits");

// The powers of ten between which append_significant writes the fixed form.
constexpr int FIXED_LOWEST_POWER = -4;
constexpr int FIXED_POWER_LIMIT = 6;

// "nan", "inf", "-inf" for the values that are not finite; false for the others.
bool append_not_finite(std::string& text, double value, bool signed_infinity = false) {
    if (std::isnan(value)) {
        text += "nan";
    } else if (std::isinf(value)) {
        text += value < 0 ? "-inf" : signed_infinity ? "+inf" : "inf";
    } else {
        return false;
    }
    return true;
}

void append_chars(std::string& text, double value, std::chars_format format, int precision) {
    if (append_not_finite(text, value)) return;
    if (precision > MAX_DECIMALS) precision = MAX_DECIMALS;
    char digits[NUMBER_ROOM];
    const auto result = std::to_chars(digits, digits + NUMBER_ROOM, value, format, precision);
    std::string_view written(digits, static_cast<std::size_t>(result.ptr - digits));
    // A sign on a text of zeros is dropped ("-0.00", "-0").
    if (written.size() > 1 && written[0] == '-' && written.find_first_not_of("0.", 1) == std::string_view::npos) {
        written.remove_prefix(1);
    }
    text += written;
}

}  // namespace

void append_fixed(std::string& text, double value, int decimals) {
    append_chars(text, value, std::chars_format::fixed, decimals);
}

void append_general(std::string& text, double value, int significant) {
    append_chars(text, value, std::chars_format::general, significant);
}

void append_significant(std::string& text, double value, int digits) {
    if (append_not_finite(text, value)) return;
    if (value == 0.0) {
        text += '0';
        return;
    }
    // The power of ten of the value rounded to its digits: 9.996 to three digits is
    // 10.0, whose power is 1, not 0. The exponent form gives it after rounding.
    char scientific[32];
    const auto result =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific, digits - 1);
    const std::string_view written(scientific, static_cast<std::size_t>(result.ptr - scientific));
    int power = 0;
    const std::string_view exponent = written.substr(written.find('e') + 1);
    std::from_chars(exponent.data() + (exponent[0] == '+' ? 1 : 0), exponent.data() + exponent.size(), power);
    if (power < FIXED_LOWEST_POWER || power >= FIXED_POWER_LIMIT) {
        text += written;
        return;
    }
    // power is now within [-4, 5]: the decimals fit append_fixed's range.
    append_fixed(text, value, power >= digits - 1 ? 0 : digits - 1 - power);
}

void append_decibels(std::string& text, double value) {
    if (append_not_finite(text, value, true)) return;
    const std::size_t start = text.size();
    append_fixed(text, value, 1);
    if (text[start] != '-') text.insert(start, 1, '+');
}

std::string shown_fixed(double value, int decimals) {
    std::string text;
    append_fixed(text, value, decimals);
    return text;
}

std::string shown_general(double value, int significant) {
    std::string text;
    append_general(text, value, significant);
    return text;
}

std::string shown_significant(double value, int digits) {
    std::string text;
    append_significant(text, value, digits);
    return text;
}

std::string shown_decibels(double value) {
    std::string text;
    append_decibels(text, value);
    return text;
}

}  // namespace psdbands
