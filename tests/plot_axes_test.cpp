// The plot's axes and rms values: where an axis ends, which values it labels, and
// the overall rms of the narrowband and the band spectrum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/overall_rms.h"
#include "picture/plot_axes.h"

namespace psdbands {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double SMALLEST_SUBNORMAL = 4.9406564584124654e-324;

// Labels as the values they name, "m×10^p" written as m * 10^p.
std::vector<double> label_values(const AxisTicks& ticks) {
    std::vector<double> values;
    for (const AxisMark& mark : ticks.labels) {
        values.push_back(mark.mantissa * std::pow(10.0, mark.power));
    }
    return values;
}

// The data's extremes kept clear of the ends by the clearance, then the ends moved
// out to whole multiples of a power of ten: a plateau at the top gets a value above
// it to be read against.
TEST(PlotAxes, ReadableAxisEndsJustBeyondTheData) {
    struct Case {
        double low, high, clearance;
        double axis_low, axis_high;  // as values, not log10
    } cases[] = {
        // clang-format off
        {5,       2000,    FREQUENCY_CLEARANCE, 5,     2000},   // may end on the data
        {0.028,   0.16,    PSD_CLEARANCE,       0.02,  0.2},
        {2.44e-4, 0.5015,  PSD_CLEARANCE,       2e-4,  0.6},    // the shipped example
        {0.002,   0.04,    PSD_CLEARANCE,       1e-3,  0.05},   // on a mark: the next one
        {0.04,    0.04,    PSD_CLEARANCE,       0.03,  0.05},
        {100,     100,     FREQUENCY_CLEARANCE, 90,    200},    // one mark: the next either side
        // clang-format on
    };
    for (const Case& c : cases) {
        const LogAxis axis = readable_axis(std::log10(c.low), std::log10(c.high), c.clearance);
        EXPECT_NEAR(axis.log_low, std::log10(c.axis_low), 1e-12) << c.low << " to " << c.high;
        EXPECT_NEAR(axis.log_high, std::log10(c.axis_high), 1e-12) << c.low << " to " << c.high;
    }
    // Beyond a double's range, in log10 units: 1.7e308 moved out is 2e308.
    const LogAxis huge = readable_axis(std::log10(SMALLEST_SUBNORMAL), std::log10(1.7e308), PSD_CLEARANCE);
    EXPECT_NEAR(huge.log_low, -324 + std::log10(4.0), 1e-12);
    EXPECT_NEAR(huge.log_high, 308 + std::log10(2.0), 1e-12);
}

// Each end that is a whole multiple gets a label, with a strong grid line instead
// of a faint one, unless a label lies closer to it than the labels' spacing.
TEST(PlotAxes, EndsLabelledUnlessALabelIsNear) {
    const auto log_of = [](double value) { return std::log10(value); };
    struct Case {
        const char* name;
        LogAxis axis;
        double length, min_spacing;
        std::vector<double> labels;
    } cases[] = {
        // clang-format off
        {"ends on 1, 2 and 5",      {log_of(0.02), log_of(0.2)}, 460, 20, {0.02, 0.05, 0.1, 0.2}},
        {"every whole multiple",    {log_of(0.03), log_of(0.05)}, 460, 20, {0.03, 0.04, 0.05}},
        // clang-format on
        // 0.5 lies 10 pixels below 0.6: the axis ends just beyond a label.
        {"the shipped example's PSD",
         {log_of(2e-4), log_of(0.6)},
         460,
         20,
         {2e-4, 5e-4, 1e-3, 2e-3, 5e-3, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5}},
        // 3 lies 61 pixels below 5, 3000 only 49 above 2000.
        {"3 Hz to 3000 Hz", {log_of(3), log_of(3000)}, 834, 56, {3, 5, 10, 20, 50, 100, 200, 500, 1000, 2000}},
        {"powers two apart", {log_of(4e-8), log_of(50)}, 200, 26, {4e-8, 1e-6, 1e-4, 1e-2, 1, 50}},
        {"not a whole multiple", {-7.5, 1.7}, 200, 26, {1e-6, 1e-4, 1e-2, 1}},
    };
    for (const Case& c : cases) {
        AxisTicks ticks = plan_axis_ticks(c.axis, c.length, c.min_spacing);
        label_axis_ends(ticks, c.axis, c.length, c.min_spacing);
        const std::vector<double> values = label_values(ticks);
        ASSERT_EQ(values.size(), c.labels.size()) << c.name;
        for (std::size_t k = 0; k < values.size(); ++k) {
            EXPECT_NEAR(std::log10(values[k]), std::log10(c.labels[k]), 1e-9) << c.name;
        }
        for (const AxisMark& mark : ticks.labels) {
            const auto here = [&](double line) { return std::fabs(line - mark_log(mark)) < 1e-9; };
            EXPECT_EQ(std::count_if(ticks.major_grid.begin(), ticks.major_grid.end(), here), 1) << c.name;
            EXPECT_EQ(std::count_if(ticks.minor_grid.begin(), ticks.minor_grid.end(), here), 0) << c.name;
        }
        EXPECT_TRUE(std::is_sorted(ticks.major_grid.begin(), ticks.major_grid.end())) << c.name;
    }
}

TEST(PlotAxes, SnappedOutToWholeMultiplesOfAPowerOfTen) {
    struct Case {
        double low, high;
        double axis_low, axis_high;  // as values, not log10
    } cases[] = {
        // clang-format off
        {5,       2000,       5,      2000},   // already on marks
        {0.52,    0.58,       0.5,    0.6},
        {0.001,   0.1,        0.001,  0.1},    // neither is exact in binary, yet both stay
        {12,      1500,       10,     2000},
        {1.9,     21,         1,      30},
        {300,     400,        300,    400},
        {100,     100,        90,     200},    // one mark: the next either side
        {0.9,     0.9,        0.8,    1},
        {1e-300,  1e300,      1e-300, 1e300},
        // clang-format on
    };
    for (const Case& c : cases) {
        const LogAxis axis = snapped_axis(c.low, c.high);
        EXPECT_NEAR(axis.log_low, std::log10(c.axis_low), 1e-12) << c.low << " to " << c.high;
        EXPECT_NEAR(axis.log_high, std::log10(c.axis_high), 1e-12) << c.low << " to " << c.high;
    }
    // The smallest subnormal has no power of ten that a double holds below it.
    const LogAxis tiny = snapped_axis(SMALLEST_SUBNORMAL, 1.0);
    EXPECT_NEAR(tiny.log_low, -324 + std::log10(4.0), 1e-12);
    EXPECT_EQ(tiny.log_high, 0.0);
}

// Labels at 1, 2 and 5 of every decade where they stay apart, as test levels are
// written; every value where those are too few; powers of ten over many decades.
TEST(PlotAxes, LabelsOneTwoFiveWhereTheyFit) {
    const double log_5 = std::log10(5.0);
    const double log_2000 = std::log10(2000.0);
    struct Case {
        const char* name;
        LogAxis axis;
        double length, min_spacing;
        std::vector<double> labels;
        bool minor;  // faint lines between the labels
    } cases[] = {
        {"5 Hz to 2000 Hz across the frame",
         {log_5, log_2000},
         834,
         56,
         {5, 10, 20, 50, 100, 200, 500, 1000, 2000},
         true},
        {"a PSD over four decades",
         {-4, 0},
         460,
         20,
         {1e-4, 2e-4, 5e-4, 1e-3, 2e-3, 5e-3, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1},
         true},
        // 1, 2, 5 would give only 0.05 and 0.1.
        {"a test profile's PSD",
         {std::log10(0.028) - 0.05, std::log10(0.16) + 0.05},
         460,
         20,
         {0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09, 0.1},
         false},
        {"five decades: 1, 2, 5 would be 16 labels", {-5, 0}, 460, 20, {1e-5, 1e-4, 1e-3, 0.01, 0.1, 1}, true},
        {"15 pixels a decade",
         {-20, 10},
         460,
         20,
         {1e-20, 1e-18, 1e-16, 1e-14, 1e-12, 1e-10, 1e-8, 1e-6, 1e-4, 1e-2, 1, 1e2, 1e4, 1e6, 1e8, 1e10},
         false},
        {"labels on even powers only", {-7.5, 1.7}, 200, 26, {1e-6, 1e-4, 1e-2, 1}, false},
    };
    for (const Case& c : cases) {
        const AxisTicks ticks = plan_axis_ticks(c.axis, c.length, c.min_spacing);
        const std::vector<double> values = label_values(ticks);
        ASSERT_EQ(values.size(), c.labels.size()) << c.name;
        for (std::size_t k = 0; k < values.size(); ++k) {
            EXPECT_NEAR(values[k] / c.labels[k], 1.0, 1e-12) << c.name << ", label " << k;
        }
        EXPECT_EQ(!ticks.minor_grid.empty(), c.minor) << c.name;
    }
}

// Steps of many decades, and every line on the axis, ends included.
TEST(PlotAxes, WideAxesAndGridLines) {
    const AxisTicks whole_range = plan_axis_ticks({-323.7, 308.3}, 834, 56);
    ASSERT_FALSE(whole_range.labels.empty());
    EXPECT_EQ(whole_range.labels.front().power, -300);
    EXPECT_EQ(whole_range.labels.back().power, 300);
    EXPECT_EQ(whole_range.labels.size(), 13u);  // every 50th power: 12 steps

    const LogAxis axis = {std::log10(5.0), std::log10(2000.0)};
    const AxisTicks ticks = plan_axis_ticks(axis, 834, 56);
    ASSERT_FALSE(ticks.major_grid.empty());
    EXPECT_NEAR(ticks.major_grid.front(), axis.log_low, 1e-12);  // 5 Hz, the axis' end
    EXPECT_NEAR(ticks.major_grid.back(), axis.log_high, 1e-12);  // 2000 Hz
    EXPECT_EQ(ticks.major_grid.size(), ticks.labels.size());
    // Faint lines at 6 to 9 Hz, then 3, 4 and 6 to 9 times 10 Hz and 100 Hz: none on
    // a label, none beyond 2000 Hz.
    EXPECT_NEAR(ticks.minor_grid.front(), std::log10(6.0), 1e-12);
    EXPECT_EQ(ticks.minor_grid.size(), 4u + 6u * 2u);
    for (double position : ticks.minor_grid) {
        EXPECT_GT(position, axis.log_low);
        EXPECT_LT(position, axis.log_high);
    }
}

TEST(PlotRms, TrapezoidsInAscendingFrequency) {
    struct Case {
        const char* name;
        std::vector<double> frequency, psd;
        double rms;  // NaN: no value
    } cases[] = {
        // clang-format off
        {"no points",              {},           {},           NOT_A_NUMBER},
        {"one point",              {100},        {2},          0.0},
        {"flat",                   {10, 20},     {1, 1},       std::sqrt(10.0)},
        {"a triangle",             {10, 20, 30}, {0, 2, 0},    std::sqrt(20.0)},
        {"the triangle shuffled",  {30, 10, 20}, {0, 0, 2},    std::sqrt(20.0)},
        // Equal frequencies keep file order: 1 then 5 at 10 Hz, so 5 meets 20 Hz.
        {"a repeated frequency",   {10, 10, 20}, {1, 5, 1},    std::sqrt(30.0)},
        {"negative area",          {10, 20},     {-1, -1},     NOT_A_NUMBER},
        {"an infinite PSD",        {10, 20},     {INF, 1},     NOT_A_NUMBER},
        {"an infinite frequency",  {10, INF},    {1, 1},       NOT_A_NUMBER},
        {"a not-a-number",         {NOT_A_NUMBER, 20}, {1, 1}, NOT_A_NUMBER},
        // clang-format on
    };
    for (const Case& c : cases) {
        const std::optional<double> rms =
            overall_rms(c.frequency.data(), c.psd.data(), static_cast<int>(c.frequency.size()));
        if (std::isnan(c.rms)) {
            EXPECT_FALSE(rms.has_value()) << c.name;
        } else {
            ASSERT_TRUE(rms.has_value()) << c.name;
            EXPECT_DOUBLE_EQ(*rms, c.rms) << c.name;
        }
    }
}

// The band spectrum keeps mean times width of each band.
TEST(PlotRms, BandSpectrumSumsMeanTimesWidth) {
    const ReportedBand band_29 = {29, 100.0, 97.1532, 108.6206, 0.6};
    const ReportedBand band_37 = {37, 200.0, 194.3064, 205.4555, 0.25};
    const ReportedBand negative = {37, 200.0, 194.3064, 205.4555, -1.0};
    const ReportedBand infinite = {37, 200.0, 194.3064, 205.4555, INF};
    struct Case {
        const char* name;
        std::vector<ReportedBand> bands;
        double rms;  // NaN: no value
    } cases[] = {
        // clang-format off
        {"no bands",          {},                  NOT_A_NUMBER},
        {"one band",          {band_29},           std::sqrt(0.6 * (108.6206 - 97.1532))},
        {"two bands",         {band_29, band_37},
         // clang-format on
         std::sqrt(0.6 * (108.6206 - 97.1532) + 0.25 * (205.4555 - 194.3064))},
        // clang-format off
        {"a negative sum",    {band_29, negative}, NOT_A_NUMBER},
        {"an infinite mean",  {band_29, infinite}, NOT_A_NUMBER},
        // clang-format on
    };
    for (const Case& c : cases) {
        const std::optional<double> rms = band_spectrum_rms(c.bands.data(), static_cast<int>(c.bands.size()));
        if (std::isnan(c.rms)) {
            EXPECT_FALSE(rms.has_value()) << c.name;
        } else {
            ASSERT_TRUE(rms.has_value()) << c.name;
            EXPECT_DOUBLE_EQ(*rms, c.rms) << c.name;
        }
    }
}

}  // namespace
}  // namespace psdbands
