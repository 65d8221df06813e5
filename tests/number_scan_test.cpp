// One number taken from bytes in memory: where it ends, and its value, by the
// one-operation path and by the full conversion, which must agree bit for bit with
// each other and with the C library's correctly rounded strtod.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "core/number_scan.h"
#include "core/spectrum_reader.h"

namespace psdbands {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// text in a heap block of its own, followed by NUMBER_OVERREAD spaces and nothing
// more, so that a read past what number_value may read is an overflow the
// address sanitizer reports.
struct Bytes {
    explicit Bytes(const std::string& text) : size(text.size() + NUMBER_OVERREAD), block(new unsigned char[size]) {
        std::memset(block.get(), ' ', size);
        std::memcpy(block.get(), text.data(), text.size());
    }
    const unsigned char* first() const { return block.get(); }
    std::size_t size;
    std::unique_ptr<unsigned char[]> block;
};

struct Scanned {
    NumberShape shape;
    double value;  // number_value, when the shape has digits
};

// Scans text, letting the scan read `length` bytes of it.
Scanned scan(const std::string& text, std::size_t length) {
    const Bytes bytes(text);
    const NumberShape shape = scan_number(bytes.first(), bytes.first() + length);
    return {shape, has_digits(shape) ? number_value(bytes.first(), shape) : 0.0};
}

// The value the full conversion gives, and the one strtod gives for the text taken.
void expect_every_conversion_agrees(const std::string& text) {
    const Bytes bytes(text);
    const NumberShape shape = scan_number(bytes.first(), bytes.first() + text.size());
    ASSERT_TRUE(has_digits(shape)) << text;
    const double value = number_value(bytes.first(), shape);
    EXPECT_TRUE(same_bits(value, number_value_in_full(bytes.first(), shape))) << text;
    const std::string taken = text.substr(0, static_cast<std::size_t>(shape.length));
    EXPECT_TRUE(same_bits(value, std::strtod(taken.c_str(), nullptr))) << text;
}

TEST(NumberScan, TakesTheGreedyNumber) {
    struct Case {
        const char* text;
        int taken;  // bytes taken from the start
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
        const Scanned number = scan(c.text, std::strlen(c.text));
        EXPECT_EQ(number.shape.length, c.taken) << c.text;
        EXPECT_EQ(has_digits(number.shape), c.has_digits) << c.text;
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
        int taken;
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
        const Scanned number = scan(c.text, c.length);
        EXPECT_EQ(number.shape.length, c.taken) << c.name;
        EXPECT_TRUE(same_bits(number.value, c.value)) << c.name;
    }
}

TEST(NumberScan, TheUsualNumbersHaveTheShortForm) {
    struct Case {
        const char* text;
        bool short_form;  // up to 8 digits and 4 exponent digits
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
        {"12345678",         true},
        {".12345678",        true},
        {"1.5e300",          true},   // 10^299 is no exact double: the full conversion after all
        {"9.999999e+37",     true},   // nor 10^31
        {"1234567.1234567",  false},  // 14 digits
        {"12345678.5",       false},
        {"1.12345678",       false},
        {"1e12345",          false},  // five exponent digits
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scan(c.text, std::strlen(c.text)).shape.short_form, c.short_form) << c.text;
        expect_every_conversion_agrees(c.text);
    }
}

// Random short texts over the bytes that make up numbers, and a few that end
// them: wherever a number is taken, both conversions and strtod agree.
TEST(NumberScan, ConversionsAgreeWithStrtod) {
    const std::string alphabet = "0123456789012345678900000.+-eE \nx";
    std::mt19937_64 random(20261212);
    int short_form = 0;
    for (int n = 0; n < 300000; ++n) {
        std::string text;
        const std::size_t length = 1 + random() % 24;
        for (std::size_t k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
        const Bytes bytes(text);
        const NumberShape shape = scan_number(bytes.first(), bytes.first() + text.size());
        if (!has_digits(shape)) continue;
        short_form += shape.short_form;
        const double value = number_value(bytes.first(), shape);
        const std::string taken = text.substr(0, static_cast<std::size_t>(shape.length));
        ASSERT_TRUE(same_bits(value, number_value_in_full(bytes.first(), shape))) << text;
        ASSERT_TRUE(same_bits(value, std::strtod(taken.c_str(), nullptr))) << text;
    }
    EXPECT_GT(short_form, 30000);  // the one-operation path was taken often
}

}  // namespace
}  // namespace psdbands
