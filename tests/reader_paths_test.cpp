// The reader's two ways through the input, held against each other: pairs taken
// a layout at a time, and number by number. Same points, same stop, same line
// and column, wherever the 64 KiB reads cut the text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "psdbands/run_driver.h"
#include "core/byte_source.h"
#include "core/pair_layouts.h"
#include "core/spectrum_reader.h"
#include "test_support.h"

namespace psdbands {
namespace {

constexpr std::size_t CHUNK = 64 * 1024;  // bytes per read of the input

// Where and why reading stopped, as the messages give it.
struct Outcome {
    ReadEnd end;
    std::int64_t line;
    std::int64_t column;
    unsigned char byte;
    StrayPlace place;
};

struct Read {
    std::vector<double> frequency;
    std::vector<double> psd;
    Outcome outcome;
};

Read read_by(const std::string& bytes, ReadWay way) {
    const test::TextRead text = test::read_text(bytes, 0, way);
    const auto n = static_cast<std::size_t>(text.point_count);
    return {{text.frequency.begin(), text.frequency.begin() + n},
            {text.psd.begin(), text.psd.begin() + n},
            {text.stop.end, text.line, text.column, text.stop.byte, text.stop.place}};
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Both ways read bytes alike; returns what they read.
Read expect_same_by_every_way(const std::string& name, const std::string& bytes) {
    const Read plain = read_by(bytes, ReadWay::number_by_number);
    const Read fast = read_by(bytes, ReadWay::pair_layouts_first);
    EXPECT_EQ(fast.frequency.size(), plain.frequency.size()) << name;
    EXPECT_TRUE(same_bits(fast.frequency, plain.frequency)) << name;
    EXPECT_TRUE(same_bits(fast.psd, plain.psd)) << name;
    EXPECT_EQ(fast.outcome.end, plain.outcome.end) << name;
    EXPECT_EQ(fast.outcome.line, plain.outcome.line) << name;
    EXPECT_EQ(fast.outcome.column, plain.outcome.column) << name;
    EXPECT_EQ(fast.outcome.byte, plain.outcome.byte) << name;
    EXPECT_EQ(fast.outcome.place, plain.outcome.place) << name;
    return fast;
}

// count lines "%12.4f  %.6e", the usual layout (27 bytes with a line feed).
std::string usual_lines(int count, const char* line_end = "\n", int first = 0) {
    std::string text;
    char line[80];
    for (int k = first; k < first + count; ++k) {
        std::snprintf(line, sizeof line, "%12.4f  %.6e%s", 5 + 0.1 * k, 1e-3 * (1 + k % 7), line_end);
        text += line;
    }
    return text;
}

TEST(ReaderPaths, AgreeOnUsualAndUnusualTexts) {
    const std::string many = usual_lines(6000);  // 162,000 bytes: three reads
    const struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        // clang-format off
        {"usual lines",                many},
        {"CR LF line ends",            usual_lines(6000, "\r\n")},
        {"lone CR line ends",          usual_lines(3000, "\r")},
        {"no final line end",          many.substr(0, many.size() - 1)},
        {"tabs and blank lines",       "\t1 2\n\n\n\t\t3 4\v5 6\f" + usual_lines(100) + "\n\n\n\n"},
        {"an odd count of numbers",    many + "  7.5\n"},
        {"a stray byte far down",      many.substr(0, 100000) + "x" + many.substr(100000)},
        {"a comma after a frequency",  usual_lines(4000) + "  100,5\n" + usual_lines(10)},
        // clang-format on
        {"a comma after pairs taken whole", many.substr(0, many.size() - 1) + ",5 1\n"},
        {"a comma after the line end", many + ",5 1\n"},
        // clang-format off
        {"a lone sign between pairs",  usual_lines(4000) + " - " + usual_lines(10)},
        {"numbers that touch",         usual_lines(4000) + "1.5-2.5 1.2.5 3\n" + usual_lines(10)},
        // clang-format on
        {"long and odd numbers", usual_lines(2000) +
                                     "0.000000000000000000001234 1e400\n"
                                     "-1e-400 123456789012345678901234567890 +.5 5.\n"
                                     "1e 2 3E+ 4 5e-0012 6.25e0003\n" +
                                     usual_lines(2000)},
        // clang-format off
        {"a 349-digit number",         usual_lines(1000) + std::string(349, '7') + " 2\n" + usual_lines(1000)},
        {"350 digits: two numbers",    usual_lines(1000) + std::string(350, '7') + "\n" + usual_lines(1000)},
        {"more than PSDBANDS_POINT_LIMIT",       usual_lines(PSDBANDS_POINT_LIMIT + 5)},
        // clang-format on
        {"exactly PSDBANDS_POINT_LIMIT, then x", usual_lines(PSDBANDS_POINT_LIMIT) + "x"},
        {"the last point taken slowly, then usual pairs", usual_lines(PSDBANDS_POINT_LIMIT - 1) +
                                                              "   1000.0  123456789012345678901234567890123456789.5\n" +
                                                              usual_lines(100)},
        // clang-format off
        {"byte-order mark first",      "\xEF\xBB\xBF" + usual_lines(3000)},
        {"a NUL byte in the text",     usual_lines(3000) + std::string(1, '\0') + usual_lines(5)},
        {"a high byte in the text",    usual_lines(3000) + "\xB5" + usual_lines(5)},
        // clang-format on
    };
    for (const Case& c : cases) expect_same_by_every_way(c.name, c.text);
}

TEST(ReaderPaths, AgreeWhereOneByteBreaksARepeatedLayout) {
    // Lines in one layout, one of them with a single byte changed: every byte of
    // that line in turn, to each kind of byte.
    const std::string layouts[] = {
        "      5.1000  1.510000e-03\n",
        "-12.5\t+3.25E+2\r\n",
        " .5 -7.e-\n",
    };
    const char replacements[] = {'7', '0', '.', 'e', 'E', '-', '+', ' ', '\t', '\n', '\r', 'x', '\0'};
    for (const std::string& line : layouts) {
        for (std::size_t at = 0; at < line.size(); ++at) {
            for (const char c : replacements) {
                if (line[at] == c) continue;
                std::string changed = line;
                changed[at] = c;
                std::string before;
                for (int i = 0; i < 40; ++i) before += line;
                const std::string name = "'" + line.substr(0, line.size() - 1) + "', byte " + std::to_string(at) +
                                         " made " + std::to_string(c);
                expect_same_by_every_way(name, before + changed + before);
            }
        }
    }
}

TEST(ReaderPaths, AgreeOnLayoutsThatRepeatOnlyInPart) {
    std::string small_exponents;  // one layout, and exponents the short path cannot take
    std::string changing_widths;  // a new layout on every line
    std::string long_pairs;       // pairs too wide to learn
    std::string both_exponents;   // one layout, an exponent in both numbers, the PSD below 0
    std::string wide_exponents;   // three exponent digits: scales far past the exact powers
    char line[96];
    for (int k = 0; k < 3000; ++k) {
        std::snprintf(line, sizeof line, "%.3e %.6e\n", std::pow(10.0, k % 9 - 4) * (k + 1), -1e-3 * k);
        both_exponents += line;
        std::snprintf(line, sizeof line, "%.3e %.3e\n", std::pow(10.0, k % 400 - 200), 1.5 * k);
        wide_exponents += line;
        std::snprintf(line, sizeof line, "%6.2f %8.2e\n", 0.25 * k, std::pow(10.0, k % 61 - 30));
        small_exponents += line;
        std::snprintf(line, sizeof line, "%g %g\n", 0.1 * k * k, 1.0 / (k + 1));
        changing_widths += line;
        std::snprintf(line, sizeof line, "%20.10f  %18.10e\n", 0.1 * k, 1e-3 * k);
        long_pairs += line;
    }
    const struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        // clang-format off
        {"exponents past the short path",  small_exponents},
        {"an exponent in both numbers",    both_exponents},
        {"three exponent digits",          wide_exponents},
        {"a new layout on every line",     changing_widths},
        {"pairs too wide for a layout",    long_pairs},
        {"three numbers to a line",        "1 2 3\n4 5 6\n" + usual_lines(300) + "7 8 9\n" + usual_lines(300)},
        // clang-format on
        {"layouts in turn",
         changing_widths.substr(0, 2000) + usual_lines(500) + long_pairs.substr(0, 3000) + usual_lines(500, "\r\n")},
        {"a layout that ends the input", usual_lines(5000).substr(0, 5000 * 27 - 1)},
    };
    for (const Case& c : cases) expect_same_by_every_way(c.name, c.text);
}

TEST(ReaderPaths, TheFastWayTakesThePairsThatFitItsRoom) {
    // How many pairs the fast way takes from the start of a read. It stops a
    // pair's reach before the read's end, so a few usual pairs are left.
    std::string changing;
    std::string wide;
    std::string long_numbers;
    char line[96];
    for (int k = 0; k < 100; ++k) {
        std::snprintf(line, sizeof line, "%g %g\n", 0.1 * k * k, 1.0 / (k + 1));
        changing += line;
        std::snprintf(line, sizeof line, "%20.10f  %18.10e\n", 0.1 * k, 1e-3 * k);
        wide += line;
        std::snprintf(line, sizeof line, "%14.4f  %.6e\n", 1e8 + k, 1e-3 * k);
        long_numbers += line;
    }
    const struct Case {
        const char* name;
        std::string text;
        std::int32_t fewest;
        std::int32_t most;
    } cases[] = {
        // clang-format off
        {"usual lines",                   usual_lines(100),                      96, 100},
        {"CR LF line ends",               usual_lines(100, "\r\n"),              96, 100},
        {"a new layout on every line",    changing,                              96, 100},
        // 13 digits: converted the long way, but taken all the same.
        {"numbers longer than a word",    long_numbers,                          96, 100},
        {"pairs wider than the room",     wide,                                   0,   0},
        {"a stray byte after 50 pairs",   usual_lines(50) + "x" + usual_lines(50), 50,  50},
        {"a lone sign after 50 pairs",    usual_lines(50) + "-" + usual_lines(50), 50,  50},
        {"a comma after a frequency",     usual_lines(50) + "7,5" + usual_lines(50), 50, 50},
        // clang-format on
    };
    const auto source = std::make_unique<ByteSource>();
    std::vector<double> frequency(PSDBANDS_POINT_LIMIT);
    std::vector<double> psd(PSDBANDS_POINT_LIMIT);
    for (const Case& c : cases) {
        std::FILE* const stream = test::stream_holding(c.text);
        source->start(stream);
        const std::int32_t taken =
            take_pairs_by_layout(*source, frequency.data(), psd.data(), PSDBANDS_POINT_LIMIT).count;
        EXPECT_GE(taken, c.fewest) << c.name;
        EXPECT_LE(taken, c.most) << c.name;
        std::fclose(stream);
    }
    // It stores no more than its room.
    std::FILE* const stream = test::stream_holding(usual_lines(100));
    source->start(stream);
    EXPECT_EQ(take_pairs_by_layout(*source, frequency.data(), psd.data(), 7).count, 7);
    std::fclose(stream);
}

TEST(ReaderPaths, ReadsNumbersThatCrossTheEndOfARead) {
    // A number of n characters put so that it begins `before` bytes ahead of the
    // end of the first read; every other number is short and usual.
    const std::string long_number = "-" + std::string(340, '3') + "." + std::string(8, '1');
    for (const std::string& number : {std::string("123456.78901"), std::string("9.5e-3"), long_number}) {
        for (std::size_t before : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{31}, std::size_t{32},
                                   std::size_t{96}, number.size() - 1, number.size(), number.size() + 1}) {
            const std::size_t lead = CHUNK - before - 2;  // whole usual lines, then spaces
            std::string text = usual_lines(static_cast<int>(lead / 27));
            text.resize(lead, ' ');
            text += "1 " + number + " 2 3\n";
            const std::string name =
                number.substr(0, 12) + " starting " + std::to_string(before) + " bytes before the end of a read";
            const Read read = expect_same_by_every_way(name, text);
            const std::size_t k = read.frequency.size();
            ASSERT_GE(k, 2u) << name;
            EXPECT_EQ(read.frequency[k - 2], 1.0) << name;
            EXPECT_EQ(read.psd[k - 2], std::strtod(number.c_str(), nullptr)) << name;
            EXPECT_EQ(read.frequency[k - 1], 2.0) << name;
            EXPECT_EQ(read.psd[k - 1], 3.0) << name;
        }
    }
}

