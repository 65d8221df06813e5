// The number texts of the band report. Every finite value is rounded twice: its
// exact decimal expansion to a 17-digit form (half up on the 18th digit), then that
// form to the digits shown (half up on the next digit of the form). No locale, no heap.
#include "core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace psdbands {
namespace {

// The largest subnormal, 2^-1022 - 2^-1074, has the longest exact expansion of any
// double: 767 significant digits. With 766 digits after the point the scientific
// text holds every significant digit, zero-padded, so to_chars never has to round.
constexpr int EXACT_FRACTION_DIGITS = 766;
// "d." + fraction + "e-324"
constexpr std::size_t EXACT_TEXT_ROOM = 2 + EXACT_FRACTION_DIGITS + 5;

constexpr int FORM_DIGITS = 17;          // digits of the intermediate form
constexpr int EXPONENT_FORM_DIGITS = 5;  // "d.dddd"
constexpr int FIXED_DECIMALS = 2;
constexpr int EXPONENT_DIGITS = 3;  // "e-003", "e+308", "e-324"

// A finite nonzero double is below 10^309, so it has at most 309 integer digits.
constexpr int MOST_INTEGER_DIGITS = std::numeric_limits<double>::max_exponent10 + 1;
static_assert(1 + MOST_INTEGER_DIGITS + 1 + FIXED_DECIMALS + 1 <= NUMBER_TEXT_ROOM,
              "sign, integer digits, point, decimals and terminator fit");
static_assert(1 + EXPONENT_FORM_DIGITS + 2 + EXPONENT_DIGITS + 1 <= NUMBER_TEXT_ROOM,
              "sign, digits, point, exponent and terminator fit");

constexpr char POSITIVE_INFINITY_TEXT[] = "1.#INF";
constexpr char NEGATIVE_INFINITY_TEXT[] = "-1.#INF";
constexpr char NOT_A_NUMBER_TEXT[] = "-1.#IND";  // either sign of NaN
constexpr char ZERO_EXPONENT_SUFFIX[] = "e+000";

// |v| = 0.d1 d2 ... d_count x 10^point, d1 not zero; digits past count are zeros.
// count runs 0..FORM_DIGITS + 1: one more than the form when a carry adds a leading 1.
struct DecimalDigits {
    char digit[FORM_DIGITS + 1];
    int count;
    int point;
};

// The digit at index (0 for d1), '0' outside the stored digits on either side.
char digit_at(const DecimalDigits& d, int index) { return index >= 0 && index < d.count ? d.digit[index] : '0'; }

// Adds one unit in the last stored digit. Nines turn to zeros; a carry past the
// first digit (or into an empty string) makes the digits 1 followed by zeros and
// raises point by one.
void add_one_unit(DecimalDigits& d) {
    int i = d.count - 1;
    while (i >= 0 && d.digit[i] == '9') d.digit[i--] = '0';
    if (i >= 0) {
        ++d.digit[i];
        return;
    }
    // Every stored digit is now 0.
    d.digit[d.count++] = '0';
    d.digit[0] = '1';
    ++d.point;
}

// The 17-digit form of a finite magnitude above zero: d1..d17 of the exact
// expansion, one unit added when d18 is 5 or more (later digits are not looked at),
// trailing zeros dropped.
DecimalDigits seventeen_digit_form(double magnitude) {
    char exact[EXACT_TEXT_ROOM];
    const std::to_chars_result written =
        std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific, EXACT_FRACTION_DIGITS);
    // exact now holds "d.ddd...de±XX" with the point at index 1.
    DecimalDigits d{};
    d.digit[0] = exact[0];
    std::memcpy(d.digit + 1, exact + 2, FORM_DIGITS - 1);
    d.count = FORM_DIGITS;
    const char* p = exact + 2 + EXACT_FRACTION_DIGITS + 1;  // the exponent's sign
    const bool exponent_negative = *p++ == '-';
    int exponent = 0;
    for (; p < written.ptr; ++p) exponent = exponent * 10 + (*p - '0');
    d.point = (exponent_negative ? -exponent : exponent) + 1;

    if (exact[2 + FORM_DIGITS - 1] >= '5') add_one_unit(d);  // d18
    while (d.digit[d.count - 1] == '0') --d.count;           // d1 is never 0
    return d;
}

// Cuts d to its first k digits, rounding half up on digit k + 1 of d alone. For k
// below 0 no digit remains; for k of 0 a carry leaves the single digit 1.
void cut_to(DecimalDigits& d, int k) {
    if (k < 0) {
        d.count = 0;
        return;
    }
    if (k >= d.count) return;  // the zeros past the end round nothing
    const bool round_up = d.digit[k] >= '5';
    d.count = k;
    if (round_up) add_one_unit(d);
}

std::size_t copy_text(const char* text, char* out) {
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length + 1);
    return length;
}

// The marker text of an infinity or NaN, followed by suffix.
std::size_t non_finite_text(double value, const char* suffix, char* out) {
    const char* marker = std::isnan(value)     ? NOT_A_NUMBER_TEXT
                         : std::signbit(value) ? NEGATIVE_INFINITY_TEXT
                                               : POSITIVE_INFINITY_TEXT;
    const std::size_t length = copy_text(marker, out);
    return length + copy_text(suffix, out + length);
}

}  // namespace

std::size_t fixed_text(double value, char* out) {
    if (!std::isfinite(value)) return non_finite_text(value, "", out);

    char* p = out;
    DecimalDigits d{};
    if (value == 0.0) {
        d.digit[0] = '0';
        d.count = 1;
    } else {
        if (value < 0.0) *p++ = '-';
        d = seventeen_digit_form(std::fabs(value));
    }
    cut_to(d, d.point + FIXED_DECIMALS);
    // Now the decimals are digits point and point + 1 (zeros when point is negative).
    if (d.point <= 0) {
        *p++ = '0';
    } else {
        for (int i = 0; i < d.point; ++i) *p++ = digit_at(d, i);
    }
    *p++ = '.';
    for (int i = 0; i < FIXED_DECIMALS; ++i) *p++ = digit_at(d, d.point + i);
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

std::size_t exponent_text(double value, char* out) {
    if (!std::isfinite(value)) return non_finite_text(value, ZERO_EXPONENT_SUFFIX, out);
    if (value == 0.0) return copy_text("0.0000e+000", out);

    char* p = out;
    if (value < 0.0) *p++ = '-';
    DecimalDigits d = seventeen_digit_form(std::fabs(value));
    cut_to(d, EXPONENT_FORM_DIGITS);
    *p++ = digit_at(d, 0);
    *p++ = '.';
    for (int i = 1; i < EXPONENT_FORM_DIGITS; ++i) *p++ = digit_at(d, i);
    // point - 1 lies in -324..308.
    const int exponent = d.point - 1;
    *p++ = 'e';
    *p++ = exponent < 0 ? '-' : '+';
    int magnitude = exponent < 0 ? -exponent : exponent;
    for (int i = EXPONENT_DIGITS - 1; i >= 0; --i) {
        p[i] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    p += EXPONENT_DIGITS;
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

}  // namespace psdbands
