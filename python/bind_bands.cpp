// psdbands.band_table, band_means and report: the band table, the band sums and
// the stop rule, and the bytes of a.out, on arrays.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "array_input.h"
#include "array_output.h"
#include "bindings.h"
#include "core/band_report.h"
#include "core/band_table.h"
#include "core/band_totals.h"
#include "core/report_selection.h"

namespace py = pybind11;

namespace psdbands::python {

namespace {

// The band totals and the stop rule's choice over one spectrum.
struct Condensed {
    // Points summed per band; condense fills it before select_report reads it.
    BandTotals totals;
    // Which bands the report holds, their means, and the shortfall.
    ReportSelection selection;
};

// Runs with the GIL released: the core reads only the raw pointers in input, whose arrays the
// caller's SpectrumInput keeps alive, so other Python threads can run meanwhile.
Condensed condense(const SpectrumInput& input) {
    py::gil_scoped_release unlocked;
    Condensed c;
    const BandTable& table = twelfth_octave_bands();
    // The totals must come first: the selection takes them, with the same table and the
    // frequencies, to apply the stop rule.
    c.totals = accumulate_points(table, input.frequency_data, input.psd_data, input.point_count);
    c.selection = select_report(table, c.totals, input.frequency_data, input.point_count);
    return c;
}

// The names are the kinds BAND_MEANS_DOC lists; a value outside the four cases also reads 'none'.
const char* shortfall_name(ShortfallKind kind) {
    switch (kind) {
    case ShortfallKind::none: return "none";
    case ShortfallKind::no_points: return "no_points";
    case ShortfallKind::no_band: return "no_band";
    case ShortfallKind::stop_rule: return "stop_rule";
    }
    return "none";
}

// Docstrings only; the code below does not read the figures in them.
constexpr char BAND_TABLE_DOC[] = R"(band_table() -> BandTable

The 76 one-twelfth-octave bands as float64 arrays of 76 values, band i at index
i - 1: centre (the nominal centre psdbands reports, 10.00 Hz to 1891.48 Hz),
lower and upper (Hz). Band i holds lower[i - 1] <= f < upper[i - 1].)";

constexpr char BAND_MEANS_DOC[] = R"(band_means(frequency, psd) -> BandMeans

Condenses a spectrum into the 76 bands as psdbands does, bit for bit. frequency
and psd are one-dimensional array-likes of real numbers of equal length; a
C-ordered float64 array is used in place, anything else is converted to one
first.

Returns BandMeans(count, mean, reported, shortfall), per band arrays of 76:
  count     int64, the points whose frequency the band holds;
  mean      float64, the arithmetic mean of their PSD values, summed in input
            order (NaN where count is 0);
  reported  bool, whether the report holds the band: it holds points and its
            lower edge is not above the last point's frequency (the stop rule);
  shortfall a Shortfall saying what the report leaves out of the points:
            kind 'none', 'no_points', 'no_band' (no band holds any point;
            below_bands of them lie below band 1, the rest at or above the last
            band's upper edge) or 'stop_rule' (the frequencies go down and
            left_points points in left_bands bands lie above the last point's
            frequency, last_frequency; report_empty when that is all of them;
            first_descent is the 0-based index of the first point below the one
            before it, descent_frequency its frequency, frequency_before the one
            before). Fields that do not apply to the kind are 0.

NaN and infinite frequencies lie in no band. A NaN PSD value makes its band's
mean NaN; +inf or -inf make it that infinity, both together NaN. A NaN last
frequency stops no band.

Raises TypeError for values that are not real numbers (text, booleans, complex,
objects) and ValueError for arrays of other than one dimension or of different
lengths.)";

constexpr char REPORT_DOC[] = R"(report(frequency, psd) -> bytes

The bytes psdbands writes to a.out for these points: one 30-byte record per
reported band, each opening with CR LF. Takes its arguments as band_means does.
An infinite mean is written 1.#INFe+000 or -1.#INFe+000, a NaN mean -1.#INDe+000.)";

}  // namespace

