// The picture model built from small spectra set up here: what is drawn (the line
// and its breaks, one step per band at its edges and mean), axes that cover it with
// labels at 1, 2 and 5 of a decade, the title line, and captions for what is left
// out or why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "picture/plot_picture.h"
#include "plot_fixtures.h"

namespace psdbands {
namespace {

using test::BAND_1;
using test::BAND_29;
using test::BAND_37;
using test::BAND_76;
using test::INF;
using test::Plot;
using test::SMALLEST_SUBNORMAL;

// Band 29 holding -0.598 and 0.6: a mean far below its one drawable point.
const ReportedBand BAND_29_MEAN_1E_3 = {29, 100.0, 97.1532, 108.6206, 1e-3};

std::vector<std::string> label_texts(const PlotAxis& axis) {
    std::vector<std::string> texts;
    for (const AxisLabel& label : axis.labels) {
        texts.push_back(label.exponent.empty() ? label.text : label.text + "^" + label.exponent);
    }
    return texts;
}

// Pixels along an axis of the frame, from its low end.
double pixels_along(const PlotAxis& axis, double log_value, double length) {
    return axis_fraction(axis.range, log_value) * length;
}

TEST(PictureModel, OneStepPerDrawableBandAtItsEdgesAndMean) {
    const ReportedBand band_mean_0 = {29, 100, 97.1532, 108.6206, 0.0};
    const Plot plot = {
        {9.8, 11, 100, 105, 200, 1900}, {2e-3, 2e-3, 0.5, 0.7, 0.25, 4e-4}, {BAND_1, band_mean_0, BAND_37, BAND_76}};
    const PictureModel model = plot.model();
    const std::vector<ReportedBand> drawn = {BAND_1, BAND_37, BAND_76};
    const std::vector<ReportedBand> steps = test::steps(model);
    ASSERT_EQ(steps.size(), drawn.size());
    for (std::size_t b = 0; b < drawn.size(); ++b) {
        EXPECT_EQ(steps[b].band, drawn[b].band);
        EXPECT_EQ(steps[b].lower_edge, drawn[b].lower_edge) << drawn[b].band;
        EXPECT_EQ(steps[b].upper_edge, drawn[b].upper_edge) << drawn[b].band;
        EXPECT_EQ(steps[b].mean, drawn[b].mean) << drawn[b].band;
    }
}

// The line joins drawable points in file order and breaks at each point left out;
// a drawable point with no drawable neighbour is a run of one, shown as a dot.
TEST(PictureModel, LineBreaksWherePointsAreLeftOut) {
    const struct Case {
        std::vector<double> psd;
        std::vector<std::size_t> run_lengths;
    } cases[] = {
        // clang-format off
        {{1, 2, 3},           {3}},
        {{1, 2, 0, 3, 4},     {2, 2}},
        {{1, 0, 3},           {1, 1}},
        {{0, 1, 0},           {1}},
        {{0, 0},              {}},
        {{-1, 2, 3, 0, 5},    {2, 1}},
        {{1, INF, 3},         {1, 1}},
        // clang-format on
    };
    for (const Case& c : cases) {
        const PictureModel model = test::points_with_psd(c.psd).model();
        std::vector<std::size_t> lengths;
        for (const std::vector<DataPoint>& run : test::line_runs(model)) {
            lengths.push_back(run.size());
        }
        EXPECT_EQ(lengths, c.run_lengths) << ::testing::PrintToString(c.psd);
    }
    // Points keep their values and their order: 10 Hz, 20 Hz, then 40 Hz after the break.
    const PictureModel model = test::points_with_psd({1, 2, 0, 3}).model();
    ASSERT_EQ(test::line_runs(model).size(), 2u);
    EXPECT_EQ(test::line_runs(model)[0][1].frequency, 20.0);
    EXPECT_EQ(test::line_runs(model)[0][1].psd, 2.0);
    EXPECT_EQ(test::line_runs(model)[1][0].frequency, 40.0);
}

TEST(PictureModel, AxesCoverTheDataWithLabelsApart) {
    const struct Case {
        const char* name;
        Plot plot;
    } cases[] = {
        // clang-format off
        {"the typical run",          test::typical_plot()},
        {"a narrow range",           {{100, 101, 102}, {0.51, 0.5, 0.52}, {}}},
        {"one point",                {{100}, {1e-3}, {}}},
        // clang-format on
        // The band's lower edge, 9.7153 Hz, lies below every point.
        {"a band edge beyond the points", {{10, 11}, {2e-3, 2e-3}, {BAND_1}}},
        // clang-format off
        {"a band mean below the points",  {{100, 105}, {-0.598, 0.6}, {BAND_29_MEAN_1E_3}}},
        {"a double's whole range",   {{1e-300, 1, 1e300}, {SMALLEST_SUBNORMAL, 1, 1.7e308}, {}}},
        {"no points",                {}},
        // clang-format on
    };
    for (const Case& c : cases) {
        const PictureModel model = c.plot.model();
        const PlotAxis& x = model.frequency_axis;
        const PlotAxis& y = model.psd_axis;
        const auto covers = [](const PlotAxis& axis, double value) {
            const double log_value = std::log10(value);
            return axis.range.log_low <= log_value + 1e-9 && log_value - 1e-9 <= axis.range.log_high;
        };
        for (const std::vector<DataPoint>& run : test::line_runs(model)) {
            for (const DataPoint& p : run) {
                EXPECT_TRUE(covers(x, p.frequency)) << c.name << ": " << p.frequency;
                EXPECT_TRUE(covers(y, p.psd)) << c.name << ": " << p.psd;
            }
        }
        for (const ReportedBand& step : test::steps(model)) {
            EXPECT_TRUE(covers(x, step.lower_edge)) << c.name;
            EXPECT_TRUE(covers(x, step.upper_edge)) << c.name;
            EXPECT_TRUE(covers(y, step.mean)) << c.name;
        }
        // At least two labels on each axis, on it, in order and clear of each other.
        for (const auto& [axis, length, spacing] :
             {std::tuple{&x, FRAME_WIDTH, MIN_X_LABEL_SPACING}, std::tuple{&y, FRAME_HEIGHT, MIN_Y_LABEL_SPACING}}) {
            ASSERT_GE(axis->labels.size(), 2u) << c.name;
            for (std::size_t k = 0; k < axis->labels.size(); ++k) {
                const double at = pixels_along(*axis, axis->labels[k].log_value, length);
                EXPECT_GE(at, -1e-6) << c.name;
                EXPECT_LE(at, length + 1e-6) << c.name;
                if (k == 0) continue;
                const double before = pixels_along(*axis, axis->labels[k - 1].log_value, length);
                EXPECT_GE(at - before, spacing - 1e-6) << c.name << ", label " << k;
            }
        }
    }
}

// Each axis ends at, or just beyond, a labelled value: the highest and lowest
// levels can be read off the axis. A plateau at 0.04 has a label within a factor of
// 1.25 of it.
TEST(PictureModel, AxesEndAtOrJustBeyondALabel) {
    const struct Case {
        const char* name;
        Plot plot;
    } cases[] = {
        // clang-format off
        {"a plateau at 0.04",  {{20, 80, 350, 2000}, {0.01, 0.04, 0.04, 0.01}, {}}},
        {"a test profile",     {{20, 80, 350, 2000}, {0.04, 0.16, 0.16, 0.028}, {}}},
        {"the typical run",    test::typical_plot()},
        {"a narrow range",     {{100, 101, 102}, {0.51, 0.5, 0.52}, {}}},
        {"many decades",       {{1e-3, 1e6}, {1e-12, 3e7}, {}}},
        {"no points",          {}},
        // clang-format on
    };
    for (const Case& c : cases) {
        const PictureModel model = c.plot.model();
        for (const auto& [axis, length, spacing] : {std::tuple{&model.frequency_axis, FRAME_WIDTH, MIN_X_LABEL_SPACING},
                                                    std::tuple{&model.psd_axis, FRAME_HEIGHT, MIN_Y_LABEL_SPACING}}) {
            const double low_gap = pixels_along(*axis, axis->labels.front().log_value, length);
            const double high_gap = length - pixels_along(*axis, axis->labels.back().log_value, length);
            EXPECT_GE(low_gap, -1e-6) << c.name;
            EXPECT_LT(low_gap, spacing) << c.name;
            EXPECT_GE(high_gap, -1e-6) << c.name;
            EXPECT_LT(high_gap, spacing) << c.name;
        }
    }
    const PictureModel plateau = cases[0].plot.model();
    double nearest = INFINITY;
    for (const AxisLabel& label : plateau.psd_axis.labels) {
        nearest = std::min(nearest, std::fabs(label.log_value - std::log10(0.04)));
    }
    EXPECT_LE(nearest, std::log10(1.25) + 1e-12);
    EXPECT_GT(plateau.psd_axis.range.log_high, std::log10(0.04));  // off the frame's edge
}

// Test levels are given at 1, 2 and 5 of each decade, and read there.
TEST(PictureModel, LabelsAtOneTwoAndFive) {
    const struct Case {
        const char* name;
        Plot plot;
        std::vector<std::string> frequency_labels;
        std::vector<std::string> psd_labels;
    } cases[] = {
        {"the shipped example's span",
         {{5, 2000}, {2.44e-4, 0.5015}, {}},
         {"5", "10", "20", "50", "100", "200", "500", "1000", "2000"},
         {"0.0002", "0.0005", "0.001", "0.002", "0.005", "0.01", "0.02", "0.05", "0.1", "0.2", "0.5"}},
        // Beyond 10^-4 the PSD labels take a raised exponent; all of them on that axis.
        {"a small PSD",
         {{20, 2000}, {3e-7, 4e-5}, {}},
         {"20", "50", "100", "200", "500", "1000", "2000"},
         {"2×10^−7", "5×10^−7", "10^−6", "2×10^−6", "5×10^−6", "10^−5", "2×10^−5", "5×10^−5"}},
        // The axis ends at 0.02 and 0.2, which 1, 2 and 5 label.
        {"a test profile",
         {{20, 80, 350, 2000}, {0.04, 0.16, 0.16, 0.028}, {}},
         {"20", "50", "100", "200", "500", "1000", "2000"},
         {"0.02", "0.05", "0.1", "0.2"}},
        // Too few at 1, 2 and 5: every whole multiple.
        {"a narrow range", {{100, 101, 102}, {0.51, 0.5, 0.52}, {}}, {"100", "200"}, {"0.4", "0.5", "0.6"}},
        {"no points",
         {},
         {"1", "2", "5", "10", "20", "50", "100", "200", "500", "1000", "2000", "5000", "10000"},
         {"0.0001", "0.0002", "0.0005", "0.001", "0.002", "0.005", "0.01", "0.02", "0.05", "0.1", "0.2", "0.5", "1"}},
        {"a double's whole range",
         {{1e-300, 1e300}, {SMALLEST_SUBNORMAL, 1.7e308}, {}},
         {"10^−300", "10^−250", "10^−200", "10^−150", "10^−100", "10^−50", "10^0", "10^50", "10^100", "10^150",
          "10^200", "10^250", "10^300"},
         {"10^−300", "10^−250", "10^−200", "10^−150", "10^−100", "10^−50", "10^0", "10^50", "10^100", "10^150",
          "10^200", "10^250", "10^300"}},
    };
    for (const Case& c : cases) {
        const PictureModel model = c.plot.model();
        EXPECT_EQ(label_texts(model.frequency_axis), c.frequency_labels) << c.name;
        EXPECT_EQ(label_texts(model.psd_axis), c.psd_labels) << c.name;
    }
}

TEST(PictureModel, TitleGivesTheFileAndSummaryTheNumbers) {
    const struct Case {
        Plot plot;
        const char* summary;
    } cases[] = {
        // clang-format off
        {{},                            "no points"},
        {{{100}, {0.5}, {}},            "1 point: overall 0 EU rms at 100 Hz"},
        {{{10, 20}, {1, 1}, {}},        "2 points: overall 3.16 EU rms over 10\u201320 Hz"},
        {{{20, 10}, {1, 1}, {}},        "2 points: overall 3.16 EU rms over 10\u201320 Hz"},
        {{{10, 20}, {-1, -1}, {}},      "2 points: overall rms undefined over 10\u201320 Hz"},
        {{{INF, INF}, {1, 1}, {}},      "2 points: overall rms undefined"},  // no span to give
        // clang-format on
        // The rms to three significant digits; each end of the span to four, or to
        // every integer digit.
        // clang-format off
        {{{0.5, 1e5}, {1, 1}, {}},      "2 points: overall 316 EU rms over 0.5\u2013100000 Hz"},
        {{{0, 12.345678}, {0, 0}, {}},  "2 points: overall 0 EU rms over 0\u201312.35 Hz"},
        // clang-format on
        // Beside it, what the band spectrum keeps, sqrt(0.6 × 11.4674 + 0.25 ×
        // 11.1491), over the bands' edges rather than the points.
        {test::typical_plot(), "3 points: overall 6.94 EU rms over 100\u2013200 Hz; band means 3.11 EU rms over "
                               "97.15\u2013205.5 Hz"},
        {{{100, 105}, {-1, -1}, {{29, 100, 97.1532, 108.6206, -1}}},
         "2 points: overall rms undefined over 100\u2013105 Hz; band means rms undefined over "
         "97.15\u2013108.6 Hz"},
    };
    for (const Case& c : cases) {
        const PictureModel model = c.plot.model();
        EXPECT_EQ(model.title, "PSD of a.in");
        EXPECT_EQ(model.summary, c.summary);
    }
    Plot named = test::typical_plot();
    named.source_name = "run1.txt";
    EXPECT_EQ(named.model().title, "PSD of run1.txt");
}

TEST(PictureModel, CaptionsSayWhyAndCountWhatIsLeftOut) {
    const std::string psd_line = " with a PSD of zero or below left out of the line: a log axis"
                                 " cannot show them.";
    const std::string other_line = " with a frequency of zero or below, or a value that is not"
                                   " finite, left out of the line.";
    const std::string band_line = " with a mean of zero or below, or not finite, not drawn.";
    const char* const stop = "a.in:4:1: 'x' cannot begin a number; reading stopped there";
    const char* const shortfall = "the stop rule left points out";
    const ReportedBand band_mean_0 = {29, 100, 97.1532, 108.6206, 0.0};
    const ReportedBand band_mean_inf = {37, 200, 194.3064, 205.4555, INF};
    const struct Case {
        const char* name;
        Plot plot;
        std::vector<std::string> captions;
    } cases[] = {
        // clang-format off
        {"everything drawn",   {{10, 20}, {1, 2}, {BAND_1}},         {}},
        {"a zero",             {{10, 20}, {0, 2}, {}},               {"1 point" + psd_line}},
        // clang-format on
        {"zeros of both signs and a negative",
         {{10, 20, 30, 40}, {0.0, -0.0, -1e-300, 2}, {}},
         {"3 points" + psd_line}},
        // clang-format off
        {"minus infinity",     {{10, 20}, {-INF, 2}, {}},            {"1 point" + psd_line}},
        {"plus infinity",      {{10, 20}, {INF, 2}, {}},             {"1 point" + other_line}},
        {"frequency zero",     {{0, 20}, {1, 2}, {}},                {"1 point" + other_line}},
        {"negative frequency", {{-10, 20}, {1, 2}, {}},              {"1 point" + other_line}},
        // A lone sign in the input makes the point (0, 0): its PSD decides.
        {"the point (0, 0)",   {{0, 20}, {0, 2}, {}},                {"1 point" + psd_line}},
        {"all three kinds",    {{0, 10, 20, 30}, {0, INF, -2, 1}, {band_mean_0, band_mean_inf}},
         // clang-format on
         {"2 points" + psd_line, "1 point" + other_line, "2 bands" + band_line}},
        {"no points", {}, {"a.in holds no points."}},
        // Why the picture holds less than the file: the reading's stop first, then
        // the stop rule's, each as the program says it on standard error.
        {"a stopped read", {{100, 105, 200}, {0.5, 0.7, 0.25}, {BAND_29, BAND_37}, stop}, {stop}},
        {"the stop rule", {{200, 100}, {0.25, 0.5}, {BAND_37}, nullptr, shortfall}, {shortfall}},
        {"both, and a zero", {{100, 90}, {0, 0.5}, {}, stop, shortfall}, {stop, shortfall, "1 point" + psd_line}},
        {"stopped before any point", {{}, {}, {}, stop}, {stop, "Reading stopped before the first point."}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.plot.model().captions, c.captions) << c.name;
    }
}

TEST(PictureModel, NoPointsStillGivesAxes) {
    const PictureModel model = Plot{}.model();
    EXPECT_GE(model.frequency_axis.labels.size(), 2u);
    EXPECT_GE(model.psd_axis.labels.size(), 2u);
    EXPECT_EQ(model.frequency_axis.range.log_low, EMPTY_FREQUENCY_AXIS.log_low);
    EXPECT_EQ(model.psd_axis.range.log_high, EMPTY_PSD_AXIS.log_high);
    EXPECT_TRUE(test::line_runs(model).empty());
    EXPECT_TRUE(test::steps(model).empty());
    EXPECT_EQ(model.captions, std::vector<std::string>{"a.in holds no points."});
}

}  // namespace
}  // namespace psdbands
