// Numbers as people read them: three significant digits kept at every magnitude,
// dB with a sign, no "-nan" and no sign on a rounded zero.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/shown_number.h"

namespace psdbands {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

TEST(ShownNumber, ThreeSignificantDigitsAtEveryMagnitude) {
    const struct Case {
        double value;
        const char* text;
    } cases[] = {
        // clang-format off
        {14.137,           "14.1"},
        {6.8512,           "6.85"},
        {0.0123456,        "0.0123"},
        {2.0,              "2.00"},       // the digits that are kept are shown
        {-2.5,             "-2.50"},
        {1234.5,           "1234"},       // integer digits are never cut in the fixed form
        {123456.0,         "123456"},
        {9.996,            "10.0"},       // rounds up a power: one decimal less, still three digits
        {0.09996,          "0.100"},
        {999999.7,         "1.00e+06"},   // rounds into the exponent form
        {0.0001234,        "0.000123"},
        {0.00001234,       "1.23e-05"},
        {4.45e-14,         "4.45e-14"},
        {1.4e-152,         "1.40e-152"},
        {2e99,             "2.00e+99"},
        {5e-324,           "4.94e-324"},  // the least subnormal
        {0.0,              "0"},
        {-0.0,             "0"},
        {INF,              "inf"},
        {-INF,             "-inf"},
        {-std::nan(""),    "nan"},        // never "-nan"
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(shown_significant(c.value, 3), c.text) << c.value;
}

TEST(ShownNumber, DecibelsGeneralAndFixed) {
    const struct Case {
        std::string text;
        const char* expected;
    } cases[] = {
        // clang-format off
        {shown_decibels(4.14),          "+4.1"},
        {shown_decibels(-0.26),         "-0.3"},
        {shown_decibels(-0.04),         "+0.0"},   // a rounded-away sign is dropped
        {shown_decibels(-INF),          "-inf"},
        {shown_decibels(INF),           "+inf"},
        // clang-format on
        {shown_decibels(-std::nan("")), "nan"},
        // clang-format off
        {shown_general(1218.0, 6),      "1218"},
        {shown_general(1e6, 6),         "1e+06"},
        {shown_general(-0.0, 6),        "0"},
        // clang-format on
        {shown_general(-std::nan(""), 6), "nan"},
        // clang-format off
        {shown_fixed(1891.4809, 2),     "1891.48"},
        {shown_fixed(-0.001, 2),        "0.00"},
        // clang-format on
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace
}  // namespace psdbands
