// Band states against the alarm and abort lines, the bands a profile covers, the
// overall rms values, and which status wins.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "check/band_check.h"
#include "cli/exit_status.h"

namespace psdbands {
namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double INFINITE = std::numeric_limits<double>::infinity();

const BandTable& built_table() { return twelfth_octave_bands(); }

TEST(CheckBands, StateOfADeviation) {
    const Tolerance lines;  // 3 dB and 6 dB
    const struct Case {
        double deviation_db;
        BandState state;
    } cases[] = {
        {0.0,           BandState::within},
        {2.99,          BandState::within},
        {3.0,           BandState::within},        // on the alarm line: inside it
        {-3.0,          BandState::within},
        {3.0000001,     BandState::beyond_alarm},
        {-4.0,          BandState::beyond_alarm},
        {6.0,           BandState::beyond_alarm},  // on the abort line: inside it
        {6.0000001,     BandState::beyond_abort},
        {-6.5,          BandState::beyond_abort},
        {-INFINITE,     BandState::beyond_abort},  // a measured mean of 0
        {INFINITE,      BandState::beyond_abort},
        {NOT_A_NUMBER,  BandState::beyond_abort},  // a mean that is not a number
    };
    for (const Case& c : cases) {
        EXPECT_EQ(state_of_deviation(c.deviation_db, lines), c.state) << c.deviation_db;
    }
    EXPECT_EQ(state_of_deviation(1.5, Tolerance{1.0, 2.0}), BandState::beyond_alarm);
}

// A flat reference of 1 over 20..1000 Hz; the report holds the bands listed.
TEST(CheckBands, BandsCoveredReportedAndLeftOut) {
    const BandTable& table = built_table();
    const Profile profile{{{20, 1}, {1000, 1}}};
    auto reported_band = [&table](int band, double mean) {
        return ReportedBand{band, table.centre[band], table.lower_edge[band],
                            table.upper_edge[band], mean};
    };
    // b is the first band the profile covers whole (the one above 20 Hz's band),
    // e the last (1000 Hz's band ends above 1000 Hz).
    int b = 1;
    while (table.lower_edge[b] < 20.0) ++b;
    int e = b;
    while (table.upper_edge[e + 1] <= 1000.0) ++e;
    ASSERT_EQ(table.centre[b - 1], 20.0);
    ASSERT_EQ(table.centre[e + 1], 1000.0);
    const std::vector<ReportedBand> reported = {
        reported_band(b - 1, 1.0),                     // covered in part: not checked
        reported_band(b, 1.0),                         // 0 dB
        reported_band(b + 1, std::pow(10.0, 0.4)),     // +4 dB
        reported_band(b + 3, std::pow(10.0, -0.7)),    // -7 dB
        reported_band(b + 4, 0.0),                     // -inf dB
    };
    BandPoints points{};
    for (const ReportedBand& band : reported) points[static_cast<std::size_t>(band.band)] = 3;
    points[static_cast<std::size_t>(b + 5)] = 2;  // points the stop rule left out of the report
    const std::vector<BandCheck> bands = check_bands(profile, Tolerance{}, table, reported, points);
    ASSERT_EQ(bands.size(), static_cast<std::size_t>(BAND_COUNT));

    const struct Case {
        int band;
        BandState state;
        double deviation_db;  // NaN: none
        int points;
    } cases[] = {
        {1,     BandState::not_checked,  NOT_A_NUMBER, 0},
        {b - 1, BandState::not_checked,  NOT_A_NUMBER, 3},
        {b,     BandState::within,       0.0,          3},
        {b + 1, BandState::beyond_alarm, 4.0,          3},
        {b + 2, BandState::no_data,      NOT_A_NUMBER, 0},
        {b + 3, BandState::beyond_abort, -7.0,         3},
        {b + 4, BandState::beyond_abort, -INFINITE,    3},
        {b + 5, BandState::no_data,      NOT_A_NUMBER, 2},
        {e,     BandState::no_data,      NOT_A_NUMBER, 0},
        {e + 1, BandState::not_checked,  NOT_A_NUMBER, 0},
        {76,    BandState::not_checked,  NOT_A_NUMBER, 0},
    };
    for (const Case& c : cases) {
        const BandCheck& band = bands[static_cast<std::size_t>(c.band - 1)];
        EXPECT_EQ(band.band, c.band);
        EXPECT_EQ(band.state, c.state) << c.band;
        EXPECT_EQ(band.points, c.points) << c.band;
        EXPECT_EQ(band.lower, table.lower_edge[c.band]);
        EXPECT_EQ(band.reference.has_value(), c.state != BandState::not_checked) << c.band;
        if (std::isnan(c.deviation_db)) {
            EXPECT_FALSE(band.deviation_db.has_value()) << c.band;
        } else {
            ASSERT_TRUE(band.deviation_db.has_value()) << c.band;
            if (std::isinf(c.deviation_db)) {
                EXPECT_EQ(*band.deviation_db, c.deviation_db) << c.band;
            } else {
                EXPECT_NEAR(*band.deviation_db, c.deviation_db, 1e-12) << c.band;
            }
        }
    }
    EXPECT_EQ(status_of_bands(bands), EXIT_BEYOND_ABORT);
}

TEST(CheckBands, StatusOfTheBands) {
    auto with = [](std::vector<BandState> states) {
        std::vector<BandCheck> bands;
        for (const BandState state : states) bands.push_back(BandCheck{1, 0, 0, 0, 0, {}, {}, {}, state});
        return status_of_bands(bands);
    };
    using S = BandState;
    EXPECT_EQ(with({}), 0);
    EXPECT_EQ(with({S::not_checked, S::within}), 0);
    EXPECT_EQ(with({S::within, S::beyond_alarm}), 3);
    EXPECT_EQ(with({S::beyond_alarm, S::beyond_abort, S::within}), 4);
    EXPECT_EQ(with({S::beyond_alarm, S::no_data}), 4);
}

TEST(CheckBands, WhichStatusWins) {
    const int order[] = {255, 64, 1, 4, 3, 2, 0};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        for (std::size_t j = i; j < std::size(order); ++j) {
            EXPECT_EQ(worse_status(order[i], order[j]), order[i]) << order[i] << " " << order[j];
            EXPECT_EQ(worse_status(order[j], order[i]), order[i]) << order[j] << " " << order[i];
        }
    }
}

