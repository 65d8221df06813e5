// Band averaging: which band every point is counted in, the running sums in file
// order, and which bands reach the report with which mean; and psdbands' steps
// that run them over its records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/report_selection.h"
#include "core/band_table.h"
#include "core/band_report.h"
#include "psdbands/run_driver.h"
#include "plain_band_pass.h"
#include "test_support.h"

namespace psdbands {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct Point {
    double frequency;
    double psd;
};

// A band's totals; every band a case does not list holds sum +0.0 and count 0.
struct Total {
    int band;
    double sum;
    std::int32_t count;
};

std::uint64_t bits(double value) {
    std::uint64_t pattern;
    std::memcpy(&pattern, &value, sizeof pattern);
    return pattern;
}

const BandTable& table = twelfth_octave_bands();
double lower(int band) { return table.lower_edge[band]; }
double upper(int band) { return table.upper_edge[band]; }
double just_below(double value) { return std::nextafter(value, 0.0); }

// Points as the reader hands them over: frequencies and PSD values side by side.
struct Points {
    std::vector<double> frequency;
    std::vector<double> psd;
    std::int32_t count() const { return static_cast<std::int32_t>(frequency.size()); }
};

Points split(const std::vector<Point>& points) {
    Points split;
    for (const Point& point : points) {
        split.frequency.push_back(point.frequency);
        split.psd.push_back(point.psd);
    }
    return split;
}

BandTotals totals_of(const Points& points) {
    return accumulate_points(table, points.frequency.data(), points.psd.data(), points.count());
}

// A fresh psdbands run holding points, the band table built and an empty output_file.
void start_run(const std::vector<Point>& points) {
    test::reset_run_state();
    build_band_table();
    output_file = test::stream_holding("");
    for (const Point& point : points) {
        spectrum.frequency[spectrum.point_count] = point.frequency;
        spectrum.psd[spectrum.point_count] = point.psd;
        ++spectrum.point_count;
    }
}

// Every band with a count or a sum other than +0.0, as "band: sum / count", the sum
// exact in %a (so -0.0 shows), every NaN as "nan": its sign and payload vary by platform.
std::string totals_text(const double* sums, const std::int32_t* counts) {
    std::string text;
    for (int band = 1; band <= BAND_COUNT; ++band) {
        if (counts[band] == 0 && bits(sums[band]) == 0) continue;
        char entry[96];
        std::snprintf(entry, sizeof entry, "%d: %a / %d; ", band, std::isnan(sums[band]) ? nan : sums[band],
                      static_cast<int>(counts[band]));
        text += entry;
    }
    return text;
}

std::string expected_totals_text(const std::vector<Total>& totals) {
    double sums[BAND_TABLE_ROOM] = {};
    std::int32_t counts[BAND_TABLE_ROOM] = {};
    for (const Total& total : totals) {
        sums[total.band] = total.sum;
        counts[total.band] = total.count;
    }
    return totals_text(sums, counts);
}

// Report bytes as "centre mean" pairs joined by " | ", each field without the
// spaces that align it.
std::string records_text(const std::string& bytes) {
    EXPECT_EQ(bytes.size() % BAND_RECORD_BYTES, 0u) << "a record is cut short";
    std::string text;
    for (std::size_t at = 0; at + BAND_RECORD_BYTES <= bytes.size(); at += BAND_RECORD_BYTES) {
        const std::string centre = bytes.substr(at + 5, CENTRE_FIELD_WIDTH);
        const std::string mean = bytes.substr(at + 18, MEAN_FIELD_WIDTH);
        if (!text.empty()) text += " | ";
        text += centre.substr(centre.find_first_not_of(' ')) + " " + mean.substr(mean.find_first_not_of(' '));
    }
    return text;
}

TEST(BandAveraging, SumsAndCountsPerBand) {
    struct Case {
        const char* name;
        std::vector<Point> points;
        std::vector<Total> totals;
    };
    const Case cases[] = {
        // clang-format off
        {"no points",               {},                                        {}},
        {"two share band 29",       {{100, 0.5}, {105, 0.7}, {200, 0.25}},     {{29, 1.2, 2}, {37, 0.25, 1}}},
        {"equal frequencies",       {{100, 0.5}, {100, 0.25}},                 {{29, 0.75, 2}}},
        {"negative values",         {{100, -0.5}, {105, 0.25}},                {{29, -0.25, 2}}},
        {"summing to zero",         {{100, 0.5}, {105, -0.5}},                 {{29, 0.0, 2}}},
        // The sum starts at +0.0, and +0.0 + -0.0 is +0.0.
        {"negative zero alone",     {{100, -0.0}},                             {{29, 0.0, 1}}},
        {"one point, exactly",      {{1000, 1.2345678901234567e-5}},           {{65, 1.2345678901234567e-5, 1}}},
        // 2^53 + 1 rounds back to 2^53; summed in any other order the band would hold 1.
        {"file order",              {{100, 0x1p53}, {101, 1}, {102, -0x1p53}}, {{29, 0.0, 3}}},
        {"overflow",                {{100, 1e308}, {105, 1e308}},              {{29, inf, 2}}},
        {"+inf",                    {{100, inf}, {105, 1}},                    {{29, inf, 2}}},
        {"-inf",                    {{100, -inf}},                             {{29, -inf, 1}}},
        {"+inf then -inf: NaN",     {{100, inf}, {105, -inf}, {108, 1}},       {{29, nan, 3}}},
        {"below the table",         {{0, 1}, {5, 1}, {9.7, 1}, {-100, 1}},     {}},
        {"above the table",         {{2000, 1}, {1e300, 1}},                   {}},
        {"not finite",              {{inf, 1}, {-inf, 1}, {nan, 1}},           {}},
        // clang-format on
        // Edges printed to four decimals hide which side these lie on: band 1 starts at
        // 9.715319 and band 76 ends at 1946.905522.
        // clang-format off
        {"9.7153 Hz: below band 1", {{9.7153, 1}},                             {}},
        {"9.7154 Hz: band 1",       {{9.7154, 1}},                             {{1, 1.0, 1}}},
        {"1946.9055 Hz: band 76",   {{1946.9055, 1}},                          {{76, 1.0, 1}}},
        {"1946.9056 Hz: above",     {{1946.9056, 1}},                          {}},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BandTotals totals = totals_of(split(c.points));
        EXPECT_EQ(totals_text(totals.psd_sum, totals.psd_count), expected_totals_text(c.totals));
    }
}

TEST(BandAveraging, AFrequencyOnAnEdgeBelongsToTheBandAbove) {
    // Band b gets the point at its lower edge (which is band b-1's upper edge) with
    // the value b; a point just below it and one on band 76's upper edge land nowhere.
    std::vector<Point> on_lower_edges = {{just_below(lower(1)), 1000}, {upper(BAND_COUNT), 1000}};
    std::vector<Point> below_upper_edges;
    std::vector<Total> one_each;
    for (int band = 1; band <= BAND_COUNT; ++band) {
        on_lower_edges.push_back({lower(band), static_cast<double>(band)});
        below_upper_edges.push_back({just_below(upper(band)), static_cast<double>(band)});
        one_each.push_back({band, static_cast<double>(band), 1});
    }
    for (const auto& points : {on_lower_edges, below_upper_edges}) {
        const BandTotals totals = totals_of(split(points));
        EXPECT_EQ(totals_text(totals.psd_sum, totals.psd_count), expected_totals_text(one_each));
    }
}

// psdbands' step: the totals of its records are those of the points, whatever
// they held before.
TEST(BandAveraging, TheStepClearsTotalsLeftFromBefore) {
    start_run({{100, 0.5}});
    for (int band = 1; band <= BAND_COUNT; ++band) {
        band_totals.psd_sum[band] = 7;
        band_totals.psd_count[band] = 7;
    }
    accumulate_bands();
    EXPECT_EQ(totals_text(band_totals.psd_sum, band_totals.psd_count), expected_totals_text({{29, 0.5, 1}}));
    test::reset_run_state();
}

// A full spectrum whose frequencies fall on, beside and between the edges and
// outside the table, in no order, and whose PSD values include signed zeros,
// subnormals and huge values and infinities rare enough that some bands end
// finite, some infinite and some NaN.
std::vector<Point> random_spectrum(std::uint64_t seed) {
    std::uint64_t state = seed;
    auto next = [&state](std::uint64_t below) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return (state >> 33) % below;
    };
    const double plain_psd[] = {0.0, -0.0, 1e-320, -1e-320, 0.1, -0.3, 7.0, 1e300};
    const double extreme_psd[] = {1e308, -1e308, inf, -inf};
    std::vector<Point> points;
    for (int point = 0; point < PSDBANDS_POINT_LIMIT; ++point) {
        const int band = 1 + static_cast<int>(next(BAND_COUNT));
        double frequency = 0;
        switch (next(7)) {
        case 0: frequency = lower(band); break;
        case 1: frequency = just_below(upper(band)); break;
        case 2: frequency = upper(band); break;
        case 3: frequency = next(2) == 0 ? nan : -inf; break;
        case 4: frequency = next(2) == 0 ? inf : -0.0; break;
        default: frequency = static_cast<double>(next(2500000)) / 1000; break;
        }
        const double psd = next(200) == 0 ? extreme_psd[next(4)] : plain_psd[next(8)];
        points.push_back({frequency, psd});
    }
    return points;
}

