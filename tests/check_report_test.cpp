// What psdbands-check writes for each file: the CSV file's name and rows, and the
// summary line.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "check/check_csv.h"
#include "check/check_summary.h"
#include "check/line_check.h"

namespace psdbands {
namespace {

// Stands for the -inf dB deviations that a measured value of 0 against a positive reference gives;
// both the CSV and the summary write it as "-inf".
constexpr double INFINITE = std::numeric_limits<double>::infinity();

// Only the last extension is dropped before ".check.csv" is added: "run1.check.csv" loses just
// ".csv", a dot in a directory name is left alone, and a name that is all leading dot keeps it
// whole. An empty path, a trailing slash or ".." names no table.
TEST(CheckReport, TableNamedAfterItsInput) {
    const struct Case {
        const char* input;
        const char* table;  // "": none
    } cases[] = {
        // clang-format off
        {"a.in",         "a.check.csv"},
        {"run1.txt",     "run1.check.csv"},
        {"data.d/run1",  "data.d/run1.check.csv"},
        {".profile",     ".profile.check.csv"},
        // clang-format on
        {"run1.check.csv", "run1.check.check.csv"},
        // clang-format off
        {"",             ""},
        {"data/",        ""},
        {"..",           ""},
        // clang-format on
    };
    // The input is streamed with each failure so that the failing case can be told apart.
    for (const Case& c : cases) EXPECT_EQ(check_csv_path(c.input), c.table) << c.input;
}

// Band edges are centre / 1.03 and centre * 1.03; for centre 10 that gives 9.70873786407767 and
// 10.3, as in the first CSV row below.
BandCheck band(int number, double centre, std::int32_t points, std::optional<double> measured,
               std::optional<double> reference, std::optional<double> deviation, BandState state) {
    // Only a not_checked band gets no covered edges and 0 covered points. A no_data band keeps its
    // covered edges even with 0 points.
    const bool covered = state != BandState::not_checked;
    // The covered edges and points are the sixth to eighth fields here, but the CSV writes them as
    // its last three columns.
    return BandCheck{number,
                     centre,
                     centre / 1.03,
                     centre * 1.03,
                     points,
                     covered ? std::optional<double>(centre / 1.03) : std::nullopt,
                     covered ? std::optional<double>(centre * 1.03) : std::nullopt,
                     covered ? points : 0,
                     measured,
                     reference,
                     deviation,
                     state};
}

// A span_width of 1980 is 2000 - 20, the span that the tests' OverallCheck values cover. The line
// tallies' percentages are taken of this width.
FileCheck file_check(std::vector<BandCheck> bands, const OverallCheck& overall) {
    FileCheck checked;
    checked.bands = std::move(bands);
    checked.overall = overall;
    checked.span_width = 1980;
    return checked;
}

// An absent optional becomes an empty field, trailing zeros are dropped and every row ends in
// CRLF. A no_data row with 0 points still fills its covered columns.
TEST(CheckReport, RowsWithEmptyFieldsWhereNoValueExists) {
    const std::vector<BandCheck> bands = {
        band(1, 10, 4, 0.5, {}, {}, BandState::not_checked),
        band(2, 20, 0, {}, 0.25, {}, BandState::no_data),
        band(3, 40, 7, 0.1, 0.1, 0.0, BandState::within),
        band(4, 80, 1, 0.0, 0.1, -INFINITE, BandState::beyond_abort),
    };
    // Band 4's deviation of -INFINITE comes out as "-inf", from a measured value of 0 against 0.1.
    EXPECT_EQ(check_csv_text(bands),
              "band,centre,lower,upper,points,measured,reference,deviation_db,state,covered_lower,covered_upper,"
              "covered_points\r\n"
              "1,10,9.70873786407767,10.3,4,0.5,,,not_checked,,,\r\n"
              "2,20,19.41747572815534,20.6,0,,0.25,,no_data,19.41747572815534,20.6,0\r\n"
              "3,40,38.83495145631068,41.2,7,0.1,0.1,0,within,38.83495145631068,41.2,7\r\n"
              "4,80,77.66990291262135,82.4,1,0,0.1,-inf,beyond_abort,77.66990291262135,82.4,1\r\n");
    LineCheck lines;
    // The deviation is 10 log10(measured / reference): 0.2 / 0.025 = 8 gives 9.03 dB, and 0.05 /
    // 0.025 = 2 gives 3.01 dB.
    lines.beyond = {{12, 1975.5, 0.5, 0.2, 0.0250, 9.0308998699194358, LineState::beyond_abort},
                    {13, 1976, 0.5, 0.05, 0.0250, 3.0102999566398120, LineState::allowed}};
    // Allowed lines are written alongside beyond_abort ones, each with its own state.
    EXPECT_EQ(check_lines_csv_text(lines), "point,frequency,bandwidth,measured,reference,deviation_db,state\r\n"
                                           "12,1975.5,0.5,0.2,0.025,9.030899869919436,beyond_abort\r\n"
                                           "13,1976,0.5,0.05,0.025,3.010299956639812,allowed\r\n");
}

// OverallCheck is read here as reference rms, measured rms, deviation in dB, point count and span:
// 14.137 prints as 14.1 and 0.0994 prints as +0.1.
TEST(CheckReport, SummaryLine) {
    // Both rms values over the profile's span, 20 to 2000 Hz.
    const OverallCheck overall = {14.137, 14.3, 0.0994, 3, 20, 2000};
    using S = BandState;
    // "bands checked" leaves out not_checked bands. The no data clause appears only when some band
    // has that state.
    const struct Case {
        const char* name;
        std::vector<BandCheck> bands;
        OverallCheck overall;
        // The largest-by-magnitude case ties at 4.1 dB between band 6 (630 Hz) and band 7 (31.56
        // Hz), and band 6 wins. So the tie goes to the lower band number, not the lower frequency.
        // 7.25 prints as +7.2.
        std::string line;
    } cases[] = {
        {"all within",
         {band(1, 10, 1, 1, {}, {}, S::not_checked), band(2, 20, 1, 1, 1, 0.2, S::within)},
         overall,
         "r.txt: 1 band checked, 0 beyond alarm, 0 beyond abort; 14.3 against 14.1 g rms over 20\u20132000 Hz (+0.1 "
         "dB)"},
        {"largest by magnitude, lower band on a tie",
         {band(5, 500, 1, 1, 1, 3.5, S::beyond_alarm), band(6, 630, 1, 1, 1, -4.1, S::beyond_alarm),
          band(7, 31.56, 1, 1, 1, 4.1, S::beyond_alarm), band(8, 800, 1, 1, 1, 7.25, S::beyond_abort)},
         overall,
         "r.txt: 4 bands checked, 3 beyond alarm (largest -4.1 dB at 630 Hz), "
         "1 beyond abort (largest +7.2 dB at 800 Hz); 14.3 against 14.1 g rms over 20\u20132000 Hz (+0.1 dB)"},
        {"no data and a centre with decimals",
         {band(5, 31.5595, 0, {}, 1, {}, S::no_data), band(6, 1891.4809, 2, 0, 1, -INFINITE, S::beyond_abort)},
         {0.0123456, 0.0, -INFINITE, 2, 20, 2000},
         "r.txt: 2 bands checked, 0 beyond alarm, 1 beyond abort (largest -inf dB at 1891.48 Hz), "
         "1 no data; 0 against 0.0123 g rms over 20\u20132000 Hz (-inf dB)"},
        {"no points in the span",
         {band(1, 10, 0, {}, 1, {}, S::no_data)},
         {1234.5, {}, {}, 0, 20, 2000},
         "r.txt: 1 band checked, 0 beyond alarm, 0 beyond abort, 1 no data; no points against 1234 g rms over "
         "20\u20132000 Hz"},
        // Points there are; an infinite or negative PSD among them leaves no rms.
        {"points without an rms",
         {band(1, 10, 3, 1, 1, 0.0, S::within)},
         {14.137, {}, {}, 3, 20, 2000},
         "r.txt: 1 band checked, 0 beyond alarm, 0 beyond abort; measured rms undefined against 14.1 g rms over "
         "20\u20132000 Hz"},
        {"rms values far from 1",
         {band(1, 10, 3, 1, 1, 0.0, S::within)},
         {1.4e-152, 2e99, 5023.098, 3, 0.5, 50000},
         "r.txt: 1 band checked, 0 beyond alarm, 0 beyond abort; 2.00e+99 against 1.40e-152 g rms over "
         "0.5\u201350000 Hz (+5023.1 dB)"},
        {"rms rounding up a power",
         {band(1, 10, 3, 1, 1, 0.0, S::within)},
         {0.09996, 9.996, 40.0, 3, 20, 20},
         "r.txt: 1 band checked, 0 beyond alarm, 0 beyond abort; 10.0 against 0.100 g rms at 20 Hz "
         "(+40.0 dB)"},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        // file_check leaves the line results unset, and summary_line then puts "no lines in the
        // span; " right after the bands' clause. The expected lines leave that clause out, so it
        // is spliced in after the first "; ".
        line.insert(line.find("; ") + 2, "no lines in the span; ");
        EXPECT_EQ(summary_line("r.txt", file_check(c.bands, c.overall), "g"), line) << c.name;
    }
}

}  // namespace
}  // namespace psdbands