TEST(ReaderPaths, ReadsNumbersAtTheVeryEndOfTheInput) {
    // The last number ends where the input ends, at and around a read's end.
    for (std::size_t size : {CHUNK - 1, CHUNK, CHUNK + 1, 2 * CHUNK}) {
        std::string text = usual_lines(static_cast<int>((size - 12) / 27));
        text.resize(size - 12, ' ');
        text += "\n7 1.25e-003";
        ASSERT_EQ(text.size(), size);
        const Read read = expect_same_by_every_way("input of " + std::to_string(size) + " bytes", text);
        ASSERT_FALSE(read.frequency.empty());
        EXPECT_EQ(read.frequency.back(), 7.0);
        EXPECT_EQ(read.psd.back(), 1.25e-3);
        EXPECT_EQ(read.outcome.end, ReadEnd::end_of_input);
    }
}

TEST(ReaderPaths, CountsLinesThroughThePairsTakenFast) {
    // A stray byte after 15,000 usual lines, some of them CR LF: its line and column.
    const std::string text = usual_lines(7000) + usual_lines(8000, "\r\n") + "   7 8 9 #\n";
    const Read read = expect_same_by_every_way("stray after 15,000 lines", text);
    EXPECT_EQ(read.outcome.end, ReadEnd::stray_character);
    EXPECT_EQ(read.outcome.line, 15001);
    EXPECT_EQ(read.outcome.column, 10);
    EXPECT_EQ(read.outcome.byte, '#');
    EXPECT_EQ(read.frequency.size(), 15002u);
}

