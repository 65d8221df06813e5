// psdbands.EnvelopePartial: the per band statistics of some spectra, gathered
// anywhere, merged with others in any grouping and order, and turned into the
// envelope, or the bytes of psdbands-envelope's outputs, that one run over all
// of them gives. Pickled as the text of a partial file, so that an engine
// (Dask, say) can move it between processes and hosts.
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "bindings.h"
#include "measured/measured_file.h"
#include "core/messages.h"
#include "core/psd_units.h"
#include "text/units_text.h"
#include "envelope/envelope_outputs.h"
#include "envelope/envelope_partial.h"
#include "picture/envelope_texts.h"
#include "envelope_columns.h"
#include "os_error.h"
#include "spectrum_item.h"

namespace py = pybind11;

namespace psdbands::python {

namespace {

// Docstrings for the class and its methods, attached through py::class_ and each .def in
// bind_envelope_partial.
constexpr char CLASS_DOC[] = R"(EnvelopePartial(units='')

The per band statistics of some spectra, as psdbands-envelope --partial keeps them:
counts, extremes and their files, and exact sums, so that partials made anywhere
and merged in any grouping and any order give, bit for bit, the envelope of one
run over all their spectra. units names the unit of the PSD's values ('g' for
g^2/Hz; '' for EU); partials of different units are not merged.

Picklable (as the text of a partial file: to_bytes), so that Dask and the like can
move it between processes and hosts. The bytes are those psdbands-envelope
--partial writes for the same spectra, and the program's --merge reads them.)";

constexpr char ADD_DOC[] = R"(add(spectrum, name=None) -> list[str]

Adds one spectrum: a path (str, bytes or os.PathLike, read as psdbands-envelope
reads it), a ReadResult, or a (frequency, psd) pair of array-likes. name is what
the envelope calls it (maximum_file, the profile's list of files): the path's bytes
unless given; arrays need one. A spectrum whose reading stopped early is left out
and counted in left_out_count, as psdbands-envelope does. A name added before
counts once, as a file named twice does in one run: 'x.txt' and './x.txt' are one
name (the '.' parts and repeated '/' dropped); the spectrum is passed over, said.

Returns psdbands-envelope's lines about the spectrum: why it was left out, or the
reader's notes and which bands the stop rule leaves out of it; [] when there is
none. Raises OSError with
the programs' words for a file that cannot be opened (the partial is unchanged:
add_left_out counts it, as the program would), TypeError for an item that is
neither a path nor arrays, ValueError for arrays without a name or an empty name.)";

constexpr char MERGE_DOC[] = R"(merge(other, *, allow_same_names=False) -> None

Adds everything other holds to this partial: afterwards it is the partial of both
sets of spectra. Raises ValueError, and merges nothing, when their units differ or
when both hold a spectrum of one name ('x.txt' and './x.txt' are one name), which
would count twice; allow_same_names=True merges different spectra that share a
name, as psdbands-envelope --merge --allow-same-names does.)";

constexpr char MERGED_DOC[] = R"(merged(partials, *, allow_same_names=False) -> EnvelopePartial

A new partial holding everything of partials (an iterable), in the units of the
first; the aggregate step of a reduction. Raises ValueError when units differ, or
when two hold a spectrum of one name (as merge).)";

constexpr char TABLE_DOC[] = R"(envelope() -> EnvelopeTable

The envelope of the spectra added, one entry per band with data, ascending:
band, centre, lower, upper, files, minimum, mean, maximum as psdbands.envelope
gives them; maximum_file, the name of the spectrum of each maximum (of equals, or
of NaNs, the first by name, byte by byte); k, p95_50 and note. Raises ValueError
when no spectrum has been used.)";

constexpr char OUTPUTS_DOC[] = R"(outputs(title=None) -> EnvelopeOutputs

The bytes psdbands-envelope writes for these spectra: csv (NAME.csv), svg
(NAME.svg, the picture; title as --title gives it) and profile
(NAME.profile.txt), identical to those of one run of the program over the same
files under the same names. Raises ValueError when no spectrum has been used.)";

// A name from Python as the envelope keeps it: the bytes of os.fsencode.
std::string name_bytes(const py::handle& name) {
    // Because empty names are refused here, an empty string in add can only mean that no name was
    // given.
    std::string bytes = file_system_path(name);
    if (bytes.empty()) throw py::value_error("a spectrum's name must not be empty");
    return bytes;
}

// Gives a unit name for the merge refusal; an empty units string goes through units_or_default
// before being turned into ASCII text.
std::string unit_text(const std::string& units) { return psd_unit_ascii(units_or_default(units)); }

