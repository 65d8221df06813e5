// Captions wrapped at spaces into evened-out lines with no lone short fragment,
// and titles shortened in the middle, counted in characters, not bytes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "picture/text_lines.h"

namespace psdbands {
namespace {

std::string joined(const std::vector<std::string_view>& lines) {
    std::string text;
    for (std::string_view line : lines) text += line;
    return text;
}

TEST(TextLines, WrappedEvenlyAtSpaces) {
    const std::string folder = "measurements/2026-12-12/shaker-table-2/channel-07/";
    const struct Case {
        const char* name;
        std::string text;
        std::size_t most;
        std::vector<std::string> lines;
    } cases[] = {
        {"fits", "a.in holds no points.", 108, {"a.in holds no points."}},
        // Filled greedily, the last line would be "',')" alone.
        {"a short last word",
         folder + "z.csv:1:4: ',' cannot begin a number; reading stopped "
                  "there (numbers are separated by whitespace, not ',')",
         108,
         {folder + "z.csv:1:4: ',' cannot begin ",
          "a number; reading stopped there (numbers are separated by whitespace, not ',')"}},
        {"three lines",
         "one two three four five six seven eight nine",
         16,
         {"one two three ", "four five six ", "seven eight nine"}},
        // A word longer than a line is cut where it must be, and no more often.
        // clang-format off
        {"one long word",      "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"a long word first",  "abcdefghijkl mn", 10, {"abcdefgh", "ijkl mn"}},
        // Characters, not bytes: "µ" and "²" are two bytes each.
        {"UTF-8",              "µµµµµ ²²²²²", 10, {"µµµµµ ", "²²²²²"}},
        {"UTF-8 that fits",    "µµµµ ²²²²", 9, {"µµµµ ²²²²"}},
        // clang-format on
    };
    for (const Case& c : cases) {
        const std::vector<std::string_view> lines = wrapped(c.text, c.most);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines) << c.name;
        EXPECT_EQ(joined(lines), c.text) << c.name;
        for (std::string_view line : lines) {
            if (!line.empty() && line.back() == ' ') line.remove_suffix(1);  // a space at the end
            EXPECT_LE(character_count(line), c.most) << c.name << ": " << line;
        }
    }
}

TEST(TextLines, ShortenedInTheMiddle) {
    EXPECT_EQ(shortened("PSD of a.in", 88), "PSD of a.in");
    EXPECT_EQ(shortened("abcdefghij", 5), "ab\u2026ij");
    EXPECT_EQ(shortened("µµµµµµµµµµ", 5), "µµ\u2026µµ");
    EXPECT_EQ(character_count("g\u00b2/Hz"), 5u);
}

}  // namespace
}  // namespace psdbands
