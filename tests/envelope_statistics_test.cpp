// psdbands-envelope's numbers: the tolerance factor against published tables, and
// the per band count, minimum, mean, maximum and P95/50 against values worked out
// by hand, with the files of equal maxima chosen by name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "envelope/band_envelope.h"
#include "envelope/p95_50_factors.h"
#include "envelope/tolerance_factor.h"

namespace psdbands {
namespace {

// One-sided normal tolerance factors for 95 % coverage at 50 % confidence, as
// NASA-HDBK-7005 "Dynamic Environmental Criteria" (2001) tabulates them for the
// P95/50 limit of flight data (normal tolerance factors for an upper tolerance
// limit, beta = 0.95, gamma = 0.50), given there to two decimals.
TEST(ToleranceFactor, MatchesThePublishedP95_50Column) {
    const struct Row {
        int count;
        double published;
    } rows[] = {
        // clang-format off
        {3,  1.94},
        {4,  1.83},
        {5,  1.78},
        {6,  1.75},
        {7,  1.73},
        {8,  1.72},
        {9,  1.71},
        // clang-format on
        {10, 1.70},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(one_sided_tolerance_factor(row.count, 0.95, 0.50), row.published, 0.005) << "n = " << row.count;
    }
}

// The 95 % coverage, 95 % confidence row of the one-sided factors in Natrella,
// "Experimental Statistics", NBS Handbook 91 (1963), Table A-7, to three decimals.
TEST(ToleranceFactor, MatchesThePublished95_95Row) {
    const struct Row {
        int count;
        double published;
    } rows[] = {
        // clang-format off
        {3,  7.656},
        {5,  4.203},
        // clang-format on
        {10, 2.911},
        {15, 2.566},
        {20, 2.396},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(one_sided_tolerance_factor(row.count, 0.95, 0.95), row.published, 0.0005) << "n = " << row.count;
    }
}

// Many files: the factor falls towards the normal quantile z(0.95) = 1.6449 from above.
TEST(ToleranceFactor, ApproachesTheNormalQuantileFromAbove) {
    const double z95 = 1.6448536269514722;
    double previous = one_sided_tolerance_factor(2, 0.95, 0.50);
    for (int count : {3, 10, 100, 1000, 100000}) {
        const double k = one_sided_tolerance_factor(count, 0.95, 0.50);
        EXPECT_LT(k, previous) << count;
        EXPECT_GT(k, z95) << count;
        previous = k;
    }
    EXPECT_NEAR(previous, z95, 1e-4);
}

// The listed factors are Boost.Math's, bit for bit, with this platform's maths
// library (glibc's, on which they were written out; mingw-w64's differs at 334,
// 385, 864 and 1211 files, which is why they are listed). Past the list, and for
// any other coverage or confidence, the program computes.
TEST(ToleranceFactor, ListedP95_50IsWhatBoostGivesHere) {
    for (int count = 2; count <= P95_50_LISTED_COUNTS; ++count) {
        const double listed = one_sided_tolerance_factor(count, P95_50_COVERAGE, P95_50_CONFIDENCE);
        const double computed = computed_tolerance_factor(count, P95_50_COVERAGE, P95_50_CONFIDENCE);
        ASSERT_EQ(std::memcmp(&listed, &computed, sizeof listed), 0)
            << count << " files: listed " << listed << ", computed " << computed;
    }
    for (int count : {P95_50_LISTED_COUNTS + 1, 5000}) {
        EXPECT_EQ(one_sided_tolerance_factor(count, P95_50_COVERAGE, P95_50_CONFIDENCE),
                  computed_tolerance_factor(count, P95_50_COVERAGE, P95_50_CONFIDENCE));
    }
    EXPECT_EQ(one_sided_tolerance_factor(10, 0.95, 0.95), computed_tolerance_factor(10, 0.95, 0.95));
}

TEST(ToleranceFactor, RefusesWhatHasNoFactor) {
    EXPECT_THROW(one_sided_tolerance_factor(1, 0.95, 0.50), std::domain_error);
    EXPECT_THROW(one_sided_tolerance_factor(5, 1.0, 0.50), std::domain_error);
    EXPECT_THROW(one_sided_tolerance_factor(5, 0.95, 0.0), std::domain_error);
    EXPECT_THROW(one_sided_tolerance_factor(5, std::nan(""), 0.5), std::domain_error);
}

ReportedBand band(int number, double mean) {
    const BandTable& table = twelfth_octave_bands();
    return {number, table.centre[number], table.lower_edge[number], table.upper_edge[number], mean};
}

// Files named f0, f1, ... in the order of their means.
std::string file(std::size_t index) { return "f" + std::to_string(index); }

const BandEnvelope* find_band(const std::vector<BandEnvelope>& bands, int number) {
    for (const BandEnvelope& b : bands) {
        if (b.band == number) return &b;
    }
    return nullptr;
}

// Three small files:            band 20   band 21   band 22
//   file 0                         1         4         -
//   file 1                         2         1         8
//   file 2                         4         -         2
TEST(EnvelopeAccumulator, ThreeFilesWorkedByHand) {
    EnvelopeAccumulator envelope;
    envelope.add_file("file0", {band(20, 1.0), band(21, 4.0)});
    envelope.add_file("file1", {band(20, 2.0), band(21, 1.0), band(22, 8.0)});
    envelope.add_file("file2", {band(20, 4.0), band(22, 2.0)});
    const std::vector<BandEnvelope> bands = envelope.bands();
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(envelope.file_count(), 3);

    const struct Expected {
        int band;
        std::int64_t files;
        double minimum, mean, maximum;
        const char* maximum_file;
        LimitGap gap;
    } expected[] = {
        {20, 3, 1.0, 7.0 / 3.0, 4.0, "file2", LimitGap::none},
        // clang-format off
        {21, 2, 1.0, 2.5,       4.0, "file0", LimitGap::too_few_files},
        {22, 2, 2.0, 5.0,       8.0, "file1", LimitGap::too_few_files},
        // clang-format on
    };
    const BandTable& table = twelfth_octave_bands();
    for (const Expected& e : expected) {
        const BandEnvelope* b = find_band(bands, e.band);
        ASSERT_NE(b, nullptr) << e.band;
        EXPECT_EQ(b->files, e.files) << e.band;
        EXPECT_EQ(b->minimum, e.minimum) << e.band;
        EXPECT_EQ(b->mean, e.mean) << e.band;  // rounded once from the exact sum
        EXPECT_EQ(b->maximum, e.maximum) << e.band;
        EXPECT_EQ(b->maximum_file, e.maximum_file) << e.band;
        EXPECT_EQ(b->limit_gap, e.gap) << e.band;
        EXPECT_EQ(b->centre, table.centre[e.band]) << e.band;
        EXPECT_EQ(b->lower_edge, table.lower_edge[e.band]) << e.band;
        EXPECT_EQ(b->upper_edge, table.upper_edge[e.band]) << e.band;
    }
}

// P95/50 of hand-made sets. Means 1, 2, 4: log10 values 0, L, 2L with L = log10 2,
// so m = L and s = L, and P95/50 = 10^(L + k·L) = 2^(1 + k); k(3) = 1.9384 gives
// 7.666. Means 10, 100, 1000, 10000 give m = 2.5, s = 1.29099 (sqrt(5/3)), and with
// k(4) = 1.82951 P95/50 = 10^(2.5 + 1.82951 * 1.29099) = 72761. Equal means leave s = 0: P95/50 is that mean.
TEST(EnvelopeAccumulator, P95_50OfHandMadeSets) {
    const struct Case {
        std::vector<double> means;
        double log_mean, log_deviation, p95_50;
    } cases[] = {
        // clang-format off
        {{1, 2, 4},              0.30103, 0.30103,  7.6656},
        {{4, 1, 2},              0.30103, 0.30103,  7.6656},  // order plays no part
        {{10, 100, 1000, 10000}, 2.5,     1.290994, 72761.0},
        {{3, 3, 3, 3, 3},        0.47712, 0.0,      3.0},
        // clang-format on
    };
    for (const Case& c : cases) {
        EnvelopeAccumulator envelope;
        for (std::size_t i = 0; i < c.means.size(); ++i) {
            envelope.add_file(file(i), {band(30, c.means[i])});
        }
        const BandEnvelope b = envelope.bands().at(0);
        ASSERT_EQ(b.limit_gap, LimitGap::none);
        const double k = one_sided_tolerance_factor(static_cast<int>(c.means.size()), 0.95, 0.5);
        EXPECT_EQ(b.tolerance_factor, k);
        EXPECT_NEAR(b.log_mean, c.log_mean, 1e-5);
        EXPECT_NEAR(b.log_deviation, c.log_deviation, 1e-6);
        EXPECT_NEAR(b.p95_50, c.p95_50, c.p95_50 * 1e-4);
        EXPECT_NEAR(b.p95_50, std::pow(10.0, b.log_mean + k * b.log_deviation), b.p95_50 * 1e-14);
    }
}

// A band mean with no finite log10 leaves the band without P95/50, and the
// minimum, mean and maximum say what was met.
TEST(EnvelopeAccumulator, MeansWithoutALogLeaveNoLimit) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct Case {
        const char* name;
        std::vector<double> means;
        std::int64_t not_above_zero;
        double minimum, mean, maximum;
        const char* maximum_file;
    } cases[] = {
        // clang-format off
        {"a zero",          {1, 0, 4},      1, 0.0,  5.0 / 3, 4.0,  "f2"},
        {"a negative",      {1, -2, 4},     1, -2.0, 1.0,     4.0,  "f2"},
        {"an infinity",     {1, inf, 4},    1, 1.0,  inf,     inf,  "f1"},
        {"both infinities", {-inf, inf, 4}, 2, -inf, nan,     inf,  "f1"},
        {"a NaN",           {1, nan, 4},    1, nan,  nan,     nan,  "f1"},
        {"NaNs: the first", {nan, 1, nan},  2, nan,  nan,     nan,  "f0"},
        // clang-format on
    };
    for (const Case& c : cases) {
        EnvelopeAccumulator envelope;
        for (std::size_t i = 0; i < c.means.size(); ++i) {
            envelope.add_file(file(i), {band(40, c.means[i])});
        }
        const BandEnvelope b = envelope.bands().at(0);
        EXPECT_EQ(b.limit_gap, LimitGap::not_above_zero) << c.name;
        EXPECT_EQ(b.not_above_zero_files, c.not_above_zero) << c.name;
        const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
        EXPECT_PRED2(same, b.minimum, c.minimum) << c.name;
        EXPECT_PRED2(same, b.mean, c.mean) << c.name;
        EXPECT_PRED2(same, b.maximum, c.maximum) << c.name;
        EXPECT_EQ(b.maximum_file, c.maximum_file) << c.name;
    }
}

// Of equal maxima the file named first, byte by byte, whatever the order they
// come in: "B" (0x42) comes before "a" (0x61), "run10" before "run9".
TEST(EnvelopeAccumulator, EqualMaximaNameTheFirstFileByName) {
    const struct Case {
        std::vector<std::string> names;  // in the order added, each with the mean 2
        const char* maximum_file;
    } cases[] = {
        {{"run1.txt", "run2.txt"}, "run1.txt"},
        {{"run2.txt", "run1.txt"}, "run1.txt"},
        // clang-format off
        {{"a", "B"},               "B"},
        {{"run9", "run10"},        "run10"},
        // clang-format on
    };
    for (const Case& c : cases) {
        EnvelopeAccumulator envelope;
        for (const std::string& name : c.names) envelope.add_file(name, {band(5, 2.0)});
        envelope.add_file("z-no-bands", std::vector<ReportedBand>{});
        EXPECT_EQ(envelope.bands().at(0).maximum_file, c.maximum_file) << c.names[0];
        EXPECT_EQ(envelope.file_count(), 3);
    }
}

TEST(EnvelopeAccumulator, RefusesABandOutsideTheTable) {
    EnvelopeAccumulator envelope;
    EXPECT_THROW(envelope.add_file("a", {band(0, 1.0)}), std::out_of_range);
    EXPECT_THROW(envelope.add_file("a", {band(1, 1.0), band(BAND_COUNT + 1, 1.0)}), std::out_of_range);
    EXPECT_THROW(envelope.add_file("a", {band(3, 1.0), band(2, 1.0)}), std::out_of_range);
    EXPECT_THROW(envelope.add_file("", {band(3, 1.0)}), std::invalid_argument);
    EXPECT_EQ(envelope.file_count(), 0);
}

}  // namespace
}  // namespace psdbands
