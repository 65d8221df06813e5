// Reads of measured files held against each other (see measured_support.h).
#include "measured_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "measured/point_limits.h"
#include "core/band_table.h"
#include "core/band_totals.h"
#include "core/measured_messages.h"
#include "core/report_selection.h"
#include "test_support.h"

namespace psdbands::test {

namespace {

// Compares two reads of the same bytes field by field, tagging every failure with how, the pair of
// ways being compared. The spectra count is checked with ASSERT, so a mismatch returns before the
// loop indexes past the shorter vector.
void expect_same(const MeasuredRead& a, const MeasuredRead& b, const std::string& how) {
    EXPECT_EQ(a.layout, b.layout) << how;
    EXPECT_EQ(a.notes, b.notes) << how;
    ASSERT_EQ(a.spectra.size(), b.spectra.size()) << how;
    for (std::size_t k = 0; k < a.spectra.size(); ++k) {
        const MeasuredSpectrum& x = a.spectra[k];
        const MeasuredSpectrum& y = b.spectra[k];
        EXPECT_EQ(x.name, y.name) << how;
        EXPECT_EQ(x.label, y.label) << how;
        EXPECT_EQ(x.refusal, y.refusal) << how;
        EXPECT_EQ(x.notes, y.notes) << how;
        EXPECT_EQ(x.degrees_of_freedom, y.degrees_of_freedom) << how;
        // Values go through same_bits rather than ==, so a NaN PSD read both ways still matches,
        // and 0.0 against -0.0 fails.
        EXPECT_TRUE(same_bits(x.values.frequency, y.values.frequency)) << how << ": frequencies of " << x.name;
        EXPECT_TRUE(same_bits(x.values.psd, y.values.psd)) << how << ": PSD values of " << x.name;
        EXPECT_EQ(x.values.stop.end, y.values.stop.end) << how;
        EXPECT_EQ(x.values.stop.offset, y.values.stop.offset) << how;
        EXPECT_EQ(x.stop.end, y.stop.end) << how;
        // Presence is compared first; line and column are compared only when both reads carry a
        // position.
        EXPECT_EQ(x.stop_position.has_value(), y.stop_position.has_value()) << how;
        if (x.stop_position && y.stop_position) {
            EXPECT_EQ(x.stop_position->line, y.stop_position->line) << how;
            EXPECT_EQ(x.stop_position->column, y.stop_position->column) << how;
        }
    }
}

}  // namespace

// options arrives by value, so setting way below changes only this copy and the third read. The
// in-memory read is returned once the stream read and the number-by-number read have been held
// against it.
MeasuredRead read_every_way(const std::string& bytes, MeasuredOptions options, const std::string& path) {
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
    const MeasuredRead in_memory = read_measured(data, bytes.size(), path, options);
    std::FILE* stream = stream_holding(bytes);
    MeasuredRead from_stream;
    // Fills from_stream in place; the stream is closed before any comparison.
    read_measured(stream, path, options, from_stream);
    std::fclose(stream);
    expect_same(in_memory, from_stream, "memory and stream");
    options.way = ReadWay::number_by_number;
    expect_same(in_memory, read_measured(data, bytes.size(), path, options), "fast and plain ways");
    return in_memory;
}

// Pairs frequency[k] with psd[k] for each k below the frequency count, so the two vectors are
// taken to be of one length.
std::vector<Pair> points_of(const MeasuredSpectrum& spectrum) {
    std::vector<Pair> points;
    for (std::size_t k = 0; k < spectrum.values.frequency.size(); ++k)
        points.emplace_back(spectrum.values.frequency[k], spectrum.values.psd[k]);
    return points;
}

// The empty test keeps memcmp from being handed the data pointers of empty vectors. Example: {0.0}
// against {-0.0} differ in the sign bit and give false.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Condenses the points into the twelfth-octave table with accumulate_points and picks the report
// with select_report. Both go to measured_stop_text with the limit and larger_limit_note(limit).
std::string stop_text(const MeasuredSpectrum& spectrum, std::int32_t limit) {
    const double* const frequency = spectrum.values.frequency.data();
    const auto count = static_cast<std::int32_t>(spectrum.values.frequency.size());
    const BandTable& table = twelfth_octave_bands();
    const BandTotals totals = accumulate_points(table, frequency, spectrum.values.psd.data(), count);
    return measured_stop_text(spectrum, limit, select_report(table, totals, frequency, count),
                              larger_limit_note(limit));
}

}  // namespace psdbands::test
