// Numbers in fields and option values, by the spectra's scanner: what is one whole
// number, and why a field's number is refused.
#include <gtest/gtest.h>

#include <string>

#include "core/number_field.h"

namespace psdbands {
namespace {

TEST(NumberField, WholeNumbers) {
    const struct Case {
        std::string text;
        bool taken;
        double value;
    } cases[] = {
        // clang-format off
        {"3",              true,  3},
        {"-1.5",           true,  -1.5},
        {"+2e-3",          true,  0.002},
        {".5",             true,  0.5},
        {"5.",             true,  5},
        {"1E5",            true,  1e5},
        {"0e-999",         true,  0},      // zero digits: zero is no loss
        {"",               false, 0},
        {"+",              false, 0},
        {".",              false, 0},
        {" 1",             false, 0},
        {"1 ",             false, 0},
        {"0x10",           false, 0},      // hexadecimal: the scanner takes "0" alone
        {"inf",            false, 0},
        {"nan",            false, 0},
        {"1e",             false, 0},      // a marker without digits: lost exponent
        {"2.5E-",          false, 0},
        {"1e999",          false, 0},      // beyond a double
        {"1e-400",         false, 0},      // below the least subnormal
        {"1,5",            false, 0},
        {"--1",            false, 0},
        // clang-format on
    };
    for (const Case& c : cases) {
        double value = -7;
        EXPECT_EQ(read_whole_number(c.text, value), c.taken) << "'" << c.text << "'";
        if (c.taken) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(NumberField, WhatTheScannerTakes) {
    const struct Case {
        std::string text;
        std::size_t length;
        bool exponent_without_digits;
        bool at_length_cap;
        bool out_of_range;
    } cases[] = {
        // clang-format off
        {"20 0.5",             2,   false, false, false},
        {"+6dB/oct",           2,   false, false, false},
        {"1e",                 2,   true,  false, false},
        {"1e+x",               3,   true,  false, false},
        {"1e5x",               3,   false, false, false},
        {"-1e999",             6,   false, false, true},
        {std::string(349, '1'),        349, false, true,  true},
        {"-" + std::string(400, '0'),  350, false, true,  false},  // the cap counts after the sign
        {"x1",                 0,   false, false, false},
        // clang-format on
    };
    for (const Case& c : cases) {
        const NumberField field = scan_number_field(c.text);
        EXPECT_EQ(field.length, c.length) << c.text;
        EXPECT_EQ(field.exponent_without_digits, c.exponent_without_digits) << c.text;
        EXPECT_EQ(field.at_length_cap, c.at_length_cap) << c.text;
        EXPECT_EQ(field.out_of_range, c.out_of_range) << c.text;
    }
}

}  // namespace
}  // namespace psdbands
