// The profile file: breakpoints as written, levels worked out from slopes, and
// every fault refused at its line and column.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>

#include "profile/profile.h"
#include "profile/tolerance_text.h"
#include "test_support.h"

namespace psdbands {
namespace {

// Parses the text and, on a fault, reports it as a non-fatal failure and returns a
// value-initialised ProfileFile. The calling test then goes on to its own size checks, which fail
// too, instead of stopping at the parse.
ProfileFile parsed_file(const std::string& text) {
    std::variant<ProfileFile, ProfileFault> result = parse_profile_file(text);
    if (const ProfileFault* fault = std::get_if<ProfileFault>(&result)) {
        // The path "p" only fills the message's file name. fault_text needs some name, and none is
        // read from disk here.
        ADD_FAILURE() << text << ": " << fault_text("p", *fault);
        return {};
    }
    return std::get<ProfileFile>(result);
}

// Keeps only the breakpoints; any tolerance or rms lines the parse read are dropped.
Profile parsed(const std::string& text) { return parsed_file(text).profile; }

// A text refused, and the fault it gives.
struct FaultCase {
    // Names the case in each failure message, since all faults run through one loop.
    const char* name;
    std::string text;
    // Line and column are counted from 1. When the text ends too early, the position is just past
    // its last character. "20 0.5" faults at 1:7, and "# none\n\n" at 3:1, after the final
    // newline.
    long line;
    long column;
    // The whole message, compared exactly, so any change in wording fails here.
    std::string what;
};

// The ASSERT_NE below returns only from this helper. A text that parses is reported, and the
// caller's loop still goes on to the next case.
void expect_fault(const FaultCase& c) {
    const std::variant<ProfileFile, ProfileFault> result = parse_profile_file(c.text);
    const ProfileFault* fault = std::get_if<ProfileFault>(&result);
    ASSERT_NE(fault, nullptr) << c.name;
    EXPECT_EQ(fault->line, c.line) << c.name;
    EXPECT_EQ(fault->column, c.column) << c.name;
    EXPECT_EQ(fault->what, c.what) << c.name;
}

// Text that parses, and the breakpoints it gives, with levels already worked out from any slopes.
// Steps, line endings, comments, signs and exponents must all leave the same list.
TEST(CheckProfile, BreakpointsAsWritten) {
    const struct Case {
        const char* name;
        std::string text;
        std::vector<Breakpoint> expected;
    } cases[] = {
        // clang-format off
        {"two levels",            "20 0.026\n2000 0.1\n",               {{20, 0.026}, {2000, 0.1}}},
        {"comments and blanks",   "# profile\n\n  20\t0.5  # low\n \n40 1 #\n",
         // clang-format on
         {{20, 0.5}, {40, 1}}},
        // clang-format off
        {"CR LF and lone CR",     "20 0.5\r\n40 1\r80 2",               {{20, 0.5}, {40, 1}, {80, 2}}},
        {"signs and exponents",   "+2e1 5E-1\n4.e1 +1.0e0\n",           {{20, 0.5}, {40, 1}}},
        {"a byte-order mark",     "\xEF\xBB\xBF" "20 0.5\n40 1\n",      {{20, 0.5}, {40, 1}}},
        // A doubled frequency, +3.0103 dB/oct (10 log10 2), doubles the level.
        {"a slope, any case",     "100 0.5\n200 +3.0102999566398120dB/oct\n400 -3.0102999566398120 DB/OCT\n",
         // clang-format on
         {{100, 0.5}, {200, 1}, {400, 0.5}}},
        // clang-format off
        {"a flat slope",          "100 0.5\n300 0db/Oct\n",             {{100, 0.5}, {300, 0.5}}},
        // A frequency written again is a step: the level jumps there.
        {"a step",                "20 0.5\n40 0.5\n40 2\n80 +3.0102999566398120dB/oct\n",
         // clang-format on
         {{20, 0.5}, {40, 0.5}, {40, 2}, {80, 4}}},
        {"two steps in a row",
         "20 0.5\n40 1\n40 2\n80 2\n80 0.25\n160 0.25\n",
         {{20, 0.5}, {40, 1}, {40, 2}, {80, 2}, {80, 0.25}, {160, 0.25}}},
    };
    for (const Case& c : cases) {
        const Profile profile = parsed(c.text);
        ASSERT_EQ(profile.breakpoints.size(), c.expected.size()) << c.name;
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            // Frequencies are compared exactly: "+2e1" and "4.e1" must read to the very doubles 20
            // and 40.
            EXPECT_EQ(profile.breakpoints[k].frequency, c.expected[k].frequency) << c.name << k;
            // Levels get a relative slack of 1e-15. From 100 Hz at 0.5, one octave at
            // +3.0102999566398120 dB/oct gives 0.5 * 10^0.30103 = 1.0. The written slope only
            // approximates 10 log10 2, so the result may miss 1 by a rounding.
            EXPECT_NEAR(profile.breakpoints[k].level, c.expected[k].level, 1e-15 * c.expected[k].level) << c.name << k;
        }
    }
}

// The published profile: +6 dB/oct over 20..50 Hz and -6 dB/oct over 800..2000 Hz.
TEST(CheckProfile, SlopeLevelsFromTheLineBefore) {
    // Each slope's level comes from the breakpoint just before it: level = previous * 10^(slope/10
    // * log2(f/previous f)). The 2000 Hz level starts from the 800 Hz line, not from the rising
    // slope.
    const Profile profile = parsed("20 0.026\n50 +6dB/oct\n800 0.16\n2000 -6 dB/oct\n");
    ASSERT_EQ(profile.breakpoints.size(), 4u);
    // 50/20 = 2.5, log2 2.5 = 1.3219, and 0.6 * 1.3219 = 0.7932. 10^0.7932 = 6.2126, and 0.026 *
    // 6.2126 = 0.16153. The slack of 1e-17 is about 1e-16 of the level, so the formula must be
    // followed closely.
    EXPECT_NEAR(profile.breakpoints[1].level, 0.026 * std::pow(10.0, 0.6 * std::log2(2.5)), 1e-17);
    EXPECT_NEAR(profile.breakpoints[3].level, 0.16 * std::pow(10.0, -0.6 * std::log2(2.5)), 1e-17);
    // The same levels checked by hand: 0.16 / 6.2126 = 0.025754 for the falling slope.
    EXPECT_NEAR(profile.breakpoints[1].level, 0.1615, 0.0001);
    EXPECT_NEAR(profile.breakpoints[3].level, 0.02576, 0.00001);
}

// Each refused text and where its fault points. Columns mark the token at fault. "20 0.5\n\n 10
// 1\n" faults at 3:2, because the leading space puts 10 in column 2 and the blank line still
// counts.
TEST(CheckProfile, FaultsAtTheirLineAndColumn) {
    const FaultCase cases[] = {
        // clang-format off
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
        {"a word as frequency",   "20 0.5\nHz 1\n",               2, 1, "'Hz' is not a number; a frequency in Hz, or 'tolerance' or 'rms', is due"},
        {"a comma",               "20,0.5\n40 1\n",               1, 1, "'20,0.5' is not a number; a frequency in Hz, or 'tolerance' or 'rms', is due"},
        {"a third column",        "20 0.5 0.7\n40 1\n",           1, 8, "'0.7' follows the level; one breakpoint a line"},
        {"no level",              "20 0.5\n40   # later\n",       2, 6, "a level in EU^2/Hz or a slope in dB/oct is due after the frequency"},
        {"no level at line end",  "20 0.5\n40\n",                 2, 3, "a level in EU^2/Hz or a slope in dB/oct is due after the frequency"},
        {"an infinite level",     "20 0.5\n40 1e999\n",           2, 4, "'1e999' is beyond the range of a double"},
        {"not a number, spelt",   "20 0.5\n40 nan\n",             2, 4, "'nan' is neither a number nor a slope"},
        {"a slope out of range",  "20 0.5\n40 +1e4dB/oct\n",      2, 4, "the slope takes the level beyond the range of a double"},
        {"a stray byte",          "20 0.5\n40 \x01\n",            2, 4, "'\\x01' is neither a number nor a slope"},
        {"after CR LF lines",     "20 0.5\r\n40 1\r\n30 2\r\n",   3, 1, "frequency 30 Hz does not rise above 40 Hz on line 2"},
        // clang-format on
        // A spectrum's reader counts "2.6e" as 2.6; a profile written by hand refuses
        // it, as its exponent was meant and lost.
        // clang-format off
        {"an exponent lost",      "20 0.5\n40 2.6e\n",            2, 4, "'2.6e' is not a number: its exponent marker has no digits"},
        {"a signed one lost",     "2e+ 0.5\n40 1\n",              1, 1, "'2e+' is not a number: its exponent marker has no digits"},
        {"a slope's one lost",    "20 0.5\n40 6e dB/oct\n",       2, 4, "'6e' is not a number: its exponent marker has no digits"},
        {"below a double",        "1e-400 0.5\n40 1\n",           1, 1, "'1e-400' is beyond the range of a double"},
        {"a number too long",     "20 0.5\n40 " + std::string(400, '1') + "\n", 2, 4,
         // clang-format on
         "'" + std::string(24, '1') + "...' is a number longer than the 349 characters a number may take"},
    };
    // Each case runs through expect_fault, so one text that wrongly parses does not hide the
    // faults after it.
    for (const FaultCase& c : cases) expect_fault(c);
}

// Faults from reading rather than parsing carry position 1:1 and the system's error text.
// fault_text puts the path in front of them.
TEST(CheckProfile, FileThatCannotBeRead) {
    test::TempFolder folder;
    const struct Case {
        std::string path;
        std::string text;
    } cases[] = {
        {folder.file("absent.txt"),
         folder.file("absent.txt") + ":1:1: cannot open the profile: No such file or directory"},
        // clang-format off
        {folder.path(),             folder.path() + ":1:1: cannot read the profile: Is a directory"},
        // The name is shown escaped, as in every message: one line stays one line.
        {folder.file("no\nsuch"),   folder.file("no\\nsuch") + ":1:1: cannot open the profile: No such file or directory"},
        // clang-format on
    };
    // A path that cannot be read must give a fault, never an empty profile, and its message must
    // match exactly.
    for (const Case& c : cases) {
        const std::variant<ProfileFile, ProfileFault> result = read_profile_file(c.path);
        ASSERT_TRUE(std::holds_alternative<ProfileFault>(result)) << c.path;
        EXPECT_EQ(fault_text(c.path, std::get<ProfileFault>(result)), c.text);
    }
    // A readable file must go through the same parse as text; its two lines give two breakpoints.
    folder.write("p.txt", "20 0.5\n40 1\n");
    const std::variant<ProfileFile, ProfileFault> read = read_profile_file(folder.file("p.txt"));
    ASSERT_TRUE(std::holds_alternative<ProfileFile>(read));
    EXPECT_EQ(std::get<ProfileFile>(read).profile.breakpoints.size(), 2u);
}

const std::string BREAKPOINTS = "20 0.026\n50 +6dB/oct\n800 0.16\n2000 -6dB/oct\n";

// Tolerance lines as a standard words them, read into what the file states.
TEST(CheckProfile, ToleranceLinesAsWritten) {
    // An rms tolerance in per cent is an amplitude ratio, so it becomes 20 log10: 10 % up is 20
    // log10 1.1 = 0.828 dB, and 10 % down is -20 log10 0.9 = 0.915 dB.
    const double ten_percent_up = 20 * std::log10(1.1), ten_percent_down = -20 * std::log10(0.9);
    const struct Case {
        const char* name;
        std::string lines;
        std::vector<StatedRange> ranges;  // line, whole_span, lower, upper, alarm, abort, share, bound
        std::optional<DecibelLimits> rms;
    } cases[] = {
        // clang-format off
        {"none",                     "", {}, std::nullopt},
        {"the whole span",           "tolerance alarm 3 abort 6\n",
         // clang-format on
         {{true, 0, 0, {3, 3}, {6, 6}, std::nullopt, std::nullopt, 5, 0, 0, "", ""}},
         std::nullopt},
        {"asymmetric, units, case",
         "TOLERANCE Alarm +2/-1.5 dB ABORT 4/3dB\n",
         {{true, 0, 0, {2, 1.5}, {4, 3}, std::nullopt, std::nullopt, 5, 0, 0, "", ""}},
         std::nullopt},
        {"ranges and an allowance",
         "tolerance 20 500 Hz alarm 3 abort 6\n"
         "tolerance 500 2000 alarm 6 abort 9 allow 5% within 9 dB # above 500 Hz\n",
         {{false, 20, 500, {3, 3}, {6, 6}, std::nullopt, std::nullopt, 5, 11, 14, "20", "500"},
          {false, 500, 2000, {6, 6}, {9, 9}, 0.05, DecibelLimits{9, 9}, 6, 11, 15, "500", "2000"}},
         std::nullopt},
        {"an allowance, its % apart",
         "tolerance alarm 3 abort 6 allow 0.5 %\n",
         {{true, 0, 0, {3, 3}, {6, 6}, 0.005, std::nullopt, 5, 0, 0, "", ""}},
         std::nullopt},
        // clang-format off
        {"rms in dB",                "rms 1 dB\n", {}, DecibelLimits{1, 1}},
        {"rms in per cent",          "rms 10 %\n", {}, DecibelLimits{ten_percent_up, ten_percent_down}},
        {"rms before breakpoints",   "rms +10/-10%\n", {}, DecibelLimits{ten_percent_up, ten_percent_down}},
        // clang-format on
    };
    // Keyword lines normally follow BREAKPOINTS. Only the case named "rms before breakpoints" puts
    // them first, to show their order is free.
    for (const Case& c : cases) {
        // Keyword lines go after the breakpoints, but the rms case shows they may come first.
        const bool first = std::string(c.name) == "rms before breakpoints";
        const ProfileFile file = parsed_file(first ? c.lines + BREAKPOINTS : BREAKPOINTS + c.lines);
        // Keyword lines must add no breakpoints, whatever they state.
        EXPECT_EQ(file.profile.breakpoints.size(), 4u) << c.name;
        ASSERT_EQ(file.tolerance.ranges.size(), c.ranges.size()) << c.name;
        for (std::size_t k = 0; k < c.ranges.size(); ++k) {
            const StatedRange& got = file.tolerance.ranges[k];
            const StatedRange& want = c.ranges[k];
            // whole_span separates a line without F1 F2 from one with them. The two lower fields
            // are only compared, so a whole-span line's stated range is expected as 0.
            EXPECT_EQ(got.whole_span, want.whole_span) << c.name << k;
            EXPECT_EQ(got.lower, want.lower) << c.name << k;
            EXPECT_EQ(got.upper, want.upper) << c.name << k;
            EXPECT_EQ(got.alarm.above, want.alarm.above) << c.name << k;
            EXPECT_EQ(got.alarm.below, want.alarm.below) << c.name << k;
            EXPECT_EQ(got.abort.above, want.abort.above) << c.name << k;
            EXPECT_EQ(got.abort.below, want.abort.below) << c.name << k;
            // A share is held as a fraction: "5%" is expected as 0.05, and "0.5 %" with its sign
            // apart as 0.005.
            EXPECT_EQ(got.allowance_share, want.allowance_share) << c.name << k;
            // Only whether a bound was stated is compared here, not its distances.
            EXPECT_EQ(got.allowance_bound.has_value(), want.allowance_bound.has_value()) << c.name << k;
            EXPECT_EQ(got.line, want.line) << c.name << k;
            EXPECT_EQ(got.lower_column, want.lower_column) << c.name << k;
        }
        // The rms distances are compared with slack, as per cent reaches dB through a logarithm.
        ASSERT_EQ(file.tolerance.rms.has_value(), c.rms.has_value()) << c.name;
        if (c.rms) {
            EXPECT_NEAR(file.tolerance.rms->above, c.rms->above, 1e-14) << c.name;
            EXPECT_NEAR(file.tolerance.rms->below, c.rms->below, 1e-14) << c.name;
        }
    }
}

// Each fault of a tolerance line, or of a profile whose slopes or integrals cannot
// be worked out, at its line and column.
TEST(CheckProfile, ToleranceAndRangeFaultsAtTheirLineAndColumn) {
    const FaultCase cases[] = {
        {"no alarm", BREAKPOINTS + "tolerance abort 6\n", 5, 11,
         "'alarm' is due after 'tolerance', but 'abort' stands; a line reads: tolerance [F1 F2 Hz] alarm DB abort DB "
         "[allow P% [within DB]]"},
        {"no abort", BREAKPOINTS + "tolerance alarm 3\n", 5, 18,
         "'abort' is due after the alarm line, but the line ends; a line reads: tolerance [F1 F2 Hz] alarm DB abort DB "
         "[allow P% [within DB]]"},
        {"a word for dB", BREAKPOINTS + "tolerance alarm three abort 6\n", 5, 17,
         "'three' is not a distance: 3, 2/1.5 or +2/-1.5 dB is due"},
        {"a negative line", BREAKPOINTS + "tolerance alarm -3 abort 6\n", 5, 17,
         "'-3' lies below 0: the distance above the reference comes first, then '/' and the distance below"},
        {"below with a plus", BREAKPOINTS + "tolerance alarm 2/+1 abort 6\n", 5, 19,
         "'+1' after '/' is the distance below the reference: write it without '+', or with '-'"},
        {"per cent on a line", BREAKPOINTS + "tolerance alarm 3% abort 6\n", 5, 18,
         "'%' follows the distance; it may end in dB"},
        {"abort inside alarm", BREAKPOINTS + "tolerance alarm 3/1.5 abort 6/1\n", 5, 29,
         "the abort line lies inside the alarm line below the reference (1 dB against 1.5 dB)"},
        {"a share over 100%", BREAKPOINTS + "tolerance alarm 3 abort 6 allow 150%\n", 5, 33,
         "an allowance of 150% is more than the whole range; it is a share of the range's bandwidth, 0% to 100%"},
        {"a share without %", BREAKPOINTS + "tolerance alarm 3 abort 6 allow 5\n", 5, 34,
         "'%' is due after the share, but the line ends; a line reads: tolerance [F1 F2 Hz] alarm DB abort DB [allow "
         "P% [within DB]]"},
        {"a bound beyond abort", BREAKPOINTS + "tolerance alarm 3 abort 6 allow 5% within 9\n", 5, 43,
         "the abort line lies inside the allowance's bound above the reference (6 dB against 9 dB)"},
        {"a bound inside alarm", BREAKPOINTS + "tolerance alarm 3 abort 6 allow 5% within 2\n", 5, 43,
         "the allowance's bound lies inside the alarm line above the reference (2 dB against 3 dB)"},
        {"more after the line", BREAKPOINTS + "tolerance alarm 3 abort 6 strict\n", 5, 27,
         "'allow' is due after the abort line, or nothing, but 'strict' stands; a line reads: tolerance [F1 F2 Hz] "
         "alarm DB abort DB [allow P% [within DB]]"},
        {"a range that falls", BREAKPOINTS + "tolerance 500 20 alarm 3 abort 6\n", 5, 15,
         "the range ends at 20 Hz, not above where it begins, 500 Hz"},
        {"a gap between ranges", BREAKPOINTS + "tolerance 20 500 alarm 3 abort 6\ntolerance 600 2000 alarm 3 abort 6\n",
         6, 11,
         "the range begins at 600 Hz, not where the range on line 5 ends, 500 Hz: ranges follow one another, rising, "
         "without gaps or overlaps"},
        {"ranges and the span", BREAKPOINTS + "tolerance 20 500 alarm 3 abort 6\ntolerance alarm 3 abort 6\n", 6, 1,
         "a tolerance for the whole span beside ranges; the first is on line 5"},
        {"two for the span", BREAKPOINTS + "tolerance alarm 3 abort 6\ntolerance alarm 2 abort 6\n", 6, 1,
         "a second tolerance for the whole span; the first is on line 5"},
        {"ranges short of the end",
         BREAKPOINTS + "tolerance 20 500 alarm 3 abort 6\ntolerance 500 1000 alarm 3 abort 6\n", 6, 15,
         "the tolerance ranges end at 1000 Hz, not at the profile's last frequency, 2000 Hz"},
        {"ranges from below", BREAKPOINTS + "tolerance 10 2000 alarm 3 abort 6\n", 5, 11,
         "the tolerance ranges begin at 10 Hz, not at the profile's first frequency, 20 Hz"},
        // clang-format off
        {"two rms lines",          BREAKPOINTS + "rms 1\nrms 2\n", 6, 1, "a second rms tolerance; the first is on line 5"},
        {"rms down by all of it",  BREAKPOINTS + "rms 10/100%\n", 5, 5,
         // clang-format on
         "'10/100%' takes the rms down by all of it: the distance below is less than 100%"},
        {"rms without a value", BREAKPOINTS + "rms\n", 5, 4, "the rms tolerance is due after it; the line ends"},
        // Levels 1e-300 then 1e300: the ratio 1e600 leaves the slope infinite and
        // every level on it NaN.
        {"a level ratio beyond a double", "20 1e-300\n2000 1e300\n", 2, 6,
         "level 1e+300 and level 1e-300 on line 1 differ by more than a double's range; the slope between them cannot "
         "be worked out"},
        // A frequency ratio of inf would leave the slope 0: flat, and wrong.
        {"a frequency ratio beyond a double", "1e-300 1\n1e300 2\n", 2, 1,
         "frequency 1e300 Hz is beyond a double's range times 1e-300 Hz on line 1; the slope between them cannot be "
         "worked out"},
        {"an integral beyond a double", "20 1e300\n1e10 1e300\n", 2, 6,
         "the reference's integral from 20 to 1e10 Hz lies beyond the range of a double"},
        // 5e307/f: 1.15e308 from 1 to 10 Hz and again from 10 to 100 Hz, each
        // finite, their sum not.
        {"integrals that add beyond a double", "1 5e307\n10 5e306\n100 5e305\n", 3, 5,
         "the reference's integral up to 100 Hz lies beyond the range of a double"},
        // Levels above 0 over 2e-22 Hz, level times frequency below 1e-325: an
        // integral below the smallest double, an rms of 0 (a fuzz finding).
        {"an integral below a double", "2e-30 32e-300\n200000002e-30 116e-306\n", 3, 1,
         "the reference's integral from 2e-30 to 200000002e-30 Hz lies below the smallest double; its rms cannot be "
         "worked out"},
    };
    // As above, each case stands on its own, so one unexpected parse cannot mask the rest.
    for (const FaultCase& c : cases) expect_fault(c);
}

// A file larger than any profile is refused after a bounded read: a device that
// never ends is refused as quickly as a large file.
TEST(CheckProfile, SizeIsBounded) {
    // Each file written here is removed with the folder the test creates.
    test::TempFolder folder;
    // Pads a valid profile with comment lines until it passes PROFILE_BYTE_LIMIT. Size alone is
    // then what refuses it.
    std::string large = BREAKPOINTS;
    while (large.size() <= PROFILE_BYTE_LIMIT) large += "# a comment line that pads the file out\n";
    folder.write("large.txt", large);
    // Exactly PROFILE_BYTE_LIMIT bytes, the last ones trailing spaces on a blank line. A file at
    // the limit must still be read.
    std::string fits = BREAKPOINTS;
    fits.resize(PROFILE_BYTE_LIMIT, ' ');
    folder.write("fits.txt", fits);
    // The refusal names no line. It is reported at 1:1, like other faults from reading.
    const std::string refused =
        "1:1: the profile holds more than 1048576 bytes, the most a profile may hold: is it the profile?";
    // /dev/zero never ends. Its refusal, with the same message as the large file, shows the read
    // stops at the bound rather than at end of file.
    for (const std::string& path : {folder.file("large.txt"), std::string("/dev/zero")}) {
        const std::variant<ProfileFile, ProfileFault> read = read_profile_file(path);
        ASSERT_TRUE(std::holds_alternative<ProfileFault>(read)) << path;
        EXPECT_EQ(fault_text(path, std::get<ProfileFault>(read)), path + ":" + refused);
    }
    // The file at the limit must parse, so the bound is "more than", not "as many as".
    EXPECT_TRUE(std::holds_alternative<ProfileFile>(read_profile_file(folder.file("fits.txt"))));
}

// Breakpoints given as numbers follow the file's rules, named by their place.
TEST(CheckProfile, BreakpointsGivenAsNumbers) {
    // Breakpoints built in code meet the same rules as a file. breakpoints_fault returns an empty
    // string when they pass, and otherwise a message naming the breakpoint by its place from 1.
    const double inf = std::numeric_limits<double>::infinity();
    const struct Case {
        // A step is two breakpoints at one frequency between others. At the start or the end, the
        // second one "does not rise" and is refused.
        std::vector<Breakpoint> breakpoints;
        std::string fault;
    } cases[] = {
        {{{20, 0.026}, {2000, 0.026}}, ""},
        {{{20, 1}, {40, 1}, {40, 2}, {80, 2}}, ""},  // a step
        {{{20, 1}, {20, 2}, {80, 2}}, "breakpoint 2: frequency 20 Hz does not rise above 20 Hz"},
        {{{20, 1}, {40, 1}, {40, 2}}, "breakpoint 3: frequency 40 Hz does not rise above 40 Hz"},
        {{{20, 0.026}}, "a profile needs two breakpoints or more"},
        {{{20, 1}, {20, 2}}, "breakpoint 2: frequency 20 Hz does not rise above 20 Hz"},
        {{{20, 1}, {40, 0}}, "breakpoint 2: level 0 is not finite and above 0"},
        {{{20, 1}, {inf, 1}}, "breakpoint 2: frequency inf Hz is not finite and above 0 Hz"},
        {{{20, 1e-300}, {40, 1e300}},
         "breakpoint 2: its ratio to breakpoint 1 is beyond a double's range; the slope between them cannot be worked "
         "out"},
        {{{20, 1e300}, {1e10, 1e300}},
         "breakpoint 2: the reference's integral up to it lies beyond the range of a double"},
        {{{2e-30, 3.2e-299}, {2.00000002e-22, 1.16e-304}},
         "the reference's integral over the span lies below the smallest double; its rms cannot be worked out"},
    };
    // The fault text labels each failure; for the cases that pass, the label is empty.
    for (const Case& c : cases) EXPECT_EQ(breakpoints_fault(c.breakpoints), c.fault) << c.fault;
}

}  // namespace
}  // namespace psdbands
