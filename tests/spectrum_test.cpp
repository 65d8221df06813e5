// The input format: which points a data text gives, where reading stops and why,
// header lines, and the limits on number length and point count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "psdbands/run_driver.h"
#include "test_support.h"

namespace psdbands {
namespace {

using test::read_text;
using test::TextRead;

// The value expected where a number's magnitude is past the largest double, as in "1e999"; with
// same_bits its sign counts, so "-1e999" must give -INF and not INF.
constexpr double INF = std::numeric_limits<double>::infinity();

// One pair as the reader stores it, frequency first; where the text ends or stops before the
// second number, the expected PSD is 0.
struct Point {
    double frequency;
    double psd;
};

// Bit for bit, so that -0.0 and 0.0 differ and infinities compare.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Renders points for a failure message; %.17g keeps enough digits to tell any two doubles apart
// and prints -0.0 as "-0", so a mismatch that same_bits finds shows in the text; an empty list
// gives "(none)" instead of nothing.
std::string describe(const std::vector<Point>& points) {
    std::string text;
    char one[96];
    for (const Point& p : points) {
        std::snprintf(one, sizeof one, "(%.17g, %.17g) ", p.frequency, p.psd);
        text += one;
    }
    return text.empty() ? "(none)" : text;
}

// Copies only the first point_count entries, so whatever the arrays hold past the last point takes
// no part in the comparison.
std::vector<Point> points_read(const TextRead& r) {
    std::vector<Point> points;
    for (int k = 0; k < r.point_count; ++k) points.push_back({r.frequency[k], r.psd[k]});
    return points;
}

// Unequal counts fail at once; otherwise each pair must match bit for bit, so 0.0 against -0.0, or
// INF against -INF, is a mismatch.
bool same_points(const std::vector<Point>& a, const std::vector<Point>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!same_bits(a[k].frequency, b[k].frequency) || !same_bits(a[k].psd, b[k].psd)) return false;
    return true;
}

// The points read are exactly these, bit for bit.
void expect_points(const TextRead& r, const char* name, const std::vector<Point>& expected) {
    const std::vector<Point> got = points_read(r);
    // EXPECT_TRUE on the whole list, so that a failure prints both sequences and not only the
    // first pair that differs.
    EXPECT_TRUE(same_points(got, expected)) << name << ": got " << describe(got) << " expected " << describe(expected);
}

// A text read with no header lines, and the exact points it must give.
struct DataCase {
    const char* name;
    std::string text;
    std::vector<Point> points;
};

// Texts that are read to their end.
const DataCase WHOLE_TEXTS[] = {
    // clang-format off
    {"two pairs on two lines",     "100 0.5\n200 0.25\n",          {{100, 0.5}, {200, 0.25}}},
    {"pairs split across lines",   "100\n0.5 200\n\n0.25\n",       {{100, 0.5}, {200, 0.25}}},
    {"CR LF line ends",            "100 0.5\r\n200 0.25\r\n",      {{100, 0.5}, {200, 0.25}}},
    {"no final line end",          "100 0.5\n200 0.25",            {{100, 0.5}, {200, 0.25}}},
    {"lone CR line ends",          "100 0.5\r200 0.25\r",          {{100, 0.5}, {200, 0.25}}},
    {"tab, VT and FF separate",    "\t100\v0.5\f200 \t0.25",       {{100, 0.5}, {200, 0.25}}},
    {"empty file",                 "",                             {}},
    {"only whitespace",            " \r\n\t\v\f \n",               {}},
    {"odd count of numbers",       "100 0.5 200",                  {{100, 0.5}, {200, 0}}},
    {"a sign ends a number",       "1.5-2.5",                      {{1.5, -2.5}}},
    {"a second point ends one",    "1.2.5 3",                      {{1.2, 0.5}, {3, 0}}},
    {"bare point on either side",  ".5 5.",                        {{0.5, 5}}},
    {"explicit signs",             "+3 -4",                        {{3, -4}}},
    {"exponent markers",           "1E3 2e-2",                     {{1000, 0.02}}},
    {"marker without digits",      "1e 2",                         {{1, 2}}},
    {"signed marker, no digits",   "1e+ 2.5E- 7",                  {{1, 2.5}, {7, 0}}},
    {"overflow to infinities",     "1e999 -1e999",                 {{INF, -INF}}},
    {"underflow keeps the sign",   "1e-999 5 -1e-999 6",           {{0.0, 5}, {-0.0, 6}}},
    {"negative zero",              "-0 -0.0e7",                    {{-0.0, -0.0}}},
    // clang-format on
    // A sign or point with no digit is consumed; where a frequency was due, the
    // attempt still counts as a point (0, 0).
    // clang-format off
    {"lone sign between pairs",    "100 0.5 - 200 0.25",           {{100, 0.5}, {0, 0}, {200, 0.25}}},
    {"lone sign at the very end",  "100 0.5 -",                    {{100, 0.5}}},
    {"lone sign, then line end",   "100 0.5 -\n",                  {{100, 0.5}, {0, 0}}},
    {"sign and point at the end",  "100 0.5 +.",                   {{100, 0.5}}},
    {"lone sign as a PSD value",   "100 - 200",                    {{100, 0}, {200, 0}}},
    {"lone point as a PSD value",  "100 . 200 7",                  {{100, 0}, {200, 7}}},
    {"byte-order mark first",      "\xEF\xBB\xBF" "100 0.5\r\n",   {{100, 0.5}}},
    {"byte-order mark alone",      "\xEF\xBB\xBF",                 {}},
    {"nearest double, ties even",  "9007199254740993 1",           {{9007199254740992.0, 1}}},
    {"largest double",             "1.7976931348623157e308 0",     {{1.7976931348623157e308, 0}}},
    // The midpoint between the largest double and 2^1024 is 1.7976931348623158079e308.
    {"just below overflow",        "1.7976931348623158e308 0",     {{1.7976931348623157e308, 0}}},
    {"just above overflow",        "1.7976931348623159e308 0",     {{INF, 0}}},
    {"smallest subnormal",         "4.9406564584124654e-324 0",    {{4.9406564584124654e-324, 0}}},
    // Half the smallest subnormal is 2.4703282292062327208e-324.
    {"just below half of it",      "2.4703282292062327e-324 0",    {{0.0, 0}}},
    {"just above half of it",      "2.4703282292062328e-324 0",    {{4.9406564584124654e-324, 0}}},
    // clang-format on
    {"leading zeros, big exponent", "0." + std::string(299, '0') + "1e300 2", {{1, 2}}},
    {"300-digit exponents", "1e" + std::string(300, '1') + " 1e-" + std::string(300, '1'), {{INF, 0.0}}},
    {"zero with a huge exponent", "0e" + std::string(300, '9') + " 3", {{0.0, 3}}},
};

// Every text here must be read to its end, the empty and whitespace-only ones included, whatever
// number of points it gives.
TEST(SpectrumReader, ReadsWholeTexts) {
    for (const DataCase& c : WHOLE_TEXTS) {
        const TextRead r = read_text(c.text);
        expect_points(r, c.name, c.points);
        // end_of_input even where the last number lacks its PSD, as in "100 0.5 200", which gives
        // (200, 0).
        EXPECT_EQ(r.stop.end, ReadEnd::end_of_input) << c.name;
    }
}

struct StrayCase {
    const char* name;
    std::string text;
    std::vector<Point> points;
    int line;
    int column;
    unsigned char byte;
};

// A byte that can begin no number stops the reading; the points before it stand.
const StrayCase STRAY_TEXTS[] = {
    // clang-format off
    {"a word first",                 "inf 5",                    {},                    1, 1, 'i'},
    {"a word as the PSD value",      "5 nan 7 8",                {{5, 0}},              1, 3, 'n'},
    {"a decimal comma",              "1,5 2",                    {{1, 0}},              1, 2, ','},
    {"hexadecimal",                  "0x10 5",                   {{0, 0}},              1, 2, 'x'},
    {"d is no exponent marker",      "1d5 2",                    {{1, 0}},              1, 2, 'd'},
    {"a marker ends its number",     "1e5e5",                    {{1e5, 0}},            1, 4, 'e'},
    {"after a lost sign and point",  "100 -.e5",                 {{100, 0}},            1, 7, 'e'},
    {"columns count CR bytes",       "100 0.5\r\n200 abc",       {{100, 0.5}, {200, 0}}, 2, 5, 'a'},
    // LF, CR LF and a lone CR each end one line.
    {"lone CR line ends",            "1 2\r3 4\r5 x",            {{1, 2}, {3, 4}, {5, 0}}, 3, 3, 'x'},
    {"CR, then LF",                  "1 2\r\n3 4\n5 x",          {{1, 2}, {3, 4}, {5, 0}}, 3, 3, 'x'},
    {"CR CR: two line ends",         "1 2\r\r5 x",               {{1, 2}, {5, 0}},      3, 3, 'x'},
    {"LF CR: two line ends",         "1 2\n\r5 x",               {{1, 2}, {5, 0}},      3, 3, 'x'},
    {"a NUL byte",                   std::string("1 2\n3\0 4", 9), {{1, 2}, {3, 0}},    2, 2, 0x00},
    {"the byte 0x1A",                "1 2\x1A",                  {{1, 2}},              1, 4, 0x1A},
    {"a byte from 0x80 up",          "1 2 \xC2\xB5",             {{1, 2}},              1, 5, 0xC2},
    {"a broken byte-order mark",     "\xEF\xBB" "100 0.5",       {},                    1, 1, 0xEF},
    {"a mark after the first byte",  "100 \xEF\xBB\xBF" "0.5",   {{100, 0}},            1, 5, 0xEF},
    // clang-format on
};

// The stop must name the stray byte and its place, and the points before it must stand exactly as
// given in the table.
TEST(SpectrumReader, StopsAtAByteThatCanBeginNoNumber) {
    for (const StrayCase& c : STRAY_TEXTS) {
        const TextRead r = read_text(c.text);
        expect_points(r, c.name, c.points);
        EXPECT_EQ(r.stop.end, ReadEnd::stray_character) << c.name;
        EXPECT_EQ(r.line, c.line) << c.name;
        EXPECT_EQ(r.column, c.column) << c.name;
        EXPECT_EQ(r.stop.byte, c.byte) << c.name;
    }
}

// Whether the stray byte sticks to the last character of a number, as the ','
// of "0,25" or "100,0.5" does, or stands after whitespace, a lone sign or nothing.
TEST(SpectrumReader, TellsWhetherTheStrayByteFollowsANumber) {
    // 200 lines of 25 bytes each ("  100.0000  1.000000e-03\n"), 5000 bytes in all; with its last
    // LF cut off the comma sticks to the final PSD value, with it the comma follows a line end.
    std::string pairs;
    for (int k = 0; k < 200; ++k) pairs += "  " + std::to_string(100 + k) + ".0000  1.000000e-03\n";
    const struct Case {
        const char* name;
        std::string text;
        bool follows_number;
    } cases[] = {
        // clang-format off
        {"after a PSD value",            "100 0.5,105 0.7",   true},
        {"after a frequency",            "100,0.5",           true},
        {"after a decimal comma's digit", "100 0,25",         true},
        {"after an exponent marker",     "100 1e;",           true},
        {"after the pairs taken whole",  pairs.substr(0, pairs.size() - 1) + ",1 2", true},
        {"after whitespace",             "100 0.5 ,105 0.7",  false},
        {"after a line end",             pairs + ",1 2",      false},
        {"after a lone sign",            "100 0.5 -,",        false},
        {"opening the file",             ",100 0.5",          false},
        {"a letter opening the file",    "Frequency PSD\n",   false},
        // clang-format on
    };
    for (const Case& c : cases) {
        const TextRead r = read_text(c.text);
        EXPECT_EQ(r.stop.end, ReadEnd::stray_character) << c.name;
        // Any place other than number_due counts as sticking to a number, so only a byte found
        // where a new number was due gives false.
        EXPECT_EQ(r.stop.place != StrayPlace::number_due, c.follows_number) << c.name;
    }
}

TEST(SpectrumReader, TakesAtMost349CharactersAfterTheSign) {
    // The reference value comes from strtod over all 349 digits, so the reader's value must match
    // it bit for bit.
    const std::string ones349(349, '1');
    const double value349 = std::strtod(ones349.c_str(), nullptr);
    // In the last case "1e" plus 346 zeros plus "5" is 349 characters, an exponent of 5, so the
    // number is 1e5 and the "9" after it starts the PSD value.
    struct Case {
        const char* name;
        std::string text;
        std::vector<Point> points;
    } cases[] = {
        // clang-format off
        {"349 digits are one number",      ones349 + " 7",              {{value349, 7}}},
        {"a 350th digit starts a new one", ones349 + "8",               {{value349, 8}}},
        {"the sign is not counted",        "-" + ones349 + "8",         {{-value349, 8}}},
        {"the point is counted",           "." + std::string(348, '5') + "7", {{0.5555555555555556, 7}}},
        {"the exponent is counted",        "1e" + std::string(346, '0') + "59",
         // clang-format on
         {{1e5, 9}}},
    };
    for (const Case& c : cases) {
        const TextRead r = read_text(c.text);
        expect_points(r, c.name, c.points);
    }
}

// Line k holds frequency 0.5k and PSD 0.001k, so line k of the text is point k and anything after
// count lines lands on line count + 1.
std::string pairs(int count) {
    std::string text;
    char line[64];
    for (int k = 1; k <= count; ++k) {
        std::snprintf(line, sizeof line, "%10.4f  %.6e\n", 0.5 * k, 1e-3 * k);
        text += line;
    }
    return text;
}

TEST(SpectrumReader, HoldsAtMostMaxPoints) {
    // Exactly the limit of pairs, each line ended by LF, so every added byte falls at line
    // PSDBANDS_POINT_LIMIT + 1.
    const std::string full = pairs(PSDBANDS_POINT_LIMIT);
    struct Case {
        const char* name;
        std::string text;
        ReadEnd end;
        int line, column;
    } cases[] = {
        // clang-format off
        {"exactly PSDBANDS_POINT_LIMIT pairs",          full,                 ReadEnd::end_of_input, 0, 0},
        {"then a lone sign at the very end",  full + " -",          ReadEnd::end_of_input, 0, 0},
        {"then a lone sign and a line end",   full + " -\n",        ReadEnd::too_many_points, PSDBANDS_POINT_LIMIT + 1, 2},
        {"one pair more",                     full + "  9 9\n",     ReadEnd::too_many_points, PSDBANDS_POINT_LIMIT + 1, 3},
        {"a frequency more",                  full + "9",           ReadEnd::too_many_points, PSDBANDS_POINT_LIMIT + 1, 1},
        {"a stray byte after them",           full + "x",           ReadEnd::stray_character, PSDBANDS_POINT_LIMIT + 1, 1},
        // clang-format on
    };
    for (const Case& c : cases) {
        const TextRead r = read_text(c.text);
        // In every case the count stays at the limit and the last stored frequency is still 0.5 ×
        // PSDBANDS_POINT_LIMIT, so the point that did not fit overwrote nothing.
        EXPECT_EQ(r.point_count, PSDBANDS_POINT_LIMIT) << c.name;
        EXPECT_EQ(r.frequency[PSDBANDS_POINT_LIMIT - 1], 0.5 * PSDBANDS_POINT_LIMIT) << c.name;
        EXPECT_EQ(r.stop.end, c.end) << c.name;
        // Line and column are checked only where reading stopped early; for end_of_input the
        // table's zeros are not compared.
        if (c.end != ReadEnd::end_of_input) {
            EXPECT_EQ(r.line, c.line) << c.name;
            EXPECT_EQ(r.column, c.column) << c.name;
        }
    }
}

TEST(SpectrumReader, SkipsHeaderLines) {
    // 319 'a', then "12 34", then 76 spaces: 400 bytes. With one header line, the first read takes
    // the 319 'a' alone, so "12 34" is read as data and gives a point.
    const std::string long_line = std::string(319, 'a') + "12 34" + std::string(76, ' ');
    struct Case {
        const char* name;
        int header_lines;
        std::string text;
        std::vector<Point> points;
        ReadEnd end;
    } cases[] = {
        // clang-format off
        {"two header lines, CR LF",           2,  "title\r\nunits\r\n100 0.5\r\n", {{100, 0.5}}, ReadEnd::end_of_input},
        {"a 400-byte line takes two reads",   1,  long_line + "\n56 78\n",       {{12, 34}, {56, 78}}, ReadEnd::end_of_input},
        {"318 bytes and LF take one read",    1,  std::string(318, 'a') + "\n5 6", {{5, 6}},   ReadEnd::end_of_input},
        {"319 bytes and LF take two",         2,  std::string(319, 'a') + "\nb\n5 6", {},      ReadEnd::stray_character},
        {"a lone CR ends no header line",     1,  "title\r5 6\n7 8",             {{7, 8}},      ReadEnd::end_of_input},
        {"more header lines than lines",      5,  "a\nb\n1 2\n",                 {},            ReadEnd::end_of_input},
        {"a negative count skips nothing",    -3, "1 2\n",                       {{1, 2}},      ReadEnd::end_of_input},
        {"a byte-order mark in the header",   1,  "\xEF\xBB\xBFtitle\n1 2",      {{1, 2}},      ReadEnd::end_of_input},
        {"a mark at the start of the data",   1,  "title\n\xEF\xBB\xBF" "1 2",   {{1, 2}},      ReadEnd::end_of_input},
        // clang-format on
    };
    for (const Case& c : cases) {
        const TextRead r = read_text(c.text, c.header_lines);
        expect_points(r, c.name, c.points);
        EXPECT_EQ(r.stop.end, c.end) << c.name;
    }
    // Lines are counted from the top of the file, header included; a CR LF that
    // the 319-character limit cuts after the CR is still one line end.
    const TextRead headed = read_text("title\r\nunits\r\n1 2 x", 2);
    EXPECT_EQ(headed.line, 3);
    EXPECT_EQ(headed.column, 5);
    const TextRead cut = read_text(std::string(318, 'a') + "\r\n1 2 x", 1);
    EXPECT_EQ(cut.line, 2);
    EXPECT_EQ(cut.column, 5);
}

// The reader writes the points it reads and nothing else: a PSD value that is
// missing is written as 0.0 over whatever the array held, and the entries after
// the last point keep what they held.
TEST(SpectrumReader, WritesOnlyThePointsItReads) {
    double frequency[4] = {};
    double psd[4] = {};
    // The first text gives three points, (1, 2), (3, 4) and (5, 6); the second then gives (7, 8)
    // and (9, missing) into the same arrays.
    const std::string first = "1 2 3 4 5 6";
    const std::string second = "7 8 9";
    // The reader takes unsigned bytes; the cast only changes the pointer type over the string's
    // own storage.
    const auto bytes = [](const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); };
    read_points(bytes(first), first.size(), frequency, psd, {4});
    const PointsRead read = read_points(bytes(second), second.size(), frequency, psd, {4});
    ASSERT_EQ(read.point_count, 2);
    // psd[1] held 4 from the first read and now holds 0.0 for the missing value; entry 2 keeps 5
    // and 6, and entry 3, never read, stays 0.0.
    EXPECT_EQ(psd[1], 0.0);
    EXPECT_EQ(frequency[2], 5.0);
    EXPECT_EQ(psd[2], 6.0);
    EXPECT_EQ(frequency[3], 0.0);
}

