// Google Benchmark timings of the core's steps on 20,000 pairs in the usual layout
// ("%12.4f  %.6e", 540,000 bytes), each step alone and from memory; and of the
// measured-file reader on the same spectrum as delimited text and universal files.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/band_report.h"
#include "core/band_table.h"
#include "core/band_totals.h"
#include "core/measured_reader.h"
#include "core/number_scan.h"
#include "core/report_selection.h"
#include "core/spectrum_reader.h"
#include "measured_inputs.h"

namespace {

using namespace psdbands;

constexpr std::int32_t PSDBANDS_POINT_LIMIT = 20000;  // psdbands' limit

// The same text bench/measure.sh writes to "a.in".
const std::string& usual_input() {
    // Built on first use and kept; each line is 12 + 2 + 12 + 1 = 27 bytes, so 20,000 lines make
    // the 540,000 bytes.
    static const std::string text = [] {
        std::string bytes;
        char line[64];
        for (int k = 0; k < PSDBANDS_POINT_LIMIT; ++k) {
            // The same format and values as the bare_pairs input in measured_inputs.cpp, so both
            // readers see identical text.
            std::snprintf(line, sizeof line, "%12.4f  %.6e\n", 5 + 0.1 * k, 1e-3 * (1.5 + std::sin(k * 0.01)));
            bytes += line;
        }
        return bytes;
    }();
    return text;
}

// Both arrays are sized to the full limit up front, because read_points writes through raw
// pointers and may fill all 20,000 entries.
struct Points {
    std::vector<double> frequency = std::vector<double>(PSDBANDS_POINT_LIMIT);
    std::vector<double> psd = std::vector<double>(PSDBANDS_POINT_LIMIT);
    std::int32_t count = 0;
};

// Opening the stream happens inside the timed call; "rb" only reads, so casting away const does
// not let the text change.
void read_input(Points& points, ReadWay way) {
    const std::string& bytes = usual_input();
    std::FILE* stream = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    points.count =
        read_points(stream, points.frequency.data(), points.psd.data(), {PSDBANDS_POINT_LIMIT, 0, way}).point_count;
    std::fclose(stream);
}

void BM_ReadSpectrum(benchmark::State& state, ReadWay way) {
    Points points;
    for (auto _ : state) {
        read_input(points, way);
        benchmark::DoNotOptimize(points.count);
    }
    // Bytes per second are reckoned from the whole text on every iteration, whether or not every
    // point was read.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * usual_input().size()));
}
// The same text is read both ways, so the two timings differ only in the ReadWay.
BENCHMARK_CAPTURE(BM_ReadSpectrum, pair_layouts_first, ReadWay::pair_layouts_first)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadSpectrum, number_by_number, ReadWay::number_by_number)->Unit(benchmark::kMicrosecond);

