// Band states against the alarm and abort lines, the bands a profile covers, the
// overall rms values, and which status wins.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "check/band_check.h"
#include "check/check_verdict.h"
#include "core/exit_status.h"

namespace psdbands {
namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double INFINITE = std::numeric_limits<double>::infinity();

const BandTable& built_table() { return twelfth_octave_bands(); }

// Symmetric lines of 3 and 6 dB, and asymmetric ones of +2/-1.5 and +4/-3 dB.
TEST(CheckBands, WhereADeviationLies) {
    const DecibelLimits alarm = {3, 3}, abort = {6, 6};
    const DecibelLimits low_alarm = {2, 1.5}, low_abort = {4, 3};
    const struct Case {
        double deviation_db;
        Beyond symmetric;
        Beyond asymmetric;
    } cases[] = {
        // clang-format off
        {0.0,           Beyond::none,  Beyond::none},
        {1.9,           Beyond::none,  Beyond::none},
        {-1.5,          Beyond::none,  Beyond::none},   // on the lower alarm line: inside it
        {-1.6,          Beyond::none,  Beyond::alarm},
        {2.0,           Beyond::none,  Beyond::none},
        {2.01,          Beyond::none,  Beyond::alarm},
        {3.0,           Beyond::none,  Beyond::alarm},  // on the alarm line: inside it
        {-3.0,          Beyond::none,  Beyond::alarm},  // on the lower abort line: inside it
        {-3.01,         Beyond::alarm, Beyond::abort},
        {3.0000001,     Beyond::alarm, Beyond::alarm},
        {4.5,           Beyond::alarm, Beyond::abort},
        {6.0,           Beyond::alarm, Beyond::abort},  // on the abort line: inside it
        {6.0000001,     Beyond::abort, Beyond::abort},
        {-6.5,          Beyond::abort, Beyond::abort},
        {-INFINITE,     Beyond::abort, Beyond::abort},  // a measured mean of 0
        {INFINITE,      Beyond::abort, Beyond::abort},
        {NOT_A_NUMBER,  Beyond::abort, Beyond::abort},  // a mean that is not a number
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(beyond(c.deviation_db, alarm, abort), c.symmetric) << c.deviation_db;
        EXPECT_EQ(beyond(c.deviation_db, low_alarm, low_abort), c.asymmetric) << c.deviation_db;
    }
}

// Which range judges a frequency, and the tighter lines of the ranges a band overlaps.
TEST(CheckBands, RangesAndTheirLines) {
    const std::vector<ToleranceRange> ranges = {
        {20, 500, {3, 2}, {6, 6}, {0.001, {6, 6}}},
        {500, 2000, {6, 1}, {9, 4}, {0.05, {9, 4}}},
    };
    EXPECT_EQ(range_at(ranges, 10), 0u);
    EXPECT_EQ(range_at(ranges, 20), 0u);
    EXPECT_EQ(range_at(ranges, 499.9), 0u);
    EXPECT_EQ(range_at(ranges, 500), 1u);  // an edge belongs to the range above it
    EXPECT_EQ(range_at(ranges, 2000), 1u);
    const struct Case {
        double lower, upper;
        DecibelLimits alarm, abort;
    } cases[] = {
        {100, 200, {3, 2}, {6, 6}},
        {480, 500, {3, 2}, {6, 6}},  // ends on the edge: the range below alone
        {500, 520, {6, 1}, {9, 4}},
        {480, 520, {3, 1}, {6, 4}},  // across the edge: the tighter on each side
    };
    for (const Case& c : cases) {
        DecibelLimits alarm{}, abort{};
        tightest_lines(ranges, c.lower, c.upper, alarm, abort);
        EXPECT_EQ(alarm.above, c.alarm.above) << c.lower;
        EXPECT_EQ(alarm.below, c.alarm.below) << c.lower;
        EXPECT_EQ(abort.above, c.abort.above) << c.lower;
        EXPECT_EQ(abort.below, c.abort.below) << c.lower;
    }
}

// A flat reference of 1 over 20..1000 Hz; the report holds the bands listed.
TEST(CheckBands, BandsCoveredReportedAndLeftOut) {
    const BandTable& table = built_table();
    const Profile profile{{{20, 1}, {1000, 1}}};
    const Tolerance tolerance{{symmetric_range(20, 1000, 3, 6)}, std::nullopt};
    auto reported_band = [&table](int band, double mean) {
        return ReportedBand{band, table.centre[band], table.lower_edge[band], table.upper_edge[band], mean};
    };
    // b is the first band the profile covers whole (the one above 20 Hz's band),
    // e the last (1000 Hz's band ends above 1000 Hz).
    int b = 1;
    while (table.lower_edge[b] < 20.0) ++b;
    int e = b;
    while (table.upper_edge[e + 1] <= 1000.0) ++e;
    ASSERT_EQ(table.centre[b - 1], 20.0);
    ASSERT_EQ(table.centre[e + 1], 1000.0);
    // The band holding 20 Hz holds 19.5 Hz (outside the span, left out of its
    // mean) and 20 Hz, 20.5 Hz inside it: its covered part's mean is theirs.
    const std::vector<double> frequency = {19.5, 20.0, 20.5};
    const std::vector<double> psd = {100.0, 2.0, 3.0};
    const std::vector<ReportedBand> reported = {
        reported_band(b - 1, 35.0),                  // covered in part: 20..20.6 Hz, +4 dB
        reported_band(b, 1.0),                       // 0 dB
        reported_band(b + 1, std::pow(10.0, 0.4)),   // +4 dB
        reported_band(b + 3, std::pow(10.0, -0.7)),  // -7 dB
        reported_band(b + 4, 0.0),                   // -inf dB
    };
    BandPoints points{};
    for (const ReportedBand& band : reported) points[static_cast<std::size_t>(band.band)] = 3;
    points[static_cast<std::size_t>(b + 5)] = 2;  // points the stop rule left out of the report
    const std::vector<BandCheck> bands =
        check_bands(profile, tolerance, table, reported, points, measured_points(frequency, psd));
    ASSERT_EQ(bands.size(), static_cast<std::size_t>(BAND_COUNT));

    const struct Case {
        int band;
        BandState state;
        double deviation_db;  // NaN: none
        int points;
        int covered_points;
    } cases[] = {
        // clang-format off
        {1,     BandState::not_checked,  NOT_A_NUMBER,           0, 0},
        {b - 1, BandState::beyond_alarm, 10 * std::log10(2.5),   3, 2},
        {b,     BandState::within,       0.0,                    3, 3},
        {b + 1, BandState::beyond_alarm, 4.0,                    3, 3},
        {b + 2, BandState::no_data,      NOT_A_NUMBER,           0, 0},
        {b + 3, BandState::beyond_abort, -7.0,                   3, 3},
        {b + 4, BandState::beyond_abort, -INFINITE,              3, 3},
        {b + 5, BandState::no_data,      NOT_A_NUMBER,           2, 2},
        {e,     BandState::no_data,      NOT_A_NUMBER,           0, 0},
        {e + 1, BandState::no_data,      NOT_A_NUMBER,           0, 0},  // covered in part, no point in it
        {76,    BandState::not_checked,  NOT_A_NUMBER,           0, 0},
        // clang-format on
    };
    for (const Case& c : cases) {
        const BandCheck& band = bands[static_cast<std::size_t>(c.band - 1)];
        EXPECT_EQ(band.band, c.band);
        EXPECT_EQ(band.state, c.state) << c.band;
        EXPECT_EQ(band.points, c.points) << c.band;
        EXPECT_EQ(band.covered_points, c.covered_points) << c.band;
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
    // The parts covered: from the span's first frequency in band b - 1, whole in b,
    // up to its last in band e + 1.
    EXPECT_EQ(*bands[static_cast<std::size_t>(b - 2)].covered_lower, 20.0);
    EXPECT_EQ(*bands[static_cast<std::size_t>(b - 2)].covered_upper, table.upper_edge[b - 1]);
    EXPECT_EQ(*bands[static_cast<std::size_t>(b - 1)].covered_lower, table.lower_edge[b]);
    EXPECT_EQ(*bands[static_cast<std::size_t>(e)].covered_upper, 1000.0);
}

TEST(CheckBands, WhichStatusWins) {
    const int order[] = {255, 64, 1, 4, 3, 2, 5, 0};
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
    const OverallCheck overall = check_overall(profile, std::nullopt, measured_points(frequency, psd));
    EXPECT_DOUBLE_EQ(overall.reference_rms, std::sqrt(980.0));
    ASSERT_TRUE(overall.measured_rms.has_value());
    EXPECT_DOUBLE_EQ(*overall.measured_rms, std::sqrt(980.0));
    ASSERT_TRUE(overall.difference_db.has_value());
    EXPECT_NEAR(*overall.difference_db, 0.0, 1e-12);
    EXPECT_EQ(overall.verdict, RmsVerdict::not_given);

    // The same points in another order give the same rms.
    std::vector<double> reversed_f(frequency.rbegin(), frequency.rend()), reversed_p(psd.rbegin(), psd.rend());
    EXPECT_EQ(*check_overall(profile, std::nullopt, measured_points(reversed_f, reversed_p)).measured_rms,
              *overall.measured_rms);

    for (double& value : psd) value *= 4.0;  // twice the rms: +6.02 dB
    const MeasuredPoints doubled = measured_points(frequency, psd);
    EXPECT_NEAR(*check_overall(profile, std::nullopt, doubled).difference_db, 20 * std::log10(2.0), 1e-12);

    // The rms tolerance: +6.02 dB against each.
    const struct Case {
        DecibelLimits tolerance;
        RmsVerdict verdict;
    } cases[] = {
        // clang-format off
        {{1, 1},     RmsVerdict::beyond},
        {{6.1, 0},   RmsVerdict::within},
        {{6, 10},    RmsVerdict::beyond},
        {{6.03, 0},  RmsVerdict::within},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check_overall(profile, c.tolerance, doubled).verdict, c.verdict) << c.tolerance.above;
    }

    const std::vector<double> outside_f = {5, 2000}, outside_p = {1, 1};
    const OverallCheck empty = check_overall(profile, DecibelLimits{1, 1}, measured_points(outside_f, outside_p));
    EXPECT_FALSE(empty.measured_rms.has_value());
    EXPECT_FALSE(empty.difference_db.has_value());
    EXPECT_EQ(empty.verdict, RmsVerdict::not_judged);
}

}  // namespace
}  // namespace psdbands
