// The number texts of the band report: tables of exponent-form and fixed-form texts,
// the exactness of the digits they are cut from, and random cross-checks against a
// second derivation built from the C library's exact digits and integer rounding.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/number_text.h"

namespace psdbands {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double SMALLEST_SUBNORMAL = std::numeric_limits<double>::denorm_min();  // 4.94e-324
constexpr double SMALLEST_NORMAL = std::numeric_limits<double>::min();            // 2.23e-308
constexpr double LARGEST = std::numeric_limits<double>::max();                    // 1.80e+308
const double LARGEST_SUBNORMAL = std::nextafter(SMALLEST_NORMAL, 0.0);

std::string exponent_of(double value) {
    char out[NUMBER_TEXT_ROOM];
    const std::size_t length = exponent_text(value, out);
    EXPECT_EQ(length, std::strlen(out)) << "returned length and terminator disagree";
    return std::string(out, length);
}

std::string fixed_of(double value) {
    char out[NUMBER_TEXT_ROOM];
    const std::size_t length = fixed_text(value, out);
    EXPECT_EQ(length, std::strlen(out)) << "returned length and terminator disagree";
    return std::string(out, length);
}

struct TextCase {
    double value;
    const char* text;
};

TEST(NumberTextExponent, MeanTexts) {
    const TextCase cases[] = {
        // The texts a report's mean field can hold.
        // clang-format off
        {0.0,                      "0.0000e+000"},
        {-0.0,                     "0.0000e+000"},   // no sign on a negative zero
        {0.5,                      "5.0000e-001"},
        {9.99995,                  "1.0000e+001"},   // 99999|5 carries into a new digit
        {1.03125,                  "1.0313e+000"},   // an exact tie: up, not to even (1.0312)
        {-1.03125,                 "-1.0313e+000"},  // rounded in magnitude
        // clang-format on
        // The double is 1.00104999999999999538..., below the midpoint, but its 17-digit
        // form is 1.0010500000000000 and the cut sees only that 5.
        // clang-format off
        {1.00105,                  "1.0011e+000"},
        {1e-100,                   "1.0000e-100"},
        {SMALLEST_SUBNORMAL,       "4.9407e-324"},
        {LARGEST,                  "1.7977e+308"},
        {INF,                      "1.#INFe+000"},
        {-INF,                     "-1.#INFe+000"},
        {NOT_A_NUMBER,             "-1.#INDe+000"},
        {-NOT_A_NUMBER,            "-1.#INDe+000"},  // either sign of NaN reads the same
        // Worked examples of the two roundings.
        {10.0,                     "1.0000e+001"},
        {std::sqrt(10.0 * 14.14),  "1.1891e+001"},   // band 2's centre, 11.891173196955799
        {0.001,                    "1.0000e-003"},
        {12345.6789,               "1.2346e+004"},
        // Carries through nines.
        {99999.5,                  "1.0000e+005"},
        {0.000999995,              "1.0000e-003"},   // exponent -004 becomes -003
        {-9.99995,                 "-1.0000e+001"},
        {9.99995e-300,             "9.9999e-300"},   // double and its 17-digit form both just below
        // Exponents: always signed, always three digits.
        {1.0,                      "1.0000e+000"},
        {1e-10,                    "1.0000e-010"},
        {1e22,                     "1.0000e+022"},
        {1e100,                    "1.0000e+100"},
        {SMALLEST_NORMAL,          "2.2251e-308"},
        {LARGEST_SUBNORMAL,        "2.2251e-308"},
        {2 * SMALLEST_SUBNORMAL,   "9.8813e-324"},
        // Plain rounding.
        {1.0 / 3.0,                "3.3333e-001"},
        {2.0 / 3.0,                "6.6667e-001"},
        {0.015625,                 "1.5625e-002"},   // five digits exactly: nothing to round
        {1.23455,                  "1.2346e+000"},
        {-0.00125,                 "-1.2500e-003"},
        // clang-format on
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(exponent_of(c.value), c.text) << "value " << c.value;
    }
}

TEST(NumberTextFixed, Texts) {
    const TextCase cases[] = {
        // Centres as the report shows them.
        // clang-format off
        {10.0,                           "10.00"},
        {std::sqrt(10.0 * 14.14),        "11.89"},
        {std::sqrt(1788.85 * 2000.0),    "1891.48"},
        // At least one integer digit, exactly two decimals.
        {0.5,                            "0.50"},
        {0.0,                            "0.00"},
        {-0.0,                           "0.00"},     // no sign on a negative zero
        {0.004,                          "0.00"},
        {0.001,                          "0.00"},     // cut at k = 0, next digit 1
        {0.0001,                         "0.00"},     // k below 0: no digit survives
        {1e-300,                         "0.00"},
        // Half up on the 17-digit form, with carries into new digits.
        {0.005,                          "0.01"},     // k = 0: the carry makes the only kept digit
        {0.095,                          "0.10"},
        {0.125,                          "0.13"},     // held exactly: a true tie rounds up
        {0.999,                          "1.00"},
        {9.999,                          "10.00"},
        {99.995,                         "100.00"},   // the double lies just above 99.995
        {999.995,                        "1000.00"},
        {123456.5,                       "123456.50"},
        // clang-format on
        // The double is 0.99499999999999999555..., but its 18th digit is 5: the 17-digit
        // form is 0.995, which then rounds up.
        {0.995, "1.00"},
        // These doubles lie below the midpoint and their 17-digit forms do too
        // (9.9949999999999992, 2.6749999999999998).
        // clang-format off
        {9.995,                          "9.99"},
        {2.675,                          "2.67"},
        // clang-format on
        // 1125899906842624.25 exactly: 18 digits ending in a true tie, so the 17-digit
        // form is ...6243 and the second cut shows that 3.
        // clang-format off
        {1125899906842624.25,            "1125899906842624.30"},
        // A minus sign whenever the value is below zero, even with no digit left.
        {-0.005,                         "-0.01"},
        {-1891.48,                       "-1891.48"},
        {-0.0001,                        "-0.00"},
        // Whole numbers.
        {1e6,                            "1000000.00"},
        {1e17,                           "100000000000000000.00"},
        {1e22,                           "10000000000000000000000.00"},
        // The rare non-finite centre.
        {INF,                            "1.#INF"},
        {-INF,                           "-1.#INF"},
        {NOT_A_NUMBER,                   "-1.#IND"},
        // clang-format on
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(fixed_of(c.value), c.text) << "value " << c.value;
    }
}

// Past 17 digits the integer part is zeros, not the double's exact digits.
TEST(NumberTextFixed, LongIntegerParts) {
    // 1e100 is exactly 1.0000000000000000159...e100.
    EXPECT_EQ(fixed_of(1e100), "1" + std::string(100, '0') + ".00");
    EXPECT_EQ(fixed_of(1e308), "1" + std::string(308, '0') + ".00");
    EXPECT_EQ(fixed_of(LARGEST), "17976931348623157" + std::string(292, '0') + ".00");
    const std::string longest = fixed_of(-LARGEST);
    EXPECT_EQ(longest, "-17976931348623157" + std::string(292, '0') + ".00");
    EXPECT_LT(longest.size(), NUMBER_TEXT_ROOM);
}

// std::to_chars in scientific form with 766 decimals writes the whole exact expansion
// of any double: the longest has 767 significant digits (the largest subnormal), and
// glibc's exact printing agrees digit for digit and shows only zeros beyond.
TEST(NumberTextExactDigits, ToCharsWritesTheWholeExpansion) {
    constexpr int DECIMALS = 766;
    constexpr int MORE_DECIMALS = 800;
    const double values[] = {SMALLEST_SUBNORMAL, LARGEST_SUBNORMAL, SMALLEST_NORMAL,
                             // clang-format off
                             LARGEST,            1.0 / 3.0,         0.1,
                             1e-100,             9.99995,           123456789.0};
    // clang-format on
    for (const double v : values) {
        char ours[DECIMALS + 16];
        const std::to_chars_result r =
            std::to_chars(ours, ours + sizeof ours, v, std::chars_format::scientific, DECIMALS);
        ASSERT_EQ(r.ec, std::errc{});
        char glibc[DECIMALS + 16];
        std::snprintf(glibc, sizeof glibc, "%.*e", DECIMALS, v);
        EXPECT_EQ(std::string(ours, r.ptr), glibc) << "value " << v;

        char longer[MORE_DECIMALS + 16];
        std::snprintf(longer, sizeof longer, "%.*e", MORE_DECIMALS, v);
        const std::string beyond(longer + 2 + DECIMALS, MORE_DECIMALS - DECIMALS);
        EXPECT_EQ(beyond, std::string(MORE_DECIMALS - DECIMALS, '0')) << "value " << v;
    }
    // The largest subnormal needs every one of the 766 decimals.
    char text[DECIMALS + 16];
    std::snprintf(text, sizeof text, "%.*e", DECIMALS, LARGEST_SUBNORMAL);
    EXPECT_NE(text[2 + DECIMALS - 1], '0');
}

// The second derivation. glibc prints the digits, correctly rounded; the two
// roundings are then done in integers: half up by adding 5 below the cut and dividing.
struct SeventeenDigits {
    std::uint64_t digits;  // 10^16 <= digits < 10^17, trailing zeros kept
    int exponent;          // |v| = digits x 10^(exponent - 16)
};

constexpr std::uint64_t power_of_ten(int n) {
    std::uint64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// glibc's text of magnitude with the given decimals; returns the exponent, fills
// first18 with the first 18 digits and reports whether digits 19 to decimals + 1
// are all zero.
int glibc_digits(double magnitude, int decimals, std::uint64_t& first18, bool& zeros_after) {
    char text[820];
    std::snprintf(text, sizeof text, "%.*e", decimals, magnitude);
    first18 = static_cast<std::uint64_t>(text[0] - '0');
    for (int i = 2; i < 2 + 17; ++i) {
        first18 = first18 * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    const char* const after = text + 2 + 17;
    const char* const exponent = std::strchr(text, 'e');
    zeros_after = std::strspn(after, "0") == static_cast<std::size_t>(exponent - after);
    return std::atoi(exponent + 1);
}

// The first 18 digits of the exact expansion come from 40 correctly rounded decimals,
// unless that rounding carried up into them, which leaves digits 19 to 41 all zero;
// then from 800 decimals, more than any double has, which are the exact expansion.
SeventeenDigits reference_form(double magnitude) {
    std::uint64_t first18 = 0;
    bool zeros_after = false;
    int exponent = glibc_digits(magnitude, 40, first18, zeros_after);
    if (zeros_after) exponent = glibc_digits(magnitude, 800, first18, zeros_after);
    SeventeenDigits form{(first18 + 5) / 10, exponent};
    if (form.digits == power_of_ten(17)) {
        form.digits /= 10;
        ++form.exponent;
    }
    return form;
}

std::string reference_exponent_text(double v) {
    const SeventeenDigits form = reference_form(std::fabs(v));
    constexpr std::uint64_t dropped = power_of_ten(12);  // 17 digits to 5
    std::uint64_t kept = (form.digits + dropped / 2) / dropped;
    int exponent = form.exponent;
    if (kept == power_of_ten(5)) {
        kept /= 10;
        ++exponent;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%s%d.%04de%c%03d", v < 0 ? "-" : "", static_cast<int>(kept / 10000),
                  static_cast<int>(kept % 10000), exponent < 0 ? '-' : '+', std::abs(exponent));
    return text;
}

// For values below 10^6, so that hundredths stay far inside 64 bits.
std::string reference_fixed_text(double v) {
    const SeventeenDigits form = reference_form(std::fabs(v));
    const int dropped_digits = 16 - form.exponent - 2;  // digits below the hundredths
    std::uint64_t hundredths = 0;
    if (dropped_digits <= 0) {
        hundredths = form.digits * power_of_ten(-dropped_digits);
    } else if (dropped_digits <= 18) {
        const std::uint64_t dropped = power_of_ten(dropped_digits);
        hundredths = (form.digits + dropped / 2) / dropped;
    }
    char text[48];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", v < 0 ? "-" : "",
                  static_cast<unsigned long long>(hundredths / 100), static_cast<unsigned long long>(hundredths % 100));
    return text;
}

double parse(const std::string& text) {
    double v = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Counts disagreements, showing the first few.
class Disagreements {
  public:
    void check(double v, const std::string& got, const std::string& want) {
        ++checked_;
        if (got == want) return;
        if (++count_ <= 10) {
            char exact[40];
            std::snprintf(exact, sizeof exact, "%.25e", v);
            ADD_FAILURE() << exact << ": got " << got << ", reference " << want;
        }
    }
    int count() const { return count_; }
    long checked() const { return checked_; }

  private:
    int count_ = 0;
    long checked_ = 0;
};

// A random decimal digit string of the given length, first digit not zero.
std::string random_digits(std::mt19937_64& random, int length) {
    std::string s;
    for (int i = 0; i < length; ++i) {
        s += static_cast<char>('0' + (i == 0 ? 1 + random() % 9 : random() % 10));
    }
    return s;
}

TEST(NumberTextCrossCheck, ExponentTextOverTheWholeRange) {
    std::mt19937_64 random(20240611);
    Disagreements disagreements;
    auto check = [&](double v) {
        if (!std::isfinite(v) || v == 0.0) return;
        disagreements.check(v, exponent_of(v), reference_exponent_text(v));
    };
    auto check_with_neighbours = [&](double v) {
        check(std::nextafter(std::nextafter(v, -INF), -INF));
        check(std::nextafter(v, -INF));
        check(v);
        check(std::nextafter(v, INF));
        check(std::nextafter(std::nextafter(v, INF), INF));
    };

    // Subnormals: exponent field zero.
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = random() & 0x800FFFFFFFFFFFFFu;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        check(v);
    }
    // Decimal midpoints of the cut to five digits, d.dddd5, and the doubles around
    // them; every other one with nines that a carry from the 18th digit runs through.
    for (int i = 0; i < 50000; ++i) {
        std::string digits = random_digits(random, 5);
        if (i % 2 == 1)
            digits += std::string(11, '9') + "5";
        else
            digits += "5";
        const int exponent = static_cast<int>(random() % 633) - 324;
        const std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
        check_with_neighbours((i % 4 < 2 ? 1.0 : -1.0) * parse(text));
    }
    // Midpoints of the 17-digit rounding: 18 digits ending in 5, sometimes 99999 first
    // so the carry runs on into a new leading digit.
    for (int i = 0; i < 50000; ++i) {
        std::string digits = i % 8 == 0 ? "99999" + random_digits(random, 12) + "5" : random_digits(random, 17) + "5";
        const int exponent = static_cast<int>(random() % 633) - 324;
        const std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(exponent);
        check_with_neighbours(parse(text));
    }
    // Doubles with short exact expansions, n / 2^j: true ties at the 18th or the 6th
    // digit, and digits that the reference takes from 800 decimals.
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t n = (random() >> 11) >> (random() % 53);
        check(std::ldexp(static_cast<double>(n), -static_cast<int>(random() % 20)));
    }
    // Any bit pattern, every exponent and both signs, up to a million values.
    while (disagreements.checked() < 1000000) {
        const std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        check(v);
    }
    EXPECT_EQ(disagreements.count(), 0);
}

TEST(NumberTextCrossCheck, FixedTextFromThousandthsToMillions) {
    std::mt19937_64 random(20240612);
    std::uniform_real_distribution<double> decade(-3.0, 6.0);
    Disagreements disagreements;
    auto check = [&](double v) { disagreements.check(v, fixed_of(v), reference_fixed_text(v)); };

    // Spread evenly over the decades.
    for (int i = 0; i < 150000; ++i) {
        const double v = std::pow(10.0, decade(random));
        check(i % 2 == 0 ? v : -v);
    }
    // Midpoints of the cut to hundredths, n.nn5, and the doubles on either side.
    for (int i = 0; i < 50000; ++i) {
        const std::uint64_t cents = random() % 100000000;
        char text[32];
        std::snprintf(text, sizeof text, "%llu.%02llu5", static_cast<unsigned long long>(cents / 100),
                      static_cast<unsigned long long>(cents % 100));
        const double v = parse(text);
        check(std::nextafter(v, 0.0));
        check(v);
        check(std::nextafter(v, INF));
    }
    // 0.995, 9.995, ... 999999.995: carries into a new integer digit.
    std::string nines;
    for (int width = 0; width <= 6; ++width, nines += '9') {
        const double v = parse((nines.empty() ? "0" : nines) + ".995");
        check(std::nextafter(v, 0.0));
        check(v);
        check(std::nextafter(v, INF));
    }
    EXPECT_GE(disagreements.checked(), 300000);
    EXPECT_EQ(disagreements.count(), 0);
}

}  // namespace
}  // namespace psdbands
