// docs/bands.md: the published band table is the program's own, row for row.
#include <gtest/gtest.h>

#include <string>

#include "band_table_markdown.h"
#include "test_support.h"

namespace psdbands {
namespace {

using test::read_file;

const std::string bands_doc_path = PSDBANDS_EXAMPLES "/../docs/bands.md";

TEST(BandTableDoc, RowsAsTheReportAndTheTableGiveThem) {
    const std::string doc = test::band_table_markdown();
    const char* const rows[] = {
        "| 1 | 10.00 | 9.7153 | 11.5527 | 0.2499 | wider: about 1/4 octave |\n",
        "| 3 | 14.14 | 13.7375 | 14.6131 | 0.0891 |  |\n",
        // A geometric mean between listed centres: 31.5615 Hz, reported as 31.56.
        "| 16 | 31.56 | 30.6630 | 34.4894 | 0.1697 | wider: about 1/6 octave |\n",
        "| 29 | 100.00 | 97.1532 | 108.6206 | 0.1610 | wider: about 1/6 octave |\n",
        "| 76 | 1891.48 | 1837.6341 | 1946.9055 | 0.0833 |  |\n",
    };
    for (const char* row : rows) EXPECT_NE(doc.find(row), std::string::npos) << row;
    std::size_t table_rows = 0;
    for (std::size_t at = doc.find("\n| "); at != std::string::npos; at = doc.find("\n| ", at + 1)) ++table_rows;
    EXPECT_EQ(table_rows, 1u + 76u);  // the heading row and one per band
    EXPECT_NE(doc.find("from 9.7153 Hz to 1946.9055 Hz"), std::string::npos);
}

TEST(BandTableDoc, PublishedFileIsCurrent) {
    EXPECT_TRUE(read_file(bands_doc_path) == test::band_table_markdown())
        << "docs/bands.md differs from the band table: cmake --build build/gcc --target docs";
}

}  // namespace
}  // namespace psdbands
