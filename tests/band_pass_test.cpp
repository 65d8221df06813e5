// Every form of the accumulation pass that this processor can run gives the
// totals of the plain conditional add, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "bands/band_averaging.h"
#include "bands/band_pass.h"
#include "bands/band_table.h"
#include "spectrum/spectrum.h"
#include "test_support.h"

namespace psdbands {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

std::uint64_t bits(double value) {
    std::uint64_t pattern;
    std::memcpy(&pattern, &value, sizeof pattern);
    return pattern;
}

// A full spectrum whose frequencies fall on, beside and between the edges and
// outside the table, and whose PSD values include signed zeros, subnormals and
// values that make some sums overflow, some infinite and some NaN.
void fill_spectrum(std::uint64_t seed) {
    std::uint64_t state = seed;
    auto next = [&state](std::uint64_t below) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return (state >> 33) % below;
    };
    const double plain_psd[] = {0.0, -0.0, 1e-320, -1e-320, 0.1, -0.3, 7.0, 1e300};
    const double extreme_psd[] = {1e308, -1e308, inf, -inf};
    for (int point = 0; point < MAX_POINTS; ++point) {
        const int band = 1 + static_cast<int>(next(BAND_COUNT));
        double f = 0;
        switch (next(7)) {
        case 0: f = band_table.lower_edge[band]; break;
        case 1: f = std::nextafter(band_table.upper_edge[band], 0.0); break;
        case 2: f = band_table.upper_edge[band]; break;
        case 3: f = next(2) == 0 ? nan : -inf; break;
        case 4: f = next(2) == 0 ? inf : -0.0; break;
        default: f = static_cast<double>(next(2500000)) / 1000; break;
        }
        spectrum.frequency[point] = f;
        spectrum.psd[point] = next(200) == 0 ? extreme_psd[next(4)] : plain_psd[next(8)];
    }
    spectrum.point_count = MAX_POINTS;
}

TEST(BandPass, EveryAvailablePassMatchesThePlainConditionalAdd) {
    const struct {
        const char* name;
        BandPass pass;
    } passes[] = {
        {"one band at a time",    BandPass::one_band_at_a_time},
        {"four bands at a time",  BandPass::four_bands_at_a_time},
        {"eight bands at a time", BandPass::eight_bands_at_a_time},
    };
    for (const std::uint64_t seed : {0x9e3779b97f4a7c15ull, 12345ull, 777ull}) {
        test::reset_run_state();
        fill_centre_frequencies();
        compute_band_edges();
        fill_spectrum(seed);
        double sums[BAND_TABLE_ROOM] = {};
        std::int32_t counts[BAND_TABLE_ROOM] = {};
        test::plain_accumulate(sums, counts);
        for (const auto& p : passes) {
            if (!band_pass_available(p.pass)) {
                std::printf("  (%s: not on this processor)\n", p.name);
                continue;
            }
            // Leftovers in the totals must not survive the pass.
            for (int band = 0; band < BAND_TABLE_ROOM; ++band) {
                band_totals.psd_sum[band] = 3;
                band_totals.psd_count[band] = 3;
            }
            accumulate_bands_by(p.pass);
            for (int band = 1; band <= BAND_COUNT; ++band) {
                EXPECT_EQ(bits(band_totals.psd_sum[band]), bits(sums[band])) << p.name << ", band " << band;
                EXPECT_EQ(band_totals.psd_count[band], counts[band]) << p.name << ", band " << band;
            }
        }
    }
    // accumulate_bands is one of them.
    accumulate_bands();
    double sums[BAND_TABLE_ROOM] = {};
    std::int32_t counts[BAND_TABLE_ROOM] = {};
    test::plain_accumulate(sums, counts);
    for (int band = 1; band <= BAND_COUNT; ++band) EXPECT_EQ(bits(band_totals.psd_sum[band]), bits(sums[band]));
    test::reset_run_state();
}

}  // namespace
}  // namespace psdbands
