// The reader's two ways through the input, held against each other: whole pairs
// a block at a time, and number by number. Same points, same stop, same line and
// column, wherever the 64 KiB reads cut the text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "run/run_driver.h"
#include "spectrum/spectrum.h"
#include "test_support.h"

namespace psdbands {
namespace {

constexpr std::size_t CHUNK = 64 * 1024;  // bytes per read of the input

struct Read {
    std::vector<double> frequency;
    std::vector<double> psd;
    ReadOutcome outcome;
};

Read read_by(const std::string& bytes, ReadPath path) {
    test::reset_run_state();
    std::strcpy(run_settings.input_path, "a.in");
    input_file = test::stream_holding(bytes);
    skip_header_lines();
    read_spectrum_by(path);
    Read read{{spectrum.frequency, spectrum.frequency + spectrum.point_count},
              {spectrum.psd, spectrum.psd + spectrum.point_count},
              read_outcome};
    test::reset_run_state();
    return read;
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Both ways read bytes alike; returns what they read.
Read expect_same_by_both_ways(const std::string& name, const std::string& bytes) {
    const Read fast = read_by(bytes, ReadPath::usual_pairs_first);
    const Read plain = read_by(bytes, ReadPath::number_by_number);
    EXPECT_EQ(fast.frequency.size(), plain.frequency.size()) << name;
    EXPECT_TRUE(same_bits(fast.frequency, plain.frequency)) << name;
    EXPECT_TRUE(same_bits(fast.psd, plain.psd)) << name;
    EXPECT_EQ(fast.outcome.end, plain.outcome.end) << name;
    EXPECT_EQ(fast.outcome.line, plain.outcome.line) << name;
    EXPECT_EQ(fast.outcome.column, plain.outcome.column) << name;
    EXPECT_EQ(fast.outcome.byte, plain.outcome.byte) << name;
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
        {"usual lines",                many},
        {"CR LF line ends",            usual_lines(6000, "\r\n")},
        {"lone CR line ends",          usual_lines(3000, "\r")},
        {"no final line end",          many.substr(0, many.size() - 1)},
        {"tabs and blank lines",       "\t1 2\n\n\n\t\t3 4\v5 6\f" + usual_lines(100) + "\n\n\n\n"},
        {"an odd count of numbers",    many + "  7.5\n"},
        {"a stray byte far down",      many.substr(0, 100000) + "x" + many.substr(100000)},
        {"a comma after a frequency",  usual_lines(4000) + "  100,5\n" + usual_lines(10)},
        {"a lone sign between pairs",  usual_lines(4000) + " - " + usual_lines(10)},
        {"numbers that touch",         usual_lines(4000) + "1.5-2.5 1.2.5 3\n" + usual_lines(10)},
        {"long and odd numbers",       usual_lines(2000) + "0.000000000000000000001234 1e400\n"
                                       "-1e-400 123456789012345678901234567890 +.5 5.\n"
                                       "1e 2 3E+ 4 5e-0012 6.25e0003\n" + usual_lines(2000)},
        {"a 349-digit number",         usual_lines(1000) + std::string(349, '7') + " 2\n" + usual_lines(1000)},
        {"350 digits: two numbers",    usual_lines(1000) + std::string(350, '7') + "\n" + usual_lines(1000)},
        {"more than MAX_POINTS",       usual_lines(MAX_POINTS + 5)},
        {"exactly MAX_POINTS, then x", usual_lines(MAX_POINTS) + "x"},
        {"byte-order mark first",      "\xEF\xBB\xBF" + usual_lines(3000)},
        {"a NUL byte in the text",     usual_lines(3000) + std::string(1, '\0') + usual_lines(5)},
        {"a high byte in the text",    usual_lines(3000) + "\xB5" + usual_lines(5)},
    };
    for (const Case& c : cases) expect_same_by_both_ways(c.name, c.text);
}

TEST(ReaderPaths, ReadsNumbersThatCrossTheEndOfARead) {
    // A number of n characters put so that it begins `before` bytes ahead of the
    // end of the first read; every other number is short and usual.
    const std::string long_number = "-" + std::string(340, '3') + "." + std::string(8, '1');
    for (const std::string& number : {std::string("123456.78901"), std::string("9.5e-3"), long_number}) {
        for (std::size_t before : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{31},
                                   std::size_t{32}, std::size_t{96}, number.size() - 1, number.size(),
                                   number.size() + 1}) {
            const std::size_t lead = CHUNK - before - 2;  // whole usual lines, then spaces
            std::string text = usual_lines(static_cast<int>(lead / 27));
            text.resize(lead, ' ');
            text += "1 " + number + " 2 3\n";
            const std::string name = number.substr(0, 12) + " starting " + std::to_string(before) +
                                     " bytes before the end of a read";
            const Read read = expect_same_by_both_ways(name, text);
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
        const Read read = expect_same_by_both_ways("input of " + std::to_string(size) + " bytes", text);
        ASSERT_FALSE(read.frequency.empty());
        EXPECT_EQ(read.frequency.back(), 7.0);
        EXPECT_EQ(read.psd.back(), 1.25e-3);
        EXPECT_EQ(read.outcome.end, ReadEnd::end_of_input);
    }
}

TEST(ReaderPaths, CountsLinesThroughThePairsTakenFast) {
    // A stray byte after 15,000 usual lines, some of them CR LF: its line and column.
    const std::string text = usual_lines(7000) + usual_lines(8000, "\r\n") + "   7 8 9 #\n";
    const Read read = expect_same_by_both_ways("stray after 15,000 lines", text);
    EXPECT_EQ(read.outcome.end, ReadEnd::stray_character);
    EXPECT_EQ(read.outcome.line, 15001);
    EXPECT_EQ(read.outcome.column, 10);
    EXPECT_EQ(read.outcome.byte, '#');
    EXPECT_EQ(read.frequency.size(), 15002u);
}

}  // namespace
}  // namespace psdbands