// From 0 Hz to past the table in 0.1 Hz steps, every edge and the double below it
// among them, each with a PSD value that rounds differently summed in another order.
std::vector<Point> ascending_spectrum() {
    std::vector<Point> points;
    int band = 1;
    for (int step = 0; step <= 21000; ++step) {
        const double frequency = 0.1 * step;
        for (; band <= BAND_COUNT && lower(band) <= frequency; ++band) {
            points.push_back({just_below(lower(band)), 1.0 / band});
            points.push_back({lower(band), 0x1p53});
        }
        points.push_back({frequency, 1.0 / (step + 3)});
    }
    points.resize(PSDBANDS_POINT_LIMIT);
    return points;
}

TEST(BandAveraging, MatchesThePlainEveryBandPassBitForBit) {
    std::vector<Point> descending = ascending_spectrum();
    std::reverse(descending.begin(), descending.end());
    struct Case {
        const char* name;
        std::vector<Point> points;
    } cases[] = {
        {"random, first seed", random_spectrum(0x9e3779b97f4a7c15u)},
        {"random, second seed", random_spectrum(12345)},
        // clang-format off
        {"random, third seed",  random_spectrum(777)},
        {"ascending",           ascending_spectrum()},
        {"descending",          descending},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Points points = split(c.points);
        const BandTotals totals = totals_of(points);
        double sums[BAND_TABLE_ROOM] = {};
        std::int32_t counts[BAND_TABLE_ROOM] = {};
        test::plain_accumulate(table, points.frequency.data(), points.psd.data(), points.count(), sums, counts);
        for (int band = 1; band <= BAND_COUNT; ++band) {
            EXPECT_EQ(bits(totals.psd_sum[band]), bits(sums[band])) << "band " << band;
            EXPECT_EQ(totals.psd_count[band], counts[band]) << "band " << band;
        }
    }
}