// As psdbands-envelope --merge: a file of a name both hold would count twice.
void merge_or_raise(EnvelopePartial& into, const EnvelopePartial& from, bool allow_same_names) {
    // Names are checked before merge_partial runs, so a clash raises while into is still
    // unchanged; the first clashing name in from's order is the one reported.
    if (!allow_same_names) {
        for (const std::string& name : from.statistics.file_names()) {
            if (!into.statistics.holds_file_named(name)) continue;
            raise_value_error("both partials hold " + shown_name(name) +
                              ": a file merged twice counts twice, so nothing is merged (allow_same_names=True "
                              "merges different files that share a name)");
        }
    }
    // merge_partial reports differing units by returning false; since names are checked first, a
    // partial with both a clash and other units raises the name error.
    if (!merge_partial(into, from)) {
        throw py::value_error("partials of different units are not merged: one holds PSD values in " +
                              unit_text(into.units) + ", the other in " + unit_text(from.units));
    }
}

// Shared by envelope and outputs: file_count counts only spectra added to bands, so a partial
// holding only left-out files is refused too.
void require_files(const EnvelopePartial& partial) {
    if (partial.statistics.file_count() == 0)
        throw py::value_error("no spectrum has been used: an envelope needs one at least");
}

// Also serves as pickle's state function, so a pickle carries exactly the partial-file text.
py::bytes to_bytes(const EnvelopePartial& partial) { return py::bytes(partial_text(partial)); }

// The inverse of to_bytes and pickle's restore function; parse_partial returns either the partial
// or a fault with its position.
EnvelopePartial from_bytes(const py::bytes& data) {
    std::variant<EnvelopePartial, PartialFault> read = parse_partial(std::string(data));
    if (const PartialFault* fault = std::get_if<PartialFault>(&read)) {
        throw py::value_error("not a partial envelope that can be read: line " + std::to_string(fault->line) +
                              ", column " + std::to_string(fault->column) + ": " + fault->what);
    }
    // Moves the partial out of the variant instead of copying its statistics.
    return std::move(std::get<EnvelopePartial>(read));
}

py::list add(EnvelopePartial& partial, const py::handle& spectrum, const py::object& name) {
    // None leaves given empty; any given name is its nonempty file-system bytes.
    const std::string given = name.is_none() ? std::string() : name_bytes(name);
    // Without a given name, item_name derives one from the spectrum, e.g. a path's bytes; arrays
    // yield an empty name and are refused below.
    const std::string called = given.empty() ? item_name(spectrum, "") : given;
    if (called.empty())
        throw py::value_error("a spectrum given as arrays needs a name: add((frequency, psd), name='run 1')");
    // Unlike envelope(), no columns or record can be chosen here, so each file is read with the
    // default options.
    const MeasuredInput input =
        measured_item(spectrum, called, reading_options(LARGE_POINT_LIMIT, py::none(), py::none()));
    // Lines start with the item's own notes; the per-spectrum lines are appended after them in
    // order.
    std::vector<std::string> lines = input.notes;
    // Each spectrum as psdbands-envelope takes it: a record by its title, any other
    // by the name given; one refused, or whose reading stopped early, is left out.
    for (const MeasuredFile& measured : input.spectra) {
        // Only a record of a universal file (record above zero) gets the composite spectrum name;
        // any other spectrum is called by the given or derived name.
        const std::string shown = measured.record > 0 ? spectrum_name(spectrum, called, measured) : called;
        const std::string& reason = measured.refusal.empty() ? measured.read_stop : measured.refusal;
        if (measured.refusal.empty()) lines.insert(lines.end(), measured.notes.begin(), measured.notes.end());
        if (!reason.empty()) {
            // A left-out spectrum still enters the partial's count and caption list, under its
            // shown name, though it adds to no band.
            partial.statistics.add_left_out(shown_name(shown));
            lines.push_back(left_out_text(reason, shown, "envelope"));
            continue;
        }
        // A file counts once, as in one run of psdbands-envelope: a name added before
        // (file_name_key: "./x.txt" is "x.txt") is passed over, said.
        if (partial.statistics.holds_file_named(shown)) {
            const std::string key = file_name_key(shown);
            for (const std::string& earlier : partial.statistics.file_names()) {
                if (file_name_key(earlier) != key) continue;
                lines.push_back(named_again_text(shown, earlier));
                break;
            }
            continue;
        }
        const ReportSelection& report = measured.report;
        // Reached only for a spectrum neither left out nor named before, so each name holds band
        // data at most once.
        partial.statistics.add_file(shown, report.bands, report.band_count);
        if (!measured.shortfall.empty()) lines.push_back(measured.shortfall);
    }
    // Converted to Python str; an empty list means the spectrum raised no remarks.
    return system_texts(lines);
}

}  // namespace