TEST(ReaderPaths, CountsEveryKindOfLineEndWhereverTheReadsEnd) {
    // A stray 'x' after 2,000 usual lines, with whitespace up to a line end that
    // stands around the end of the first 64 KiB read. LF, CR LF and a lone CR
    // each end one line.
    const struct Case {
        const char* name;
        std::size_t at;    // where the tail starts
        const char* tail;  // line end and stray byte
        std::int64_t line;
        std::int64_t column;
    } cases[] = {
        // clang-format off
        {"LF, last byte of a read",            CHUNK - 1,   "\nx",     2002, 1},
        {"CR LF cut by a read's end",          CHUNK - 1,   "\r\nx",   2002, 1},
        {"CR LF ending a read",                CHUNK - 2,   "\r\nx",   2002, 1},
        {"CR LF opening a read",               CHUNK,       "\r\nx",   2002, 1},
        {"lone CR, last byte of a read",       CHUNK - 1,   "\r x",    2002, 2},
        {"CR, CR LF: two line ends",           CHUNK - 1,   "\r\r\nx", 2003, 1},
        {"LF, CR: two line ends",              CHUNK - 1,   "\n\rx",   2003, 1},
        // clang-format on
        // A number this close to the read's end is read after the bytes before it
        // have left the buffer: the CR is counted on its own.
        {"lone CR before a number near the end", CHUNK - 101, "\r5 6 x", 2002, 5},
    };
    const std::string lines = usual_lines(2000);
    for (const Case& c : cases) {
        std::string text = lines;
        text.resize(c.at, ' ');
        text += c.tail;
        const Read read = expect_same_by_every_way(c.name, text);
        EXPECT_EQ(read.outcome.end, ReadEnd::stray_character) << c.name;
        EXPECT_EQ(read.outcome.line, c.line) << c.name;
        EXPECT_EQ(read.outcome.column, c.column) << c.name;
    }
}

}  // namespace
}  // namespace psdbands
