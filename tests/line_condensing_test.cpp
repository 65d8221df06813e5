// A line condensed to the picture's columns: the points kept are the line's own in
// its order, at most four a stretch, breaks kept; and on a million points with
// spikes, every column keeps its highest and lowest point, so no peak is lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "picture/line_condensing.h"
#include "picture/picture_model.h"
#include "picture/plot_picture.h"
#include "picture/svg_plot.h"

namespace psdbands {
namespace {

constexpr double INF = INFINITY;

std::vector<std::vector<DataPoint>> condensed(const std::vector<DataPoint>& line, const LogAxis& axis, int columns) {
    return condensed_runs({&line[0].frequency, &line[0].psd, 2, line.size(), std::nullopt}, axis, columns);
}

// Ten columns of a decade each over 1 Hz to 10^10 Hz: column c holds 10^c to 10^(c+1).
constexpr LogAxis DECADES = {0.0, 10.0};

TEST(LineCondensing, KeepsFirstLowestHighestLastOfEachStretch) {
    const struct Case {
        const char* name;
        std::vector<DataPoint> line;
        std::vector<std::vector<DataPoint>> kept;
    } cases[] = {
        {"one point a column: all kept", {{2, 1}, {20, 2}, {200, 3}}, {{{2, 1}, {20, 2}, {200, 3}}}},
        {"a stretch: first, lowest, highest, last in their order",
         {{2, 5}, {3, 9}, {4, 1}, {5, 7}, {6, 4}, {7, 6}},
         {{{2, 5}, {3, 9}, {4, 1}, {7, 6}}}},
        {"the first is the highest: kept once", {{2, 9}, {3, 5}, {4, 1}, {5, 7}}, {{{2, 9}, {4, 1}, {5, 7}}}},
        {"descending frequencies",
         {{500, 1}, {400, 8}, {300, 2}, {40, 3}, {30, 0.5}, {20, 4}},
         {{{500, 1}, {400, 8}, {300, 2}, {40, 3}, {30, 0.5}, {20, 4}}}},
        {"back into a column: a stretch of its own",
         {{2, 1}, {3, 2}, {20, 3}, {4, 4}, {5, 5}},
         {{{2, 1}, {3, 2}, {20, 3}, {4, 4}, {5, 5}}}},
        {"a point left out breaks the line",
         {{2, 1}, {3, 9}, {4, 0}, {5, 2}, {6, INF}, {7, 3}},
         {{{2, 1}, {3, 9}}, {{5, 2}}, {{7, 3}}}},
        {"beyond the axis' ends: the end columns",
         {{0.5, 1}, {0.7, 3}, {0.9, 2}, {5e10, 4}},
         {{{0.5, 1}, {0.7, 3}, {0.9, 2}, {5e10, 4}}}},
        {"nothing drawable", {{0, 1}, {-1, 1}}, {}},
    };
    for (const Case& c : cases) {
        const auto runs = condensed(c.line, DECADES, 10);
        ASSERT_EQ(runs.size(), c.kept.size()) << c.name;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            ASSERT_EQ(runs[r].size(), c.kept[r].size()) << c.name << ", run " << r;
            for (std::size_t k = 0; k < runs[r].size(); ++k) {
                EXPECT_EQ(runs[r][k].frequency, c.kept[r][k].frequency) << c.name;
                EXPECT_EQ(runs[r][k].psd, c.kept[r][k].psd) << c.name;
            }
        }
    }
}

// 1,000,000 points at 0.002 Hz from 5 Hz, a noisy floor with a spike up and a
// notch down every 997 points, drawn as psdbands-plot draws it. Every pixel column
// of the frequency axis (worked out here from the axis the model states) keeps the
// point of its highest and of its lowest value, the points kept are the line's own
// in file order, and the picture stays small.
TEST(LineCondensing, MillionPointsLoseNoPeak) {
    constexpr std::size_t POINTS = 1000000;
    std::vector<double> frequency(POINTS);
    std::vector<double> psd(POINTS);
    std::mt19937_64 random(20261212);
    std::uniform_real_distribution<double> noise(0.5, 1.5);
    for (std::size_t k = 0; k < POINTS; ++k) {
        frequency[k] = 5.0 + 0.002 * static_cast<double>(k);
        psd[k] = 0.04 * noise(random);
        if (k % 997 == 500) psd[k] = 0.04 * (3.0 + static_cast<double>(k % 7));
        if (k % 997 == 100) psd[k] = 0.04 * 0.01 * (1.0 + static_cast<double>(k % 5));
    }
    PlotInput input = {"dense.txt", frequency.data(), psd.data(), static_cast<int>(POINTS), nullptr,
                       0,           nullptr,          nullptr};
    const PictureModel model = build_plot_picture(input);
    const Layer& line = model.layers.at(0);
    ASSERT_EQ(line.kind, LayerKind::narrowband_line);
    ASSERT_EQ(line.polylines.size(), 1u);
    const std::vector<DataPoint>& kept = line.polylines[0];
    constexpr int COLUMNS = static_cast<int>(FRAME_WIDTH);
    EXPECT_LE(kept.size(), 4u * COLUMNS_PER_PIXEL * COLUMNS);
    EXPECT_GT(kept.size(), 2u * COLUMNS);

    // The kept points are the line's own, in file order: each found at its index,
    // which grows.
    std::vector<std::size_t> index_of_kept;
    for (const DataPoint& p : kept) {
        const auto k = static_cast<std::size_t>(std::llround((p.frequency - 5.0) / 0.002));
        ASSERT_LT(k, POINTS);
        ASSERT_EQ(frequency[k], p.frequency);
        ASSERT_EQ(psd[k], p.psd);
        if (!index_of_kept.empty()) {
            ASSERT_GT(k, index_of_kept.back());
        }
        index_of_kept.push_back(k);
    }
    EXPECT_EQ(index_of_kept.front(), 0u);
    EXPECT_EQ(index_of_kept.back(), POINTS - 1);

    // Each pixel column's highest and lowest point, found over the whole line.
    const LogAxis& axis = model.frequency_axis.range;
    const auto column = [&](double f) {
        const int c = static_cast<int>(std::floor(axis_fraction(axis, std::log10(f)) * COLUMNS));
        return std::clamp(c, 0, COLUMNS - 1);
    };
    std::vector<std::int64_t> highest(COLUMNS, -1);
    std::vector<std::int64_t> lowest(COLUMNS, -1);
    for (std::size_t k = 0; k < POINTS; ++k) {
        const int c = column(frequency[k]);
        if (highest[c] < 0 || psd[k] > psd[static_cast<std::size_t>(highest[c])])
            highest[c] = static_cast<std::int64_t>(k);
        if (lowest[c] < 0 || psd[k] < psd[static_cast<std::size_t>(lowest[c])])
            lowest[c] = static_cast<std::int64_t>(k);
    }
    std::size_t spikes_kept = 0;
    for (int c = 0; c < COLUMNS; ++c) {
        if (highest[c] < 0) continue;
        for (std::int64_t wanted : {highest[c], lowest[c]}) {
            EXPECT_TRUE(
                std::binary_search(index_of_kept.begin(), index_of_kept.end(), static_cast<std::size_t>(wanted)))
                << "column " << c << " lost point " << wanted << " (" << psd[static_cast<std::size_t>(wanted)] << ")";
        }
    }
    for (std::size_t k = 500; k < POINTS; k += 997) {
        spikes_kept += std::binary_search(index_of_kept.begin(), index_of_kept.end(), k);
    }
    // A column holds several spikes where the axis is dense; each keeps its highest.
    EXPECT_GT(spikes_kept, std::size_t{COLUMNS / 2});

    const std::string svg = svg_text(model);
    EXPECT_LT(svg.size(), 2u * 1000 * 1000);
}

}  // namespace
}  // namespace psdbands