// In psdbands' run records, zero at start, every entry past the last point is 0.0.
TEST(SpectrumReader, EntriesBeyondTheLastPointAreZero) {
    // Resetting first gives zeroed arrays, so the check below shows the reader leaves unread
    // entries as they were.
    test::reset_run_state();
    std::strcpy(run_settings.input_path, "a.in");
    // "1 2 3 4 5" gives three points, the third being (5, 0).
    input_file = test::stream_holding("1 2 3 4 5");
    read_spectrum();
    ASSERT_EQ(spectrum.point_count, 3);
    EXPECT_EQ(spectrum.psd[2], 0.0);
    for (int k = 3; k < 5; ++k) {
        EXPECT_EQ(spectrum.frequency[k], 0.0);
        EXPECT_EQ(spectrum.psd[k], 0.0);
    }
    // Reset again so the spectrum and input stream set here do not carry into later tests.
    test::reset_run_state();
}

TEST(SpectrumReader, AReadErrorStopsReadingAndIsKept) {
    test::TempFolder folder;
    std::FILE* stream = std::fopen(folder.path().c_str(), "rb");  // a directory opens, but cannot be read
    ASSERT_NE(stream, nullptr);
    double frequency[4] = {};
    double psd[4] = {};
    // No bytes come before the failure, so no point is counted.
    const PointsRead read = read_points(stream, frequency, psd, {4});
    std::fclose(stream);
    EXPECT_EQ(read.point_count, 0);
    EXPECT_EQ(read.stop.end, ReadEnd::read_error);
    // The error number kept is the one the failed read set, EISDIR for a directory.
    EXPECT_EQ(read.stop.error_number, EISDIR);
}