// The result types are made once, at binding time, and captured by value in each function, so
// every call returns instances of the same types.
void bind_bands(py::module_& m) {
    m.attr("BAND_COUNT") = BAND_COUNT;
    py::object band_table_type =
        result_type(m, "BandTable", "centre lower upper", "The 76 bands: centre, lower and upper edge arrays, Hz.");
    py::object band_means_type =
        result_type(m, "BandMeans", "count mean reported shortfall",
                    "What psdbands.band_means gives: per band count, mean and reported flag, and the shortfall.");
    py::object shortfall_type =
        result_type(m, "Shortfall",
                    "kind point_count below_bands left_points left_bands report_empty first_descent "
                    "descent_frequency frequency_before last_frequency",
                    "What the report leaves out of the points read.");

    m.def(
        "band_table",
        [band_table_type]() {
            const BandTable& table = twelfth_octave_bands();
            // The table is indexed by band from 1, so starting at index 1 puts band i at array
            // index i - 1; the arrays are copies, not views of the shared table.
            return band_table_type(copied_array(&table.centre[1], BAND_COUNT),
                                   copied_array(&table.lower_edge[1], BAND_COUNT),
                                   copied_array(&table.upper_edge[1], BAND_COUNT));
        },
        BAND_TABLE_DOC);

    m.def(
        "band_means",
        [band_means_type, shortfall_type](const py::object& frequency, const py::object& psd) {
            const SpectrumInput input = spectrum_input(frequency, psd);
            const Condensed c = condense(input);
            // Fresh arrays of BAND_COUNT values, filled through unchecked views; band - 1 stays
            // within 0 to BAND_COUNT - 1 for every band of the loops.
            py::array_t<std::int64_t> count(BAND_COUNT);
            py::array_t<double> mean(BAND_COUNT);
            py::array_t<bool> reported(BAND_COUNT);
            auto count_out = count.mutable_unchecked<1>();
            auto mean_out = mean.mutable_unchecked<1>();
            auto reported_out = reported.mutable_unchecked<1>();
            for (int band = 1; band <= BAND_COUNT; ++band) {
                // Empty bands get NaN instead of a division by 0; a band holding 3 points whose
                // PSD values sum to 6.0 gets 2.0.
                const std::int32_t n = c.totals.psd_count[band];
                count_out(band - 1) = n;
                // The division the report makes; reported bands overwrite it below.
                mean_out(band - 1) =
                    n > 0 ? c.totals.psd_sum[band] / static_cast<double>(n) : std::numeric_limits<double>::quiet_NaN();
                reported_out(band - 1) = false;
            }
            // Only the first band_count entries of bands are set; each names a band counted from
            // 1, and its mean is the one report_bytes is handed, so both functions give a reported
            // band the same mean.
            for (int k = 0; k < c.selection.band_count; ++k) {
                const ReportedBand& b = c.selection.bands[k];
                mean_out(b.band - 1) = b.mean;
                reported_out(b.band - 1) = true;
            }
            const ReportShortfall& s = c.selection.shortfall;
            // Arguments are positional and must follow the order of the Shortfall field list
            // declared in bind_bands.
            py::object shortfall = shortfall_type(shortfall_name(s.kind), s.point_count, s.below_bands, s.left_points,
                                                  s.left_bands, s.report_empty, s.first_descent, s.descent_frequency,
                                                  s.frequency_before, s.last_frequency);
            // count, mean and reported are the arrays filled above; the Shortfall object nests
            // inside BandMeans.
            return band_means_type(count, mean, reported, shortfall);
        },
        py::arg("frequency"), py::arg("psd"), BAND_MEANS_DOC);

    m.def(
        "report",
        [](const py::object& frequency, const py::object& psd) {
            const SpectrumInput input = spectrum_input(frequency, psd);
            const Condensed c = condense(input);
            // The same conversion and condensing as band_means, so both agree on which bands are
            // reported; only the selected bands reach report_bytes.
            return py::bytes(report_bytes(c.selection.bands, c.selection.band_count));
        },
        py::arg("frequency"), py::arg("psd"), REPORT_DOC);
}

}  // namespace psdbands::python
