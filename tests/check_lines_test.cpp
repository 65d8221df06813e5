// The line check: each line against the reference at its own frequency, the fast
// estimate against the exact deviation, the frequencies each line judges, the
// allowances, the worst line; and the verdict of a file from bands, lines and rms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "check/check_verdict.h"
#include "check/line_check.h"
#include "profile/reference.h"
#include "core/exit_status.h"

namespace psdbands {
namespace {

constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double NOWHERE = std::numeric_limits<double>::infinity();  // a reach that leaves nothing out

// A reference of 1 at 10 Hz rising at +3 dB/oct (n = 1) to 1000 Hz.
const Profile RISING{{{10, 1}, {1000, 100}}};

Tolerance one_range(const Profile& profile, DecibelLimits alarm, DecibelLimits abort, double share = 0.0) {
    const double first = profile.breakpoints.front().frequency, last = profile.breakpoints.back().frequency;
    return {{{first, last, alarm, abort, {share, abort}}}, std::nullopt};
}

struct Points {
    std::vector<double> frequency, psd;
    MeasuredPoints view() const { return measured_points(frequency, psd); }
};

// Lines at f, each at its reference times 10^(db/10).
Points lines_at(const Profile& profile, const std::vector<double>& f, const std::vector<double>& db) {
    Points points;
    for (std::size_t k = 0; k < f.size(); ++k) {
        points.frequency.push_back(f[k]);
        points.psd.push_back(*reference_level(profile, f[k]) * std::pow(10.0, db[k] / 10));
    }
    return points;
}

// Deviations on and next to each line: the state must be the one the exact
// deviation gives, whether the estimate or the portable logarithms decided it.
TEST(CheckLines, StatesOnAndBesideTheLines) {
    const Tolerance tolerance = one_range(RISING, {2, 1.5}, {4, 3});
    const double ulps[] = {-4, -1, 0, 1, 4};
    const double lines[] = {2, -1.5, 4, -3, 1.99999, -1.49999};
    for (const double line : lines) {
        for (const double f : {10.0, 37.3, 100.0, 999.9}) {
            const double reference = *reference_level(RISING, f);
            double psd = reference * std::pow(10.0, line / 10);
            for (const double step : ulps) {
                const double value = step < 0   ? std::nextafter(psd, 0.0)
                                     : step > 0 ? std::nextafter(psd, HUGE_VAL)
                                                : psd;
                Points points{{f}, {value}};
                const LineCheck check = check_lines(RISING, tolerance, points.view(), NOWHERE);
                const double deviation = 10 * std::log10(value / reference);
                ASSERT_TRUE(check.worst.has_value());
                const double exact = check.worst->deviation_db;
                EXPECT_NEAR(exact, deviation, 1e-12);
                const Beyond where = beyond(exact, tolerance.ranges[0].alarm, tolerance.ranges[0].abort);
                const std::int64_t expected_beyond = where == Beyond::none ? 0 : 1;
                EXPECT_EQ(static_cast<std::int64_t>(check.beyond.size()), expected_beyond) << line << " at " << f;
                if (!check.beyond.empty()) {
                    EXPECT_EQ(check.beyond[0].deviation_db, exact);
                    EXPECT_EQ(check.beyond[0].state,
                              where == Beyond::alarm ? LineState::beyond_alarm : LineState::beyond_abort);
                }
            }
        }
    }
}

// Values no estimate can take: zero, below zero, subnormal, infinite.
TEST(CheckLines, ValuesBeyondTheEstimate) {
    const Tolerance tolerance = one_range(RISING, {3, 3}, {6, 6});
    const struct Case {
        double psd;
        LineState state;
    } cases[] = {
        // clang-format off
        {0.0,                 LineState::beyond_abort},  // -inf dB
        {-1.0,                LineState::beyond_abort},  // NaN dB
        {4.9e-324,            LineState::beyond_abort},
        {HUGE_VAL,            LineState::beyond_abort},
        {NOT_A_NUMBER,        LineState::beyond_abort},
        // clang-format on
    };
    for (const Case& c : cases) {
        Points points{{100}, {c.psd}};
        const LineCheck check = check_lines(RISING, tolerance, points.view(), NOWHERE);
        ASSERT_EQ(check.beyond.size(), 1u) << c.psd;
        EXPECT_EQ(check.beyond[0].state, c.state) << c.psd;
    }
}

// A step in the profile: a line at the step's frequency is judged by the level
// after it, a line just below by the level before.
TEST(CheckLines, AStepInTheProfile) {
    const Profile step{{{10, 1}, {100, 1}, {100, 4}, {1000, 4}}};
    const Tolerance tolerance = one_range(step, {3, 3}, {6, 6});
    const struct Case {
        double f, psd;
        std::size_t beyond;
    } cases[] = {
        {99.9, 1, 0}, {99.9, 4, 1}, {100, 4, 0}, {100, 1, 1}, {100.1, 4, 0},
    };
    for (const Case& c : cases) {
        Points points{{c.f}, {c.psd}};
        EXPECT_EQ(check_lines(step, tolerance, points.view(), NOWHERE).beyond.size(), c.beyond) << c.f << " " << c.psd;
    }
}

// Which frequencies each line judges: midpoints between neighbours, half a spacing
// into a gap, the span's ends when they lie within a spacing.
TEST(CheckLines, FrequenciesEachLineJudges) {
    const Tolerance tolerance = one_range(RISING, {3, 3}, {6, 6});
    const struct Case {
        const char* name;
        std::vector<double> f;
        double reach;
        std::vector<Interval> covered;
    } cases[] = {
        {"from the first frequency to the last", {10, 11, 12, 999, 1000}, NOWHERE, {{10, 12.5}, {998.5, 1000}}},
        // clang-format off
        {"ends within a spacing",                {10.5, 11.5, 12.5, 999.5}, NOWHERE, {{10, 13}, {999, 1000}}},
        {"ends further off",                     {12, 13, 14}, NOWHERE, {{11.5, 14.5}}},
        {"a missing line is a gap",              {10, 11, 12, 14, 15}, NOWHERE, {{10, 12.5}, {13.5, 15.5}}},
        {"a line and a half apart is no gap",    {10, 11, 12, 13.5, 14.5}, NOWHERE, {{10, 15}}},
        {"points outside the span",              {5, 9.5, 10.5, 11.5, 1000.5}, NOWHERE, {{10, 12}}},
        {"the report's reach",                   {10, 11, 12, 13, 14}, 12.5, {{10, 12.5}}},
        {"one line",                             {100}, NOWHERE, {}},
        // clang-format on
    };
    for (const Case& c : cases) {
        Points points{c.f, std::vector<double>(c.f.size(), 1.0)};
        for (std::size_t k = 0; k < c.f.size(); ++k)
            points.psd[k] = *reference_level(RISING, std::min(std::max(c.f[k], 10.0), 1000.0));
        const LineCheck check = check_lines(RISING, tolerance, points.view(), c.reach);
        ASSERT_EQ(check.covered.size(), c.covered.size()) << c.name;
        for (std::size_t k = 0; k < c.covered.size(); ++k) {
            EXPECT_NEAR(check.covered[k].lower, c.covered[k].lower, 1e-12) << c.name << k;
            EXPECT_NEAR(check.covered[k].upper, c.covered[k].upper, 1e-12) << c.name << k;
        }
    }
}

// The same lines in the file's order or in reverse: the same verdict, each line
// named by its place in the file.
TEST(CheckLines, OrderOfTheFileDoesNotMatter) {
    const Tolerance tolerance = one_range(RISING, {3, 3}, {6, 6});
    Points up = lines_at(RISING, {100, 101, 102, 103, 104}, {0, 4, 0, -7, 0});
    Points down{{up.frequency.rbegin(), up.frequency.rend()}, {up.psd.rbegin(), up.psd.rend()}};
    const LineCheck a = check_lines(RISING, tolerance, up.view(), NOWHERE);
    const LineCheck b = check_lines(RISING, tolerance, down.view(), NOWHERE);
    ASSERT_EQ(a.beyond.size(), 2u);
    ASSERT_EQ(b.beyond.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(a.beyond[k].frequency, b.beyond[k].frequency);
        EXPECT_EQ(a.beyond[k].state, b.beyond[k].state);
        EXPECT_EQ(a.beyond[k].deviation_db, b.beyond[k].deviation_db);
    }
    EXPECT_EQ(a.beyond[0].point, 2);
    EXPECT_EQ(b.beyond[0].point, 4);
    EXPECT_EQ(a.worst->frequency, 103);
    EXPECT_EQ(b.worst->frequency, 103);
}

// The worst line: the greatest magnitude, NaN first, the lower frequency on a tie;
// found among lines the estimate set aside as well as among those beyond.
TEST(CheckLines, WorstLine) {
    const Tolerance tolerance = one_range(RISING, {3, 3}, {6, 6});
    const struct Case {
        const char* name;
        std::vector<double> db;
        double frequency;
    } cases[] = {
        // clang-format off
        {"within, largest below",  {0.5, -2.5, 1.0, 2.0, 0.1}, 101},
        {"a tie",                  {0.5, 2.0, -2.0, 0.0, 0.1}, 101},
        {"beyond",                 {0.5, 2.0, -7.0, 0.0, 0.1}, 102},
        // clang-format on
    };
    for (const Case& c : cases) {
        const Points points = lines_at(RISING, {100, 101, 102, 103, 104}, c.db);
        const LineCheck check = check_lines(RISING, tolerance, points.view(), NOWHERE);
        ASSERT_TRUE(check.worst.has_value()) << c.name;
        EXPECT_EQ(check.worst->frequency, c.frequency) << c.name;
    }
    Points with_nan = lines_at(RISING, {100, 101, 102}, {9, 0, 0});
    with_nan.psd[2] = -1;
    EXPECT_EQ(check_lines(RISING, tolerance, with_nan.view(), NOWHERE).worst->frequency, 102);
}

// Two ranges, +-3 dB below 500 Hz and +-6 dB above with 5 % allowed within +-9 dB:
// lines 4 dB high, then 7 dB high above 500 Hz, over a stretch used up or not.
TEST(CheckLines, AllowanceUsedUpOrNot) {
    const Profile flat{{{100, 1}, {1100, 1}}};
    const Tolerance tolerance = {
        {{100, 500, {3, 3}, {6, 6}, {0.0, {6, 6}}}, {500, 1100, {6, 6}, {9, 9}, {0.05, {9, 9}}}}, std::nullopt};
    const struct Case {
        const char* name;
        double from, to;  // Hz, lines 1 Hz apart
        double db;
        std::int64_t allowed, beyond_alarm, beyond_abort;
    } cases[] = {
        // clang-format off
        {"7 dB over 20 Hz of 600: allowed",     700, 719, 7.0,  20, 0, 0},
        {"7 dB over 31 Hz of 600: used up",     700, 730, 7.0,  0, 31, 0},
        {"10 dB: beyond the bound and abort",   700, 702, 10.0, 0, 0, 3},
        {"4 dB below 500 Hz: no allowance",     200, 201, 4.0,  0, 2, 0},
        {"4 dB above 500 Hz: within",           700, 701, 4.0,  0, 0, 0},
        // clang-format on
    };
    for (const Case& c : cases) {
        Points points;
        for (double f = 100; f <= 1100; f += 1) {
            points.frequency.push_back(f);
            points.psd.push_back(f >= c.from && f <= c.to ? std::pow(10.0, c.db / 10) : 1.0);
        }
        const LineCheck check = check_lines(flat, tolerance, points.view(), NOWHERE);
        EXPECT_EQ(check.allowed.count, c.allowed) << c.name;
        EXPECT_EQ(check.beyond_alarm.count, c.beyond_alarm) << c.name;
        EXPECT_EQ(check.beyond_abort.count, c.beyond_abort) << c.name;
        EXPECT_NEAR(check.allowed.bandwidth + check.beyond_alarm.bandwidth + check.beyond_abort.bandwidth,
                    c.to - c.from + 1 - (c.db == 4.0 && c.from > 500 ? 2 : 0), 1e-9)
            << c.name;
    }
}

// The file's status from its bands, lines, rms and what nothing judged.
// The chance that a line of a spectrum on the reference lies beyond the alarm
// lines, against SciPy's chi2.sf(nu 10^(above/10), nu) + chi2.cdf(nu 10^(-below/10),
// nu); and the default allowance sized from it, a stated one left alone.
TEST(CheckLines, ScatterOfTheDegreesOfFreedom) {
    const struct Case {
        double dof, above, below, chance;
    } cases[] = {
        {10, 3, 3, 0.1393204667424586},        {30, 3, 3, 0.011421165046537427},   {120, 3, 3, 9.9607628627526118e-07},
        {58.84, 3, 3, 0.00049884040008374843}, {7.5, 2, 1.5, 0.45341754694580255}, {1000, 1, 1, 4.2365503578332332e-07},
        {2, 6, 6, 0.24079000775167397},
    };
    for (const Case& c : cases) {
        ToleranceRange range = symmetric_range(20, 2000, 3, 6);
        range.alarm = {c.above, c.below};
        EXPECT_NEAR(chance_beyond_alarm(range, c.dof), c.chance, 1e-9 * c.chance) << c.dof;
    }
    Tolerance tolerance;
    tolerance.ranges = {symmetric_range(20, 500, 3, 6), symmetric_range(500, 2000, 3, 6)};
    tolerance.ranges[1].allowance = {0.0, {6, 6}, true};
    const Tolerance at_10 = tolerance_for_scatter(tolerance, 10);
    EXPECT_DOUBLE_EQ(at_10.ranges[0].allowance.share, 0.278641);
    EXPECT_EQ(at_10.ranges[1].allowance.share, 0.0);
    EXPECT_EQ(tolerance_for_scatter(tolerance, 120).ranges[0].allowance.share, DEFAULT_LINE_ALLOWANCE);
}

TEST(CheckLines, StatusOfAFile) {
    const auto band = [](BandState state) { return BandCheck{1, 0, 0, 0, 0, 0.0, 1.0, 0, 1.0, 1.0, 0.0, state}; };
    const auto lines = [](std::int64_t alarm, std::int64_t abort, std::int64_t allowed) {
        LineCheck check;
        check.beyond_alarm.count = alarm;
        check.beyond_abort.count = abort;
        check.allowed.count = allowed;
        return check;
    };
    const auto rms = [](RmsVerdict verdict) {
        OverallCheck overall{};
        overall.verdict = verdict;
        return overall;
    };
    using S = BandState;
    using R = RmsVerdict;
    const std::vector<Interval> none, part = {{20, 21}};
    const struct Case {
        const char* name;
        std::vector<BandCheck> bands;
        LineCheck lines;
        OverallCheck overall;
        std::vector<Interval> not_judged;
        bool whole;
        int status;
    } cases[] = {
        // clang-format off
        {"all within",                 {band(S::within)},       lines(0, 0, 0), rms(R::within),     none, true,  0},
        {"lines allowed",              {band(S::within)},       lines(0, 0, 7), rms(R::not_given),  none, true,  0},
        {"no data the lines judged",   {band(S::no_data)},      lines(0, 0, 0), rms(R::not_given),  none, true,  0},
        {"a band beyond alarm",        {band(S::beyond_alarm)}, lines(0, 0, 0), rms(R::not_given),  none, true,  3},
        {"a line beyond alarm",        {band(S::within)},       lines(1, 0, 0), rms(R::not_given),  none, true,  3},
        {"the rms beyond",             {band(S::within)},       lines(0, 0, 0), rms(R::beyond),     none, true,  3},
        {"a line beyond abort",        {band(S::beyond_alarm)}, lines(1, 1, 0), rms(R::beyond),     none, true,  4},
        {"a band beyond abort",        {band(S::beyond_abort)}, lines(0, 0, 0), rms(R::within),     part, false, 4},
        {"a part not judged",          {band(S::within)},       lines(0, 0, 0), rms(R::not_given),  part, true,  5},
        {"an rms not judged",          {band(S::within)},       lines(0, 0, 0), rms(R::not_judged), none, true,  5},
        {"a partial read, not judged", {band(S::within)},       lines(0, 0, 0), rms(R::not_given),  part, false, 2},
        {"alarm over not judged",      {band(S::within)},       lines(2, 0, 0), rms(R::not_given),  part, true,  3},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check_status(c.bands, c.lines, c.overall, c.not_judged, c.whole), c.status) << c.name;
    }
}

// The parts of the span that neither a band with data nor a line judges.
TEST(CheckLines, PartsNotJudged) {
    const auto band = [](double lower, double upper, bool data) {
        return BandCheck{1,
                         0,
                         lower,
                         upper,
                         0,
                         lower,
                         upper,
                         0,
                         data ? std::optional<double>(1.0) : std::nullopt,
                         1.0,
                         std::nullopt,
                         data ? BandState::within : BandState::no_data};
    };
    LineCheck lines;
    lines.covered = {{20, 30}, {40, 50}};
    const std::vector<BandCheck> bands = {band(28, 35, true), band(35, 38, false), band(60, 70, true)};
    const std::vector<Interval> parts = not_judged_parts(20, 100, bands, lines);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].lower, 35);
    EXPECT_EQ(parts[0].upper, 40);
    EXPECT_EQ(parts[1].lower, 50);
    EXPECT_EQ(parts[1].upper, 60);
    EXPECT_EQ(parts[2].lower, 70);
    EXPECT_EQ(parts[2].upper, 100);
    // Rounding at a meeting point is no part.
    lines.covered = {{20, 100 * (1 - 1e-12)}};
    EXPECT_TRUE(not_judged_parts(20, 100, {}, lines).empty());
    EXPECT_EQ(bands_judged_by_lines({band(22, 24, false), band(35, 38, false)},
                                    LineCheck{0, 1, {}, {}, {}, {}, {}, {{20, 30}}}),
              std::vector<int>{1});
}

}  // namespace
}  // namespace psdbands