namespace psdbands {
namespace {

// The clauses on the lines, the rms tolerance, what was not judged and the bands
// that the lines judge.
TEST(CheckReport, SummaryOfLinesAndVerdict) {
    const BandCheck within = band(30, 125, 10, 1, 1, 0.0, BandState::within);
    const OverallCheck overall = {14.137, 14.3, 0.0994, 3, 20, 2000};  // over 20 to 2000 Hz
    const struct Case {
        const char* name;
        // Each LineTally is a count and a width in Hz, and the width is shown as a share of
        // span_width. For example, 0.1 / 1980 gives 0.0051 % and 19.8 / 1980 gives 1.0 %.
        LineTally beyond_alarm, beyond_abort, allowed;
        RmsVerdict verdict;
        // Up to three parts are listed, then "and N more parts" with the total width: 1 + 1 + 1 +
        // 2.5 + 1 = 6.5 Hz. 1946.9 is shown as 1947.
        std::vector<Interval> not_judged;
        std::string expected;  // the clauses after the bands'
    } cases[] = {
        {"within everywhere",
         {},
         {},
         {},
         RmsVerdict::not_given,
         {},
         "19800 lines checked, 0 beyond alarm, 0 beyond abort, worst -1.9 dB at 23.5 Hz; "
         "14.3 against 14.1 g rms over 20\u20132000 Hz (+0.1 dB)"},
        {"lines beyond, allowed, rms beyond",
         {2, 0.1},
         {40, 19.8},
         {3, 0.3},
         RmsVerdict::beyond,
         {},
         "19800 lines checked, 2 beyond alarm (0.0051 % of the span), 40 beyond abort (1.0 %), 3 allowed "
         "(0.015 %), worst -1.9 dB at 23.5 Hz; 14.3 against 14.1 g rms over 20\u20132000 Hz (+0.1 dB), beyond \u00b11 "
         "dB"},
        {"not judged, rms within",
         {},
         {},
         {},
         RmsVerdict::within,
         {{20, 20.25}, {1946.9, 2000}},
         "19800 lines checked, 0 beyond alarm, 0 beyond abort, worst -1.9 dB at 23.5 Hz; "
         "14.3 against 14.1 g rms over 20\u20132000 Hz (+0.1 dB), within \u00b11 dB; not judged: 20\u201320.25 Hz, "
         "1947\u20132000 Hz"},
        {"many parts not judged",
         {},
         {},
         {},
         RmsVerdict::not_given,
         {{20, 21}, {30, 31}, {40, 41}, {50, 52.5}, {60, 61}},
         "19800 lines checked, 0 beyond alarm, 0 beyond abort, worst -1.9 dB at 23.5 Hz; "
         "14.3 against 14.1 g rms over 20\u20132000 Hz (+0.1 dB); not judged: 20\u201321 Hz, 30\u201331 Hz, 40\u201341 "
         "Hz and 2 more parts, 6.5 Hz in all"},
    };
    for (const Case& c : cases) {
        FileCheck checked = file_check({within}, overall);
        checked.lines.judged = 19800;
        checked.lines.beyond_alarm = c.beyond_alarm;
        checked.lines.beyond_abort = c.beyond_abort;
        checked.lines.allowed = c.allowed;
        // The worst line's deviation of -1.94 is printed as "-1.9 dB at 23.5 Hz". It is printed
        // even when no line is beyond.
        checked.lines.worst = LineBeyond{7, 23.5, 0.1, 1, 1, -1.94, LineState::within};
        // not_given adds no verdict clause. within or beyond adds "within" or "beyond" followed by
        // the rms_tolerance written as "±1 dB".
        checked.overall.verdict = c.verdict;
        checked.rms_tolerance = DecibelLimits{1, 1};
        checked.not_judged = c.not_judged;
        EXPECT_EQ(summary_line("r.txt", checked, "g"),
                  "r.txt: 1 band checked, 0 beyond alarm, 0 beyond abort; " + c.expected)
            << c.name;
    }

    // Bands narrower than the spacing hold no line; the lines beside them judge them.
    FileCheck coarse = file_check({band(20, 19.953, 0, {}, 1, {}, BandState::no_data),
                                   band(21, 21.135, 0, {}, 1, {}, BandState::no_data),
                                   band(22, 22.387, 1, 1, 1, 0.0, BandState::within)},
                                  overall);
    coarse.lines.judged = 990;
    // At 2 Hz spacing, bands 20 and 21 are narrower than a line step, so they hold no point and
    // are listed as no data.
    coarse.lines.spacing = 2;
    coarse.lines.worst = LineBeyond{1, 20, 2, 1, 1, 0.0, LineState::within};
    const std::string head = "r.txt: 3 bands checked, 0 beyond alarm, 0 beyond abort, 2 no data; 990 lines checked, "
                             "0 beyond alarm, 0 beyond abort, worst +0.0 dB at 20 Hz; 14.3 against 14.1 g rms over "
                             "20\u20132000 Hz (+0.1 dB); ";
    // The width shown is upper minus lower edge, centre * (1.03 - 1 / 1.03). For 19.953 that is
    // 1.18 Hz, and for 21.135 it is 1.25 Hz.
    coarse.bands_judged_by_lines = {20};
    EXPECT_EQ(summary_line("r.txt", coarse, "g"),
              head + "band 20, 1.18 Hz wide, holds no line at 2 Hz spacing: the lines beside it judge it");
    // With two or more bands the clause switches to the plural form and gives each band's width in
    // brackets.
    coarse.bands_judged_by_lines = {20, 21};
    EXPECT_EQ(summary_line("r.txt", coarse, "g"), head + "bands 20 (1.18 Hz wide), 21 (1.25 Hz wide) hold no line at 2 "
                                                         "Hz spacing: the lines beside them judge them");
}

}  // namespace
}  // namespace psdbands
