// psdbands-envelope's texts: CSV fields that need quoting, bands without P95/50
// and why, and the summary's reasons (the profiles: envelope_profiles_test).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "envelope/envelope_outputs.h"

namespace psdbands {
namespace {

// Fields derive from the band number, e.g. band 1 gives centre 10 and edges 9 and 11, the
// "1,10,9,11" the rows start with; k and p95_50 are set whatever the gap, and the rows show them
// empty when the gap is not none.
BandEnvelope band(int number, double maximum, std::int64_t files, LimitGap gap) {
    BandEnvelope b{};
    b.band = number;
    b.centre = number * 10.0;
    b.lower_edge = number * 9.0;
    b.upper_edge = number * 11.0;
    b.files = files;
    b.minimum = 0.5;
    b.mean = 1.0;
    b.maximum = maximum;
    b.maximum_file = "run1.txt";
    b.limit_gap = gap;
    // One file for not_above_zero gives the "1 file with a band mean..." note; otherwise 0.
    b.not_above_zero_files = gap == LimitGap::not_above_zero ? 1 : 0;
    b.tolerance_factor = 2.0;
    b.p95_50 = 3.0;
    return b;
}

// A name holding a comma or a double quote goes in double quotes, with each inner quote doubled:
// say "hi" becomes "say ""hi""".
TEST(EnvelopeOutputs, CsvRowsAndQuotedFileNames) {
    const struct Case {
        std::string file_name;
        LimitGap gap;
        std::int64_t files;
        const char* row;
    } cases[] = {
        // clang-format off
        {"run1.txt",     LimitGap::none,           3, "1,10,9,11,3,0.5,1,2,run1.txt,2,3,"},
        {"a,b.txt",      LimitGap::none,           3, "1,10,9,11,3,0.5,1,2,\"a,b.txt\",2,3,"},
        {"say \"hi\"",   LimitGap::none,           3, "1,10,9,11,3,0.5,1,2,\"say \"\"hi\"\"\",2,3,"},
        {"run1.txt",     LimitGap::too_few_files,  2,
         // clang-format on
         "1,10,9,11,2,0.5,1,2,run1.txt,,,no P95/50: 2 files with data in this band; it needs 3"},
        {"run1.txt", LimitGap::not_above_zero, 4,
         "1,10,9,11,4,0.5,1,2,run1.txt,,,no P95/50: 1 file with a band mean of zero or below "
         "or not finite; it needs log10"},
    };
    for (const Case& c : cases) {
        BandEnvelope b = band(1, 2.0, c.files, c.gap);
        b.maximum_file = c.file_name;
        const std::string csv = envelope_csv({b});
        // Header and row each end in \r\n, and the note is the last field, empty when the band has
        // its P95/50.
        EXPECT_EQ(csv, "band,centre,lower,upper,files,minimum,mean,maximum,maximum_file,k,"
                       "p95_50,note\r\n" +
                           std::string(c.row) + "\r\n")
            << c.file_name;
    }
}

// The names kept are the first in byte order; the count goes on past them.
TEST(EnvelopeOutputs, LeftOutCaption) {
    const struct Case {
        std::int64_t count;
        std::vector<std::string> names;
        const char* caption;
    } cases[] = {
        // clang-format off
        {1,  {"gone.txt"},             "1 file left out of the envelope: gone.txt."},
        {2,  {"gone.txt", "stops.txt"}, "2 files left out of the envelope: gone.txt, stops.txt."},
        {12, {"a", "b"},               "12 files left out of the envelope: a, b and 10 more."},
        // clang-format on
    };
    // In the third case only two names are shown with a count of 12, so the caption adds 12 − 2 =
    // 10 more.
    for (const Case& c : cases) EXPECT_EQ(left_out_caption(c.count, c.names), c.caption);
}

// The file count is passed apart from the bands, and the summary counts the bands without P95/50
// by reason: in the third case 2 of 3 bands, one for each reason.
TEST(EnvelopeOutputs, SummarySaysWhyBandsHaveNoLimit) {
    const std::vector<std::string> written = {"e.csv", "e.profile.txt"};
    const struct Case {
        std::vector<BandEnvelope> bands;
        std::int64_t files;
        const char* summary;
    } cases[] = {
        {{band(1, 1, 3, LimitGap::none)}, 3, "envelope of 3 files over 1 band: wrote e.csv, e.profile.txt"},
        {{band(1, 1, 2, LimitGap::too_few_files), band(2, 1, 2, LimitGap::too_few_files)},
         2,
         "envelope of 2 files over 2 bands: wrote e.csv, e.profile.txt; no P95/50 in 2 bands "
         "(2 with fewer than 3 files with data)"},
        {{band(1, 1, 2, LimitGap::too_few_files), band(2, 1, 5, LimitGap::not_above_zero),
          band(3, 1, 5, LimitGap::none)},
         5,
         "envelope of 5 files over 3 bands: wrote e.csv, e.profile.txt; no P95/50 in 2 bands "
         "(1 with fewer than 3 files with data, 1 with a band mean of zero or below or not "
         "finite)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(envelope_summary(c.files, c.bands, written), c.summary);
    }
}

}  // namespace
}  // namespace psdbands
