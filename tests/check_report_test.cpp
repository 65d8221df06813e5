// What psdbands-check writes for each file: the CSV file's name and rows, and the
// summary line.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "check/check_csv.h"
#include "check/check_summary.h"

namespace psdbands {
namespace {

constexpr double INFINITE = std::numeric_limits<double>::infinity();

TEST(CheckReport, TableNamedAfterItsInput) {
    const struct Case {
        const char* input;
        const char* table;  // "": none
    } cases[] = {
        {"a.in",         "a.check.csv"},
        {"run1.txt",     "run1.check.csv"},
        {"data.d/run1",  "data.d/run1.check.csv"},
        {".profile",     ".profile.check.csv"},
        {"run1.check.csv", "run1.check.check.csv"},
        {"",             ""},
        {"data/",        ""},
        {"..",           ""},
    };
    for (const Case& c : cases) EXPECT_EQ(check_csv_path(c.input), c.table) << c.input;
}

BandCheck band(int number, double centre, std::int32_t points, std::optional<double> measured,
               std::optional<double> reference, std::optional<double> deviation, BandState state) {
    return BandCheck{number, centre, centre / 1.03, centre * 1.03, points, measured, reference,
                     deviation, state};
}

TEST(CheckReport, RowsWithEmptyFieldsWhereNoValueExists) {
    const std::vector<BandCheck> bands = {
        band(1, 10, 4, 0.5, {}, {}, BandState::not_checked),
        band(2, 20, 0, {}, 0.25, {}, BandState::no_data),
        band(3, 40, 7, 0.1, 0.1, 0.0, BandState::within),
        band(4, 80, 1, 0.0, 0.1, -INFINITE, BandState::beyond_abort),
    };
    EXPECT_EQ(check_csv_text(bands),
              "band,centre,lower,upper,points,measured,reference,deviation_db,state\r\n"
              "1,10,9.70873786407767,10.3,4,0.5,,,not_checked\r\n"
              "2,20,19.41747572815534,20.6,0,,0.25,,no_data\r\n"
              "3,40,38.83495145631068,41.2,7,0.1,0.1,0,within\r\n"
              "4,80,77.66990291262135,82.4,1,0,0.1,-inf,beyond_abort\r\n");
}

TEST(CheckReport, SummaryLine) {
    // Both rms values over the profile's span, 20 to 2000 Hz.
    const OverallCheck overall = {14.137, 14.3, 0.0994, 3, 20, 2000};
    using S = BandState;
    const struct Case {
        const char* name;
        std::vector<BandCheck> bands;
        OverallCheck overall;
        std::string line;
    } cases[] = {
        {"all within", {band(1, 10, 1, 1, {}, {}, S::not_checked), band(2, 20, 1, 1, 1, 0.2, S::within)},
         overall, "r.txt: 1 band checked, 0 beyond alarm, 0 beyond abort; 14.3 against 14.1 g rms over 20\u20132000 Hz (+0.1 dB)"},
        {"largest by magnitude, lower band on a tie",
         {band(5, 500, 1, 1, 1, 3.5, S::beyond_alarm), band(6, 630, 1, 1, 1, -4.1, S::beyond_alarm),
          band(7, 31.56, 1, 1, 1, 4.1, S::beyond_alarm), band(8, 800, 1, 1, 1, 7.25, S::beyond_abort)},
         overall, "r.txt: 4 bands checked, 3 beyond alarm (largest -4.1 dB at 630 Hz), "
                  "1 beyond abort (largest +7.2 dB at 800 Hz); 14.3 against 14.1 g rms over 20\u20132000 Hz (+0.1 dB)"},
        {"no data and a centre with decimals",
         {band(5, 31.5595, 0, {}, 1, {}, S::no_data), band(6, 1891.4809, 2, 0, 1, -INFINITE, S::beyond_abort)},
         {0.0123456, 0.0, -INFINITE, 2, 20, 2000},
         "r.txt: 2 bands checked, 0 beyond alarm, 1 beyond abort (largest -inf dB at 1891.48 Hz), "
         "1 no data; 0 against 0.0123 g rms over 20\u20132000 Hz (-inf dB)"},
        {"no points in the span", {band(1, 10, 0, {}, 1, {}, S::no_data)}, {1234.5, {}, {}, 0, 20, 2000},
         "r.txt: 1 band checked, 0 beyond alarm, 0 beyond abort, 1 no data; no points against 1234 g rms over 20\u20132000 Hz"},
        // Points there are; an infinite or negative PSD among them leaves no rms.
        {"points without an rms", {band(1, 10, 3, 1, 1, 0.0, S::within)}, {14.137, {}, {}, 3, 20, 2000},
         "r.txt: 1 band checked, 0 beyond alarm, 0 beyond abort; measured rms undefined against 14.1 g rms over "
         "20\u20132000 Hz"},
        {"rms values far from 1", {band(1, 10, 3, 1, 1, 0.0, S::within)}, {1.4e-152, 2e99, 5023.098, 3, 0.5, 50000},
         "r.txt: 1 band checked, 0 beyond alarm, 0 beyond abort; 2.00e+99 against 1.40e-152 g rms over "
         "0.5\u201350000 Hz (+5023.1 dB)"},
        {"rms rounding up a power", {band(1, 10, 3, 1, 1, 0.0, S::within)}, {0.09996, 9.996, 40.0, 3, 20, 20},
         "r.txt: 1 band checked, 0 beyond alarm, 0 beyond abort; 10.0 against 0.100 g rms at 20 Hz "
         "(+40.0 dB)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(summary_line("r.txt", c.bands, c.overall, "g"), c.line) << c.name;
    }
}

}  // namespace
}  // namespace psdbands
