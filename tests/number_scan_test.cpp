// One number taken from bytes in memory: where it ends and its value, by the
// full scan and by the fast one for short numbers, which must agree bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "spectrum/number_scan.h"
#include "spectrum/spectrum.h"

namespace psdbands {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

const unsigned char* bytes_of(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Scans text whole: the bytes after it are spaces, which no number takes, so that
// a fast scan may read SHORT_NUMBER_REACH bytes.
struct Scanned {
    std::size_t taken;
    bool has_digits;
    double value;
};

Scanned full_scan(const std::string& text, std::size_t length) {
    const std::string bytes = text + std::string(SHORT_NUMBER_REACH, ' ');
    const ScannedNumber number = scan_number(bytes_of(bytes), bytes_of(bytes) + length);
    return {static_cast<std::size_t>(number.end - bytes_of(bytes)), number.has_digits, number.value};
}

TEST(NumberScan, TakesTheGreedyNumber) {
    struct Case {
        const char* text;
        std::size_t taken;  // bytes taken from the start
        bool has_digits;
        double value;
    } cases[] = {
        // clang-format off
        {"1234.5000  ",      9, true,  1234.5},
        {"1.234567e-03\n",  12, true,  1.234567e-3},
        {"-0.5x",            4, true,  -0.5},
        {"+.25",             4, true,  0.25},
        {"5.",               2, true,  5.0},
        {"1.5-2.5",          3, true,  1.5},
        {"1.2.5",            3, true,  1.2},
        {"1e",               2, true,  1.0},   // a marker without digits is taken and means nothing
        {"2.5E-",            5, true,  2.5},
        {"1e5e5",            3, true,  1e5},
        {"7E+2 ",            4, true,  700.0},
        {"-",                1, false, 0.0},
        {"+.",               2, false, 0.0},
        {".e5",              1, false, 0.0},   // no digit before it: the marker is not taken
        {"x",                0, false, 0.0},
        {"0x10",             1, true,  0.0},
        {"1e400",            5, true,  INF},
        {"-1e-400",          7, true,  -0.0},
        // clang-format on
    };
    for (const Case& c : cases) {
        const Scanned number = full_scan(c.text, std::strlen(c.text));
        EXPECT_EQ(number.taken, c.taken) << c.text;
        EXPECT_EQ(number.has_digits, c.has_digits) << c.text;
        if (c.has_digits) {
            EXPECT_TRUE(same_bits(number.value, c.value)) << c.text;
        }
    }
}

TEST(NumberScan, StopsAtTheCapAndAtTheEnd) {
    const std::string nines(400, '9');
    const std::string huge_exponent = "1e" + std::string(400, '0') + "5";
    struct Case {
        const char* name;
        std::string text;
        std::size_t length;  // bytes the scan may read
        std::size_t taken;
        double value;
    } cases[] = {
        // clang-format off
        {"349 digits after the sign", "-" + nines,     401, 350, -std::strtod(nines.substr(0, 349).c_str(), nullptr)},
        {"the cap cuts the exponent", huge_exponent,   403, 349, 1.0},
        {"the end cuts the number",   "1.5",           2,   2,   1.0},
        {"the end cuts the exponent", "2e15",          3,   3,   20.0},
        // clang-format on
    };
    for (const Case& c : cases) {
        const Scanned number = full_scan(c.text, c.length);
        EXPECT_EQ(number.taken, c.taken) << c.name;
        EXPECT_TRUE(same_bits(number.value, c.value)) << c.name;
    }
}

TEST(NumberScan, ShortScanTakesTheUsualNumbers) {
    struct Case {
        const char* text;
        bool fast;  // taken by scan_short_number; the full scan's case otherwise
    } cases[] = {
        // clang-format off
        {"1234.5000",        true},
        {"2004.9000",        true},
        {"1.234567e-03",     true},
        {"-7.5E+2",          true},
        {"+3",               true},
        {"0.0000",           true},
        {"5.",               true},
        {".25",              true},
        {"1e",               true},
        {"1234567.1234567",  true},
        {"12345678.5",       false},  // eight digits before the point may go on
        {"1.12345678",       false},  // and eight after it
        {"1e12345",          false},  // five exponent digits
        {"1.5e300",          false},  // 10^299 is no exact double
        {"9.999999e+37",     false},  // nor 10^31
        {".",                false},  // no digit: lost, or the end of input
        {"-",                false},
        // clang-format on
    };
    for (const Case& c : cases) {
        const std::string bytes = std::string(c.text) + std::string(SHORT_NUMBER_REACH, ' ');
        ScannedNumber number{};
        EXPECT_EQ(scan_short_number(bytes_of(bytes), number), c.fast) << c.text;
        if (!c.fast) continue;
        const Scanned full = full_scan(c.text, std::strlen(c.text));
        EXPECT_EQ(static_cast<std::size_t>(number.end - bytes_of(bytes)), full.taken) << c.text;
        EXPECT_TRUE(same_bits(number.value, full.value)) << c.text;
    }
}

// Random short texts over the bytes that make up numbers, and a few that end
// them: wherever the fast scan takes a number, the full scan takes the same one.
TEST(NumberScan, ShortScanAgreesWithTheFullScan) {
    const std::string alphabet = "0123456789012345678900000.+-eE \nx";
    std::mt19937_64 random(20261212);
    int taken_fast = 0;
    for (int n = 0; n < 300000; ++n) {
        std::string text;
        const std::size_t length = 1 + random() % 24;
        for (std::size_t k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
        const std::string bytes = text + std::string(SHORT_NUMBER_REACH, ' ');
        ScannedNumber number{};
        if (!scan_short_number(bytes_of(bytes), number)) continue;
        ++taken_fast;
        const Scanned full = full_scan(text, text.size());
        ASSERT_EQ(static_cast<std::size_t>(number.end - bytes_of(bytes)), full.taken) << text;
        ASSERT_TRUE(full.has_digits) << text;
        ASSERT_TRUE(same_bits(number.value, full.value)) << text;
    }
    EXPECT_GT(taken_fast, 30000);  // the comparison was not empty
}

}  // namespace
}  // namespace psdbands
