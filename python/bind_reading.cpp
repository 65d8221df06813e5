// psdbands.read: a spectrum file read by the programs' reader, with where and why
// reading stopped, in the programs' words.
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "array_output.h"
#include "bindings.h"
#include "measured/measured_file.h"
#include "measured/point_limits.h"
#include "core/measured_spectrum.h"
#include "os_error.h"
#include "spectrum_item.h"

namespace py = pybind11;

namespace psdbands::python {

namespace {

// Why reading ended, as ReadResult.stop names it: for bare pairs the core's reason,
// for delimited text and records their own.
const char* stop_name(const MeasuredFile& file) {
    // A refused record is named 'refused' before anything else is looked at, because its spectrum
    // was never read and neither the core's end nor the layout's own stop applies to it.
    if (!file.refusal.empty()) return "refused";
    const ReadEnd end = file.spectrum.stop.end;
    // When the core reached the end of its input, the result is 'end_of_input' whatever the
    // layout's own stop says, so a delimited text read through to its end never reports one of its
    // DataEnd reasons.
    if (end == ReadEnd::end_of_input) return "end_of_input";
    // Delimited text and records keep their own reason in file.stop; DataEnd::whole breaks out of
    // the switch and falls through to the core's reason below.
    if (file.layout != MeasuredLayout::bare_pairs) {
        switch (file.stop.end) {
        case DataEnd::whole: break;
        case DataEnd::not_a_number: return "not_a_number";
        case DataEnd::missing_column: return "missing_column";
        case DataEnd::long_line: return "long_line";
        case DataEnd::values_missing: return "values_missing";
        case DataEnd::too_many_points: return "too_many_points";
        case DataEnd::read_error: return "read_error";
        }
    }
    // Bare pairs, and other layouts whose own stop was whole, are named by the core's ReadEnd.
    switch (end) {
    case ReadEnd::end_of_input: return "end_of_input";
    case ReadEnd::stray_character: return "stray_character";
    case ReadEnd::too_many_points: return "too_many_points";
    case ReadEnd::read_error: return "read_error";
    }
    // Reached only for a ReadEnd value that none of the cases lists, which is then reported as
    // 'read_error'.
    return "read_error";
}

constexpr char READ_DOC[] = R"(read(path, max_points=20000, columns=None, record=None) -> ReadResult | list[ReadResult]

Reads a spectrum file as the psdbands programs do, up to max_points points (0 to
2**31 - 1) per spectrum: free-format numbers taken two by two, frequency (Hz) then
PSD; delimited text (comma, semicolon, tab or blanks, header lines before the data,
a footer after it); or a universal file's records of dataset 58, ASCII or binary.

columns    delimited text: the frequency's and the PSD's columns, 'A,B' or a pair,
           each a number from 1 or a header's name ('1,3', (1, 'Ch3')); None: the
           first two.
record     a universal file: the record to read (from 1, counting its dataset 58
           records); also given as the name 'path#3'.

Returns one ReadResult; for a universal file read without a record, a list of them,
one per spectral record (records of other functions are skipped, and said in notes).
ReadResult(frequency, psd, stop, line, column, message):
  frequency, psd  float64 arrays of the points read, equal lengths;
  stop            'end_of_input' (the whole spectrum was read); for bare pairs
                  'stray_character', for delimited text and records 'not_a_number',
                  'missing_column', 'long_line' or 'values_missing'; 'too_many_points',
                  'read_error'; 'refused' for a record in a list that is not read;
  line, column    1-based, where reading stopped; None when the whole spectrum was
                  read (or for a binary record's values, or a pipe);
  message         the programs' line on standard error, without the program's
                  name ("run.txt:4:1: 'x' cannot begin a number; reading stopped
                  there"); '' when the whole spectrum was read.
And, beside the tuple's fields:
  // clang-format off
  name            the path, or 'path#3' for record 3 of a universal file;
  record          that record's number; 0 for a text;
  label           the record's name or channel, or the PSD column's header name;
  unit            the PSD's unit as the file names it ('g^2/Hz'); '' when none;
  // clang-format on
  notes           the programs' other lines about it: header lines skipped, the
                  columns taken, records skipped, hints that the numbers are in dB
                  or kHz;
  degrees_of_freedom  the equivalent degrees of freedom a comment line above
                  the data states ('# degrees of freedom 70.21', as psdbands-psd
                  writes it); None when none does.

Numbers beyond the range of a double are read as infinities with their sign;
the text "nan" or "inf" is not a number and stops reading.

Raises OSError (FileNotFoundError, IsADirectoryError, PermissionError, ...) with
the programs' words, "cannot open run.txt: No such file or directory", and errno
set, when the file cannot be opened; ValueError with the programs' words when
nothing can be read from it (a column choice it cannot meet, no spectral record, a
complex record with imaginary parts), and for options out of range.)";

}  // namespace

void bind_reading(py::module_& m) {
    // The namedtuple is only the base: it fixes the six tuple fields and their order, and it is
    // the type that the subclass below derives from.
    const py::object tuple =
        py::module_::import("collections")
            .attr("namedtuple")("ReadResult", "frequency psd stop line column message", py::arg("module") = "psdbands");
    // The tuple stays the six fields; what else a result says is in attributes.
    py::dict attributes;
    attributes["__module__"] = "psdbands";
    attributes["__doc__"] = "What psdbands.read gives: the points read, where and why reading stopped, and "
                            "attributes name, record, label, unit, notes and degrees_of_freedom.";
    // A subclass made with type() and no __slots__ has an instance __dict__, unlike the namedtuple
    // it derives from, so name, record, label and the other attributes can be set on each result
    // after it is built.
    py::object read_result =
        py::module_::import("builtins").attr("type")("ReadResult", py::make_tuple(tuple), attributes);
    // The lambda below captures this subclass, so every result it returns is an instance of
    // psdbands.ReadResult.
    m.attr("ReadResult") = read_result;

    m.def(
        "read",
        [read_result](const py::object& path, std::int64_t max_points, const py::object& columns,
                      const py::object& record) -> py::object {
            // The options are built before the path is looked at and are passed to measured_item,
            // which reads the path with them.
            const MeasuredOptions options = reading_options(max_points, columns, record);
            file_system_path(path);  // a path it must be, not arrays
            MeasuredInput input = measured_item(path, "path", options);
            // A non-empty text from refusals_text makes the whole call one ValueError, raised
            // before any result is built.
            const std::string nothing = refusals_text(input, true);
            if (!nothing.empty()) raise_value_error(nothing);
            // Builds one ReadResult from one file and moves that file's frequency and PSD vectors
            // into the arrays, so each file can be turned into a result only once.
            const auto result = [&](MeasuredFile& file) {
                py::object line = py::none();
                py::object column = py::none();
                // Line and column stay None unless the file has a stop position and was not
                // refused.
                if (file.stop_position && file.refusal.empty()) {
                    line = py::int_(file.stop_position->line);
                    column = py::int_(file.stop_position->column);
                }
                // The input's own notes are copied ahead of each file's notes, so every result in
                // a list carries them, and in that order.
                std::vector<std::string> notes = input.notes;
                notes.insert(notes.end(), file.notes.begin(), file.notes.end());
                const char* const stop = stop_name(file);
                // The message is the refusal for a refused record, and otherwise read_stop, each
                // decoded as a file system name.
                py::object made = read_result(owning_array(std::move(file.spectrum.frequency)),
                                              owning_array(std::move(file.spectrum.psd)), stop, line, column,
                                              system_text(file.refusal.empty() ? file.read_stop : file.refusal));
                // The name is held as bytes and decoded through os.fsdecode, so a path that is not
                // UTF-8 comes back as the same str os.fsdecode gives for it.
                made.attr("name") = py::module_::import("os").attr("fsdecode")(py::bytes(file.name));
                made.attr("record") = file.record;
                made.attr("label") = system_text(file.label);
                made.attr("unit") = system_text(file.unit.written);
                made.attr("notes") = system_texts(notes);
                // An absent value becomes None rather than NaN, so a caller can tell that no
                // comment line gave degrees of freedom.
                made.attr("degrees_of_freedom") =
                    file.degrees_of_freedom ? py::object(py::float_(*file.degrees_of_freedom)) : py::object(py::none());
                return made;
            };
            // When gives_list says no, the result is built from the first spectrum alone and is
            // returned without a list around it.
            if (!gives_list(input)) return result(input.spectra.front());
            py::list results;
            for (MeasuredFile& file : input.spectra) results.append(result(file));
            // Otherwise one result is made for each entry of input.spectra, in their order,
            // refused records included.
            return std::move(results);
        },
        py::arg("path"), py::arg("max_points") = PSDBANDS_POINT_LIMIT, py::kw_only(), py::arg("columns") = py::none(),
        py::arg("record") = py::none(), READ_DOC);
}

}  // namespace psdbands::python