// The reading the programs beside psdbands make today: into arrays that grow,
// kept from read to read.
void BM_ReadSpectrumValues(benchmark::State& state) {
    const std::string& bytes = usual_input();
    SpectrumValues values;
    for (auto _ : state) {
        std::FILE* stream = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
        read_spectrum_values(stream, {PSDBANDS_POINT_LIMIT}, values);
        std::fclose(stream);
        // Marking the data pointer keeps the reading from being optimised away while values are
        // reused.
        benchmark::DoNotOptimize(values.psd.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadSpectrumValues)->Unit(benchmark::kMicrosecond);

// One usual number scanned and converted, by the one-operation path or in full.
void BM_ScanNumber(benchmark::State& state, bool in_full) {
    // The padding puts NUMBER_OVERREAD bytes of spaces after the twelve-character number, inside
    // the string's own buffer.
    const std::string text = "1.234567e-03" + std::string(NUMBER_OVERREAD, ' ');
    const auto* first = reinterpret_cast<const unsigned char*>(text.data());
    for (auto _ : state) {
        // Hiding first from the optimiser each time keeps the scan of a constant string from being
        // hoisted out of the loop.
        benchmark::DoNotOptimize(first);
        const NumberShape shape = scan_number(first, first + text.size());
        const double value = in_full ? number_value_in_full(first, shape) : number_value(first, shape);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK_CAPTURE(BM_ScanNumber, one_operation, false);
BENCHMARK_CAPTURE(BM_ScanNumber, in_full, true);

// The measured-file reader from a stream, every layout: bytes read per second.
void BM_ReadMeasured(benchmark::State& state, const std::string& bytes) {
    MeasuredOptions options;
    // The limit equals the spectrum's point count, so a whole read fills it exactly and meets the
    // check below.
    options.max_points = PSDBANDS_POINT_LIMIT;
    MeasuredRead read;
    for (auto _ : state) {
        std::FILE* stream = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
        read_measured(stream, "a.in", options, read);
        std::fclose(stream);
        if (read.spectra.size() != 1 || read.spectra[0].values.frequency.size() != PSDBANDS_POINT_LIMIT)
            state.SkipWithError("not the whole spectrum");
        benchmark::DoNotOptimize(read.spectra[0].values.psd.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
// measured_input runs while the registrations are initialised; its function-local static builds
// all eight inputs on that first call, so initialisation order across files does not matter.
BENCHMARK_CAPTURE(BM_ReadMeasured, bare_pairs, bench::measured_input("bare_pairs"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadMeasured, csv, bench::measured_input("csv"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadMeasured, csv_aligned, bench::measured_input("csv_aligned"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadMeasured, semicolon_decimal_comma, bench::measured_input("semicolon_decimal_comma"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadMeasured, tab_three_columns, bench::measured_input("tab_three_columns"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadMeasured, uff_binary_double_even, bench::measured_input("uff_binary_double_even"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadMeasured, uff_binary_single_uneven, bench::measured_input("uff_binary_single_uneven"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ReadMeasured, uff_ascii_double_even, bench::measured_input("uff_ascii_double_even"))
    ->Unit(benchmark::kMicrosecond);

void BM_BandTable(benchmark::State& state) {
    for (auto _ : state) {
        // The table is value-initialised afresh each iteration, so the timing covers a table built
        // from zero, centres first and then edges.
        BandTable table{};
        fill_centre_frequencies(table);
        compute_band_edges(table);
        // Index BAND_COUNT is a valid entry, since bands are numbered from 1.
        benchmark::DoNotOptimize(table.upper_edge[BAND_COUNT]);
    }
}
BENCHMARK(BM_BandTable);

void BM_AccumulateBands(benchmark::State& state) {
    Points points;
    // The reading happens once, outside the loop, so only the accumulation is timed.
    read_input(points, ReadWay::pair_layouts_first);
    const BandTable& table = twelfth_octave_bands();
    for (auto _ : state) {
        const BandTotals totals = accumulate_points(table, points.frequency.data(), points.psd.data(), points.count);
        benchmark::DoNotOptimize(totals.psd_count[BAND_COUNT]);
    }
    // Items count the full limit per iteration, which equals points.count when the usual input
    // reads whole.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * PSDBANDS_POINT_LIMIT);
}
BENCHMARK(BM_AccumulateBands)->Unit(benchmark::kMicrosecond);

void BM_WriteBandReport(benchmark::State& state) {
    Points points;
    read_input(points, ReadWay::pair_layouts_first);
    const BandTable& table = twelfth_octave_bands();
    // The totals are fixed before the loop; selecting the report and formatting its bytes are
    // timed together.
    const BandTotals totals = accumulate_points(table, points.frequency.data(), points.psd.data(), points.count);
    for (auto _ : state) {
        const ReportSelection selection = select_report(table, totals, points.frequency.data(), points.count);
        const std::string bytes = report_bytes(selection.bands, selection.band_count);
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_WriteBandReport)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