TEST(CheckBands, OverallOverTheProfileSpan) {
    const Profile profile{{{20, 1}, {1000, 1}}};
    std::vector<double> frequency = {10};  // below the span: left out
    std::vector<double> psd = {1e6};
    for (int f = 20; f <= 1000; ++f) {
        frequency.push_back(f);
        psd.push_back(1.0);
    }
    frequency.push_back(1001);
    psd.push_back(1e6);
    const OverallCheck overall = check_overall(profile, frequency, psd);
    EXPECT_DOUBLE_EQ(overall.reference_rms, std::sqrt(980.0));
    ASSERT_TRUE(overall.measured_rms.has_value());
    EXPECT_DOUBLE_EQ(*overall.measured_rms, std::sqrt(980.0));
    ASSERT_TRUE(overall.difference_db.has_value());
    EXPECT_NEAR(*overall.difference_db, 0.0, 1e-12);

    for (double& value : psd) value *= 4.0;  // twice the rms: +6.02 dB
    EXPECT_NEAR(*check_overall(profile, frequency, psd).difference_db, 20 * std::log10(2.0), 1e-12);

    const OverallCheck empty = check_overall(profile, {5, 2000}, {1, 1});
    EXPECT_FALSE(empty.measured_rms.has_value());
    EXPECT_FALSE(empty.difference_db.has_value());
}

}  // namespace
}  // namespace psdbands
