// Number text to double, through the scanner and the conversion the reader uses:
// awkward values by name, and a random cross-check against the C library's strtod,
// which rounds correctly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "core/number_scan.h"

namespace psdbands {
namespace {

// The value of a number text of the input format ("-12.5e3"), scanned and converted
// as the reader does, with the bytes after it that the conversion may read.
double converted(const std::string& text) {
    const std::string padded = text + std::string(NUMBER_OVERREAD, ' ');
    const auto* first = reinterpret_cast<const unsigned char*>(padded.data());
    const NumberShape shape = scan_number(first, first + text.size());
    EXPECT_EQ(shape.length, static_cast<int>(text.size())) << text;
    return number_value(first, shape);
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(DecimalNumber, AwkwardValues) {
    const char* const texts[] = {
        "0.1",
        "1e23",                            // 10^23 is the first power of ten a double cannot hold
        "9007199254740993",                // 2^53 + 1: a tie, to even
        "9007199254740995",                // 2^53 + 3: a tie, to even, upwards
        "2.2250738585072011e-308",         // just below the smallest normal double
        "2.2250738585072012e-308",         // rounds up to the smallest normal double
        "4.9406564584124654e-324",         // the smallest subnormal
        "2.4703282292062328e-324",         // just above half of it
        "1.7976931348623157e308",          // the largest double
        "123456789012345678901234567890",  // more digits than 64 bits hold
        "0.000000000000000000000000000001e30",
        "1448997445238699",  // the digits of 1.448997445238699, scaled
        "-0.0000",
        "-5e-1",
        "+.25",
    };
    for (const char* text : texts) EXPECT_TRUE(same_bits(converted(text), std::strtod(text, nullptr))) << text;
}

// Random texts: short mantissas near the exact-power limits, long mantissas,
// exponents from deep underflow to overflow.
TEST(DecimalNumber, AgreesWithStrtodOnRandomTexts) {
    std::mt19937_64 random(20261212);
    std::uniform_int_distribution<int> digit('0', '9');
    for (int n = 0; n < 200000; ++n) {
        const int shape = n % 4;
        const std::size_t count = shape == 0   ? 1 + random() % 17
                                  : shape == 1 ? 17 + random() % 8
                                  : shape == 2 ? 1 + random() % 40
                                               : 1 + random() % 343;  // with point and exponent, within 349 characters
        std::string text = random() % 2 ? "-" : "";
        std::string digits;
        for (std::size_t k = 0; k < count; ++k) digits += static_cast<char>(digit(random));
        const std::size_t point = random() % (count + 1);
        text += digits.substr(0, point) + "." + digits.substr(point);
        const long exponent =
            shape == 0 ? static_cast<long>(random() % 61) - 30 : static_cast<long>(random() % 701) - 350;
        text += "e" + std::to_string(exponent);
        const double expected = std::strtod(text.c_str(), nullptr);
        ASSERT_TRUE(same_bits(converted(text), expected)) << text;
    }
}

}  // namespace
}  // namespace psdbands