// A stream that gives the first `good` bytes of text, then fails with EIO.
struct FailingSource {
    std::string text;
    std::size_t good;
    std::size_t at;
};

// Read function for fopencookie: each call hands out up to size bytes, never past good; once at
// reaches good, this and every later call set errno to EIO and return -1, so with good 0 the very
// first read fails.
ssize_t read_then_fail(void* cookie, char* bytes, std::size_t size) {
    FailingSource& source = *static_cast<FailingSource*>(cookie);
    if (source.at >= source.good) {
        errno = EIO;
        return -1;
    }
    const std::size_t count = std::min(size, source.good - source.at);
    std::memcpy(bytes, source.text.data() + source.at, count);
    source.at += count;
    return static_cast<ssize_t>(count);
}

// Only pairs read whole count: the pair that reaches the bytes a read error left
// is taken back, whether the error cut a number or came between its two numbers.
TEST(SpectrumReader, AReadErrorKeepsOnlyWholePairs) {
    const struct Case {
        const char* name;
        const char* text;
        std::size_t good;  // bytes given before the error
        std::vector<Point> points;
        bool dropped;
    } cases[] = {
        // clang-format off
        {"a frequency cut",             "100 0.5\n1218.5 0.2\n", 12, {{100, 0.5}},   true},
        {"a PSD value cut",             "100 0.5\n200 0.25\n",   13, {{100, 0.5}},   true},
        {"cut right after a PSD value", "100 0.5\n200 0.25\n",   16, {{100, 0.5}},   true},
        {"a frequency without its PSD", "100 0.5\n200 0.25\n",   12, {{100, 0.5}},   true},
        {"cut after a whole pair",      "100 0.5\n200 0.25\n",   17, {{100, 0.5}, {200, 0.25}}, false},
        {"nothing read",                "100 0.5\n",              0,  {},             false},
        {"the first pair cut",          "100 0.5\n",              6,  {},             true},
        // clang-format on
    };
    for (const Case& c : cases) {
        FailingSource source{c.text, c.good, 0};
        std::FILE* stream = fopencookie(&source, "r", {read_then_fail, nullptr, nullptr, nullptr});
        ASSERT_NE(stream, nullptr);
        std::vector<double> frequency(4, 0.0);
        std::vector<double> psd(4, 0.0);
        const PointsRead read = read_points(stream, frequency.data(), psd.data(), {4});
        std::fclose(stream);
        // Wraps the arrays in a TextRead to reuse expect_points, which looks only at the first
        // point_count entries.
        TextRead r;
        r.frequency = frequency;
        r.psd = psd;
        r.point_count = read.point_count;
        expect_points(r, c.name, c.points);
        EXPECT_EQ(read.stop.end, ReadEnd::read_error) << c.name;
        EXPECT_EQ(read.stop.error_number, EIO) << c.name;
        // The offset is the count of bytes read before the failure, which here is exactly good.
        EXPECT_EQ(read.stop.offset, static_cast<std::int64_t>(c.good)) << c.name;
        EXPECT_EQ(read.stop.cut_pair_dropped, c.dropped) << c.name;
        // What was taken back is 0.0 again, as entries never read.
        EXPECT_EQ(frequency[c.points.size()], 0.0) << c.name;
        EXPECT_EQ(psd[c.points.size()], 0.0) << c.name;
    }
}

}  // namespace
}  // namespace psdbands
