// The profile file: breakpoints as written, levels worked out from slopes, and
// every fault refused at its line and column.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "check/profile.h"
#include "test_support.h"

namespace psdbands {
namespace {

Profile parsed(const std::string& text) {
    std::variant<Profile, ProfileFault> result = parse_profile(text);
    if (const ProfileFault* fault = std::get_if<ProfileFault>(&result)) {
        ADD_FAILURE() << text << ": " << fault_text("p", *fault);
        return {};
    }
    return std::get<Profile>(result);
}

TEST(CheckProfile, BreakpointsAsWritten) {
    const struct Case {
        const char* name;
        std::string text;
        std::vector<Breakpoint> expected;
    } cases[] = {
        {"two levels",            "20 0.026\n2000 0.1\n",               {{20, 0.026}, {2000, 0.1}}},
        {"comments and blanks",   "# profile\n\n  20\t0.5  # low\n \n40 1 #\n",
                                                                        {{20, 0.5}, {40, 1}}},
        {"CR LF and lone CR",     "20 0.5\r\n40 1\r80 2",               {{20, 0.5}, {40, 1}, {80, 2}}},
        {"signs and exponents",   "+2e1 5E-1\n4.e1 +1.0e0\n",           {{20, 0.5}, {40, 1}}},
        {"a byte-order mark",     "\xEF\xBB\xBF" "20 0.5\n40 1\n",      {{20, 0.5}, {40, 1}}},
        // A doubled frequency, +3.0103 dB/oct (10 log10 2), doubles the level.
        {"a slope, any case",     "100 0.5\n200 +3.0102999566398120dB/oct\n400 -3.0102999566398120 DB/OCT\n",
                                                                        {{100, 0.5}, {200, 1}, {400, 0.5}}},
        {"a flat slope",          "100 0.5\n300 0db/Oct\n",             {{100, 0.5}, {300, 0.5}}},
        // A frequency written again is a step: the level jumps there.
        {"a step",                "20 0.5\n40 0.5\n40 2\n80 +3.0102999566398120dB/oct\n",
                                                                        {{20, 0.5}, {40, 0.5}, {40, 2}, {80, 4}}},
        {"two steps in a row",    "20 0.5\n40 1\n40 2\n80 2\n80 0.25\n160 0.25\n",
                                                                        {{20, 0.5}, {40, 1}, {40, 2}, {80, 2}, {80, 0.25}, {160, 0.25}}},
    };
    for (const Case& c : cases) {
        const Profile profile = parsed(c.text);
        ASSERT_EQ(profile.breakpoints.size(), c.expected.size()) << c.name;
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            EXPECT_EQ(profile.breakpoints[k].frequency, c.expected[k].frequency) << c.name << k;
            EXPECT_NEAR(profile.breakpoints[k].level, c.expected[k].level,
                        1e-15 * c.expected[k].level) << c.name << k;
        }
    }
}

// The published profile: +6 dB/oct over 20..50 Hz and -6 dB/oct over 800..2000 Hz.
TEST(CheckProfile, SlopeLevelsFromTheLineBefore) {
    const Profile profile = parsed("20 0.026\n50 +6dB/oct\n800 0.16\n2000 -6 dB/oct\n");
    ASSERT_EQ(profile.breakpoints.size(), 4u);
    EXPECT_NEAR(profile.breakpoints[1].level, 0.026 * std::pow(10.0, 0.6 * std::log2(2.5)), 1e-17);
    EXPECT_NEAR(profile.breakpoints[3].level, 0.16 * std::pow(10.0, -0.6 * std::log2(2.5)), 1e-17);
    EXPECT_NEAR(profile.breakpoints[1].level, 0.1615, 0.0001);
    EXPECT_NEAR(profile.breakpoints[3].level, 0.02576, 0.00001);
}

TEST(CheckProfile, FaultsAtTheirLineAndColumn) {
    const struct Case {
        const char* name;
        std::string text;
        long line;
        long column;
        std::string what;
    } cases[] = {
        {"empty file",            "",                             1, 1, "no breakpoints; a profile needs two or more"},
        {"comments only",         "# none\n\n",                   3, 1, "no breakpoints; a profile needs two or more"},
        {"one breakpoint",        "# x\n20 0.5\n",                3, 1, "only one breakpoint (line 2); a profile needs two or more"},
        {"one, no final newline", "20 0.5",                       1, 7, "only one breakpoint (line 1); a profile needs two or more"},
        {"a step at the end",     "20 0.5\n40 1\n40 2\n",         4, 1, "the profile ends on a step at 40 Hz (line 3); a step needs a breakpoint above it"},
        {"a step at the start",   "20 0.5\n20 1\n40 1\n",         2, 1, "a step at the first frequency, 20 Hz; a step needs a breakpoint below it"},
        {"three at a frequency",  "20 0.5\n40 1\n40 2\n4e1 3\n80 1\n", 4, 1, "a third breakpoint at 4e1 Hz; a step is two"},
        {"a slope at a step",     "20 0.5\n40 1\n40 +3dB/oct\n80 1\n", 3, 4, "a slope at a step; the step's second breakpoint gives a level"},
        {"below a step",          "20 0.5\n40 1\n40 2\n30 1\n",   4, 1, "frequency 30 Hz does not rise above 40 Hz on line 3"},
        {"falling frequency",     "20 0.5\n\n 10 1\n",            3, 2, "frequency 10 Hz does not rise above 20 Hz on line 1"},
        {"zero frequency",        "0 0.5\n10 1\n",                1, 1, "frequency 0 Hz is not above 0 Hz"},
        {"zero level",            "20 0.5\n40 0\n",               2, 4, "level 0 is not above 0"},
        {"negative level",        "20 -0.5\n40 1\n",              1, 4, "level -0.5 is not above 0"},
        {"slope first",           "20 +6dB/oct\n40 1\n",          1, 4, "a slope on the first breakpoint; the first gives a level"},
        {"a word as level",       "20 0.5\n40 high\n",            2, 4, "'high' is neither a number nor a slope"},
        {"a unit after a number", "20 0.5\n40 1g\n",              2, 4, "'1g' is neither a number nor a slope"},
        {"a slope misspelt",      "20 0.5\n40 +6dB/octave\n",     2, 4, "'+6dB/octave' is neither a number nor a slope"},
        {"a slope without unit",  "20 0.5\n40 +6 dB\n",           2, 7, "'dB' follows the level; one breakpoint a line"},
        {"a word as frequency",   "20 0.5\nHz 1\n",               2, 1, "'Hz' is not a number; a frequency in Hz is due"},
        {"a comma",               "20,0.5\n40 1\n",               1, 1, "'20,0.5' is not a number; a frequency in Hz is due"},
        {"a third column",        "20 0.5 0.7\n40 1\n",           1, 8, "'0.7' follows the level; one breakpoint a line"},
        {"no level",              "20 0.5\n40   # later\n",       2, 6, "a level in EU^2/Hz or a slope in dB/oct is due after the frequency"},
        {"no level at line end",  "20 0.5\n40\n",                 2, 3, "a level in EU^2/Hz or a slope in dB/oct is due after the frequency"},
        {"an infinite level",     "20 0.5\n40 1e999\n",           2, 4, "'1e999' is beyond the range of a double"},
        {"not a number, spelt",   "20 0.5\n40 nan\n",             2, 4, "'nan' is neither a number nor a slope"},
        {"a slope out of range",  "20 0.5\n40 +1e4dB/oct\n",      2, 4, "the slope takes the level beyond the range of a double"},
        {"a stray byte",          "20 0.5\n40 \x01\n",            2, 4, "'\\x01' is neither a number nor a slope"},
        {"after CR LF lines",     "20 0.5\r\n40 1\r\n30 2\r\n",   3, 1, "frequency 30 Hz does not rise above 40 Hz on line 2"},
        // A spectrum's reader counts "2.6e" as 2.6; a profile written by hand refuses
        // it, as its exponent was meant and lost.
        {"an exponent lost",      "20 0.5\n40 2.6e\n",            2, 4, "'2.6e' is not a number: its exponent marker has no digits"},
        {"a signed one lost",     "2e+ 0.5\n40 1\n",              1, 1, "'2e+' is not a number: its exponent marker has no digits"},
        {"a slope's one lost",    "20 0.5\n40 6e dB/oct\n",       2, 4, "'6e' is not a number: its exponent marker has no digits"},
        {"below a double",        "1e-400 0.5\n40 1\n",           1, 1, "'1e-400' is beyond the range of a double"},
        {"a number too long",     "20 0.5\n40 " + std::string(400, '1') + "\n", 2, 4,
         "'" + std::string(24, '1') + "...' is a number longer than the 349 characters a number may take"},
    };
    for (const Case& c : cases) {
        const std::variant<Profile, ProfileFault> result = parse_profile(c.text);
        const ProfileFault* fault = std::get_if<ProfileFault>(&result);
        ASSERT_NE(fault, nullptr) << c.name;
        EXPECT_EQ(fault->line, c.line) << c.name;
        EXPECT_EQ(fault->column, c.column) << c.name;
        EXPECT_EQ(fault->what, c.what) << c.name;
    }
}

TEST(CheckProfile, FileThatCannotBeRead) {
    test::TempFolder folder;
    const struct Case {
        std::string path;
        std::string text;
    } cases[] = {
        {folder.file("absent.txt"), folder.file("absent.txt") +
                                        ":1:1: cannot open the profile: No such file or directory"},
        {folder.path(),             folder.path() + ":1:1: cannot read the profile: Is a directory"},
        // The name is shown escaped, as in every message: one line stays one line.
        {folder.file("no\nsuch"),   folder.file("no\\nsuch") + ":1:1: cannot open the profile: No such file or directory"},
    };
    for (const Case& c : cases) {
        const std::variant<Profile, ProfileFault> result = read_profile_file(c.path);
        ASSERT_TRUE(std::holds_alternative<ProfileFault>(result)) << c.path;
        EXPECT_EQ(fault_text(c.path, std::get<ProfileFault>(result)), c.text);
    }
    folder.write("p.txt", "20 0.5\n40 1\n");
    const std::variant<Profile, ProfileFault> read = read_profile_file(folder.file("p.txt"));
    ASSERT_TRUE(std::holds_alternative<Profile>(read));
    EXPECT_EQ(std::get<Profile>(read).breakpoints.size(), 2u);
}

}  // namespace
}  // namespace psdbands
