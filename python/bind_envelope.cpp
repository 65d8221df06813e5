// psdbands.envelope: many spectra condensed into one band envelope as
// psdbands-envelope does it, returned as arrays instead of its files.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "array_output.h"
#include "bindings.h"
#include "cli/measured_file.h"
#include "core/band_table.h"
#include "core/messages.h"
#include "envelope/band_envelope.h"
#include "envelope/envelope_outputs.h"
#include "os_error.h"
#include "spectrum_item.h"

namespace py = pybind11;

namespace psdbands::python {

namespace {

constexpr char ENVELOPE_DOC[] = R"(envelope(spectra) -> Envelope

Condenses many spectra into one band envelope, as psdbands-envelope does, and
returns its table as arrays instead of files. Each item of spectra is a path
(str, bytes or os.PathLike: read as psdbands-envelope reads it, up to 1,000,000
points), an object with frequency and psd attributes (a ReadResult), or a
(frequency, psd) pair of array-likes (taken as band_means takes them). Each
item's bands are those its report keeps (the stop rule applies).

Returns Envelope, one entry per band that holds data in any used item, ascending:
  band          int64, 1..76;  centre, lower, upper: float64, Hz;
  files         int64, items with data in the band;
  minimum, mean, maximum   float64, of those items' band means (a NaN band
                mean makes the minimum and maximum NaN and the mean NaN);
  maximum_index int64, the index in spectra of the maximum: of equal band
                means (or NaNs), the item whose name comes first byte by byte
                (a path's bytes; spectra[i] for arrays), then the first index;
  k, p95_50     float64, the one-sided tolerance factor and P95/50 = 10^(m + k·s)
                over log10 of the band means; NaN where note says why not;
  note          list of str, psdbands-envelope's note ('' where P95/50 is given);
  used          bool array, one per item of spectra: False for a file whose
                reading stopped early, which is left out;
  messages      list of str, psdbands-envelope's lines about the items: files
                left out, and bands the stop rule leaves out.

Raises OSError with the programs' words for a file that cannot be opened,
TypeError for an item that is neither a path nor a pair and for spectra that is
one path (a list of one is one spectrum), and ValueError when
spectra is empty or no item could be used, or for arrays as band_means does.)";

}  // namespace

void bind_envelope(py::module_& m) {
    py::object envelope_type = result_type(
        m, "Envelope",
        "band centre lower upper files minimum mean maximum maximum_index k p95_50 note used messages",
        "What psdbands.envelope gives: one entry per band with data, and which items were used.");

    m.def(
        "envelope",
        [envelope_type](const py::object& spectra) {
            // A path is iterable too, by its characters: one spectrum is a list of one.
            if (is_path(spectra))
                throw py::type_error("spectra must be a list of spectra; it is one path: envelope([path])");
            if (!py::isinstance<py::iterable>(spectra))
                throw py::type_error("spectra must be a list of spectra (paths, ReadResults or pairs)");
            EnvelopeAccumulator envelope;
            std::vector<std::string> names;  // of each item, as the envelope knows it
            std::vector<bool> used;
            std::vector<std::string> messages;
            std::size_t index = 0;
            for (const py::handle item : py::reinterpret_borrow<py::iterable>(spectra)) {
                const std::string name = "spectra[" + std::to_string(index) + "]";
                const std::unique_ptr<MeasuredFile> measured =
                    measured_item(item, name, ENVELOPE_POINT_LIMIT);
                names.push_back(item_name(item, name));
                // As psdbands-envelope: a file whose reading stopped early is left out.
                const bool whole = measured->read_stop.empty();
                used.push_back(whole);
                if (!whole) {
                    messages.push_back(left_out_text(measured->read_stop, file_system_path(item), "envelope"));
                } else {
                    messages.insert(messages.end(), measured->notes.begin(), measured->notes.end());
                    if (!measured->shortfall.empty()) messages.push_back(measured->shortfall);
                    const ReportSelection& report = measured->report;
                    envelope.add_file(names.back(), report.bands, report.band_count);
                }
                ++index;
            }
            if (index == 0) throw py::value_error("spectra is empty: give at least one spectrum");
            if (envelope.file_count() == 0) {
                std::string text = "no spectrum could be used";
                for (const std::string& message : messages) text += "; " + message;
                raise_value_error(text);
            }
            const std::vector<BandEnvelope> bands = envelope.bands();
            // The first used item of that name.
            const auto first_index = [&](const std::string& file) {
                for (std::size_t k = 0; k < names.size(); ++k) {
                    if (used[k] && names[k] == file) return static_cast<std::int64_t>(k);
                }
                return std::int64_t{-1};
            };
            constexpr double none = std::numeric_limits<double>::quiet_NaN();
            const auto limit_given = [](const BandEnvelope& b) { return b.limit_gap == LimitGap::none; };
            std::vector<std::string> notes;
            for (const BandEnvelope& b : bands) notes.push_back(limit_note(b));
            py::array_t<bool> used_array(static_cast<py::ssize_t>(used.size()));
            auto used_out = used_array.mutable_unchecked<1>();
            for (std::size_t k = 0; k < used.size(); ++k) used_out(static_cast<py::ssize_t>(k)) = used[k];
            return envelope_type(
                column_of<std::int64_t>(bands, [](const BandEnvelope& b) { return b.band; }),
                column_of<double>(bands, [](const BandEnvelope& b) { return b.centre; }),
                column_of<double>(bands, [](const BandEnvelope& b) { return b.lower_edge; }),
                column_of<double>(bands, [](const BandEnvelope& b) { return b.upper_edge; }),
                column_of<std::int64_t>(bands, [](const BandEnvelope& b) { return b.files; }),
                column_of<double>(bands, [](const BandEnvelope& b) { return b.minimum; }),
                column_of<double>(bands, [](const BandEnvelope& b) { return b.mean; }),
                column_of<double>(bands, [](const BandEnvelope& b) { return b.maximum; }),
                column_of<std::int64_t>(bands, [&](const BandEnvelope& b) { return first_index(b.maximum_file); }),
                column_of<double>(bands, [&](const BandEnvelope& b) { return limit_given(b) ? b.tolerance_factor : none; }),
                column_of<double>(bands, [&](const BandEnvelope& b) { return limit_given(b) ? b.p95_50 : none; }),
                notes, used_array, system_texts(messages));
        },
        py::arg("spectra"), ENVELOPE_DOC);
}

}  // namespace psdbands::python