void bind_envelope_partial(py::module_& m) {
    // Field order must match the positional arguments in envelope: statistic columns, then
    // maximum_files, then the limit columns.
    py::object table_type =
        result_type(m, "EnvelopeTable", "band centre lower upper files minimum mean maximum maximum_file k p95_50 note",
                    "What EnvelopePartial.envelope gives: one entry per band with data.");
    py::object outputs_type = result_type(m, "EnvelopeOutputs", "csv svg profile",
                                          "The bytes of psdbands-envelope's three outputs (EnvelopePartial.outputs).");

    py::class_<EnvelopePartial>(m, "EnvelopePartial", CLASS_DOC)
        .def(py::init([](const std::string& units) {
                 // The statistics start empty; units are stored exactly as given.
                 return EnvelopePartial{units, {}};
             }),
             py::arg("units") = "")
        .def("add", &add, py::arg("spectrum"), py::arg("name") = py::none(), ADD_DOC)
        .def(
            "add_left_out",
            [](EnvelopePartial& partial, const py::handle& name) {
                // Goes through name_bytes so an empty name is refused, and through shown_name as
                // add does for its left-out spectra.
                partial.statistics.add_left_out(shown_name(name_bytes(name)));
            },
            py::arg("name"),
            "add_left_out(name) -> None\n\nCounts a file left out of the envelope (one that could not be opened, "
            "say), as psdbands-envelope counts it: named in the picture's caption, in no band.")
        .def("merge", &merge_or_raise, py::arg("other"), py::kw_only(), py::arg("allow_same_names") = false, MERGE_DOC)
        .def_static(
            "merged",
            [](const py::iterable& partials, bool allow_same_names) {
                // An empty iterable returns this default partial: no files, and whatever units
                // EnvelopePartial defaults to.
                EnvelopePartial total;
                bool first = true;
                for (const py::handle item : partials) {
                    const auto& partial = item.cast<const EnvelopePartial&>();
                    // Taking the first partial's units lets the first merge pass the unit test;
                    // later partials are then compared with those units.
                    if (first) total.units = partial.units;
                    first = false;
                    // Each merge checks names against all partials merged so far, so a clash
                    // between any two inputs is caught, not only adjacent ones.
                    merge_or_raise(total, partial, allow_same_names);
                }
                return total;
            },
            py::arg("partials"), py::kw_only(), py::arg("allow_same_names") = false, MERGED_DOC)
        .def(
            "envelope",
            [table_type](const EnvelopePartial& partial) {
                require_files(partial);
                const std::vector<BandEnvelope> bands = partial.statistics.bands();
                py::list maximum_files;
                // Where envelope() reports an index, the partial reports each maximum's name as
                // text, since names here are not tied to positions.
                for (const BandEnvelope& b : bands) maximum_files.append(system_text(b.maximum_file));
                return table_type(*statistic_columns(bands), maximum_files, *limit_columns(bands));
            },
            TABLE_DOC)
        .def(
            "outputs",
            [outputs_type](const EnvelopePartial& partial, const std::optional<std::string>& title) {
                require_files(partial);
                // The maximum's profile, as psdbands-envelope --merge writes it without profile options.
                const EnvelopeTexts texts = envelope_texts(partial.statistics, partial.units, title, {});
                if (!texts.refusal.empty()) raise_value_error(texts.refusal);
                // Each text goes out as bytes, so the outputs come back unchanged, without being
                // decoded as text.
                return outputs_type(py::bytes(texts.csv), py::bytes(texts.svg), py::bytes(texts.profile));
            },
            py::arg("title") = py::none(), OUTPUTS_DOC)
        .def("to_bytes", &to_bytes,
             "to_bytes() -> bytes\n\nThe text of the partial file psdbands-envelope --partial writes for the same "
             "spectra.")
        .def_static("from_bytes", &from_bytes, py::arg("data"),
                    "from_bytes(data) -> EnvelopePartial\n\nReads what to_bytes (or psdbands-envelope --partial) "
                    "wrote. Raises ValueError, with the line and column, for bytes that are not a whole partial "
                    "of this format and these bands.")
        .def_property_readonly("units", [](const EnvelopePartial& partial) { return partial.units; })
        .def_property_readonly("file_count",
                               [](const EnvelopePartial& partial) { return partial.statistics.file_count(); })
        .def_property_readonly("left_out_count",
                               [](const EnvelopePartial& partial) { return partial.statistics.left_out_count(); })
        .def("__repr__",
             [](const EnvelopePartial& partial) {
                 // py::repr of a str gives the units quoted as Python would, e.g.
                 // EnvelopePartial(units='g', files=3, left_out=1).
                 return "EnvelopePartial(units=" + std::string(py::repr(py::str(partial.units))) +
                        ", files=" + std::to_string(partial.statistics.file_count()) +
                        ", left_out=" + std::to_string(partial.statistics.left_out_count()) + ")";
             })
        .def(py::pickle(&to_bytes, &from_bytes));
}

}  // namespace psdbands::python