TEST(BandAveraging, ReportsBandsWithPointsUpToTheLastPointsBand) {
    struct Case {
        const char* name;
        std::vector<Point> points;
        const char* records;  // "centre mean" per record, in file order
    };
    const Case cases[] = {
        // clang-format off
        {"empty spectrum",          {},                                             ""},
        {"ascending",               {{100, 0.5}, {105, 0.7}, {200, 0.25}},          "100.00 6.0000e-001 | 200.00 2.5000e-001"},
        {"descending",              {{200, 0.25}, {105, 0.7}, {100, 0.5}},          "100.00 6.0000e-001"},
        // Band 37 holds 200 Hz but lies above band 29, which holds the last point.
        {"shuffled",                {{105, 0.7}, {200, 0.25}, {50, 1}, {100, 0.5}}, "50.00 1.0000e+000 | 100.00 6.0000e-001"},
        {"last at 0 Hz",            {{100, 0.5}, {200, 0.25}, {0, 1}},              ""},
        {"last at 9.7 Hz",          {{100, 0.5}, {9.7, 1}},                         ""},
        {"last just below band 1",  {{100, 0.5}, {just_below(lower(1)), 1}},        ""},
        // A lower edge equal to the last frequency does not stop the report.
        {"last on band 1 lower",    {{100, 0.5}, {lower(1), 1}},                    "10.00 1.0000e+000"},
        {"last on 28|29 edge",      {{89, 0.125}, {200, 0.25}, {upper(28), 0.5}},   "89.44 1.2500e-001 | 100.00 5.0000e-001"},
        {"last on band 76 lower",   {{1900, 0.5}, {100, 0.25}, {lower(76), 1}},     "100.00 2.5000e-001 | 1891.48 7.5000e-001"},
        {"last on band 76 upper",   {{1900, 0.5}, {100, 0.25}, {upper(76), 1}},     "100.00 2.5000e-001 | 1891.48 5.0000e-001"},
        {"last above the table",    {{1900, 0.5}, {100, 0.25}, {3000, 1}},          "100.00 2.5000e-001 | 1891.48 5.0000e-001"},
        {"outside: no mean change", {{5, 9}, {100, 0.5}, {2000, 9}, {105, 0.7}},    "100.00 6.0000e-001"},
        {"equal frequencies",       {{100, 0.5}, {100, 0.25}},                      "100.00 3.7500e-001"},
        {"negative values",         {{100, -0.5}, {105, 0.25}},                     "100.00 -1.2500e-001"},
        {"summing to zero",         {{100, 0.5}, {105, -0.5}},                      "100.00 0.0000e+000"},
        {"one point",               {{1000, 1.2345678901234567e-5}},                "1000.00 1.2346e-005"},
        {"+inf",                    {{100, inf}, {105, 1}},                         "100.00 1.#INFe+000"},
        {"-inf",                    {{100, -inf}},                                  "100.00 -1.#INFe+000"},
        {"+inf and -inf",           {{100, inf}, {105, -inf}, {200, 1}},            "100.00 -1.#INDe+000 | 200.00 1.0000e+000"},
        // clang-format on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Points points = split(c.points);
        const ReportSelection selection =
            select_report(table, totals_of(points), points.frequency.data(), points.count());
        EXPECT_EQ(records_text(report_bytes(selection.bands, selection.band_count)), c.records);
        // psdbands' steps write the same records to its output.
        start_run(c.points);
        accumulate_bands();
        write_band_report();
        EXPECT_EQ(records_text(test::stream_contents(output_file)), c.records);
    }
    test::reset_run_state();
}

TEST(BandAveraging, NoPointsMeansNoRecordWhateverTheTotals) {
    // The stop rule looks at no frequency when there is none: stale counts
    // without points must not reach the report.
    BandTotals totals{};
    totals.psd_sum[29] = 0.5;
    totals.psd_count[29] = 1;
    const ReportSelection selection = select_report(table, totals, nullptr, 0);
    EXPECT_EQ(selection.band_count, 0);
    EXPECT_EQ(selection.shortfall.kind, ShortfallKind::no_points);
}

}  // namespace
}  // namespace psdbands
