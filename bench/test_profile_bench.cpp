// Google Benchmark timings of the test profile's derivation over the 76 bands of the
// example spectrum (examples/random_vibration.in, 22 dB from its lowest band mean to
// its highest), and over an envelope of 60 dB, where the search's lattice is full.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "measured/measured_file.h"
#include "core/band_table.h"
#include "test_profile/covering_search.h"
#include "test_profile/level_band.h"
#include "test_profile/test_profile.h"

namespace {

using namespace psdbands;

// The example's band means, every band of the table.
const std::vector<LevelBand>& example_envelope() {
    static const std::vector<LevelBand> bands = [] {
        int error = 0;
        MeasuredInput input;
        if (!read_measured_input(std::string(PSDBANDS_EXAMPLES) + "/random_vibration.in", {20000, {}}, input, error))
            throw std::runtime_error("cannot open the example spectrum");
        const MeasuredFile& file = input.spectra.front();
        std::vector<LevelBand> levels;
        for (int k = 0; k < file.report.band_count; ++k) {
            const ReportedBand& b = file.report.bands[k];
            levels.push_back({b.band, b.lower_edge, b.upper_edge, b.mean});
        }
        return levels;
    }();
    return bands;
}

// Every band: a rise of 12 dB/oct to 80 Hz, a plateau with two resonances, and a
// fall of 24 dB/oct above 500 Hz; 60 dB from the lowest band to the highest.
const std::vector<LevelBand>& wide_envelope() {
    static const std::vector<LevelBand> bands = [] {
        const BandTable& table = twelfth_octave_bands();
        std::vector<LevelBand> levels;
        for (int band = 1; band <= BAND_COUNT; ++band) {
            const double f = table.centre[band];
            double db = f < 80.0 ? 12.0 * std::log2(f / 80.0) : f > 500.0 ? -24.0 * std::log2(f / 500.0) : 0.0;
            db += 15.0 * std::exp(-std::pow(std::log2(f / 150.0) * 12.0, 2.0));
            db += 10.0 * std::exp(-std::pow(std::log2(f / 320.0) * 12.0, 2.0));
            levels.push_back({band, table.lower_edge[band], table.upper_edge[band], 0.04 * std::pow(10.0, db / 10.0)});
        }
        return levels;
    }();
    return bands;
}

void derive(benchmark::State& state, const std::vector<LevelBand>& bands) {
    const int breakpoints = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto result = derive_test_profile(bands, breakpoints);
        if (!std::holds_alternative<TestProfile>(result)) state.SkipWithError("no test profile");
        benchmark::DoNotOptimize(result);
    }
}

void BM_TestProfileExample(benchmark::State& state) { derive(state, example_envelope()); }
void BM_TestProfileWide(benchmark::State& state) { derive(state, wide_envelope()); }

// The lattice search alone, the step whose work grows with bands, levels and K.
void BM_LatticeSearchExample(benchmark::State& state) {
    const CoveringProblem problem = covering_problem(example_envelope());
    for (auto _ : state) {
        benchmark::DoNotOptimize(least_rms_on_lattice(problem, static_cast<int>(state.range(0))));
    }
}

BENCHMARK(BM_TestProfileExample)->Arg(12)->Arg(2)->Arg(6)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestProfileWide)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LatticeSearchExample)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
