// Paths or arrays from Python made measured spectra, and the reading options.
#include "spectrum_item.h"

#include <cmath>
#include <limits>

#include "array_input.h"
#include "core/measured_messages.h"
#include "core/messages.h"
#include "os_error.h"

namespace py = pybind11;

namespace psdbands::python {

namespace {

MeasuredInput measured_arrays(const py::handle& frequency, const py::handle& psd, const std::string& name) {
    const SpectrumInput input = spectrum_input(frequency, psd);
    MeasuredInput measured;
    measured.path = name;
    MeasuredFile& file = measured.spectra.emplace_back();
    // From here until the return, the copies and condense_measured run with the GIL released, so
    // other Python threads may run meanwhile. No Python object may be touched in this stretch.
    // spectrum_input above reads the Python objects, so it runs while the GIL is still held.
    py::gil_scoped_release unlocked;
    const std::int32_t n = input.point_count;
    file.spectrum.frequency.assign(input.frequency_data, input.frequency_data + n);
    file.spectrum.psd.assign(input.psd_data, input.psd_data + n);
    // Arrays were read whole: no stop, so no read-stop text.
    condense_measured(file, name, n);
    return measured;
}

// One column of a pair: a number from 1, or a name.
ColumnRef column_of(const py::handle& column, const std::string& given) {
    // bool is tested before int because Python's bool is a subclass of int. Without this test,
    // True would pass as column 1.
    if (py::isinstance<py::bool_>(column)) throw py::type_error("columns takes numbers or names, not " + given);
    if (py::isinstance<py::int_>(column)) {
        const auto number = column.cast<std::int64_t>();
        // Only 1..2147483647 narrows into the int32 column number. For example, 0 or 2147483648 is
        // refused here with a ValueError.
        if (number < 1 || number > std::numeric_limits<std::int32_t>::max())
            throw py::value_error(column_choice_problem_text(given));
        return {static_cast<std::int32_t>(number), {}};
    }
    if (py::isinstance<py::str>(column)) {
        const auto name = column.cast<std::string>();
        if (name.empty()) throw py::value_error(column_choice_problem_text(given));
        // A header name goes with column number 0, and a numbered column goes with an empty name.
        return {0, name};
    }
    throw py::type_error("columns takes numbers or names, not " + given);
}

}  // namespace

MeasuredOptions reading_options(std::int64_t max_points, const py::handle& columns, const py::handle& record) {
    // The range is checked before the narrowing cast on the next line, so a value such as 2^31
    // cannot wrap. 0 is accepted.
    if (max_points < 0 || max_points > std::numeric_limits<std::int32_t>::max())
        throw py::value_error("max_points must lie between 0 and 2147483647; got " + std::to_string(max_points));
    MeasuredOptions options;
    options.max_points = static_cast<std::int32_t>(max_points);
    if (py::isinstance<py::str>(columns)) {
        std::string problem;
        // parse_column_choice fills options.columns, or fills problem with the text that the
        // ValueError carries.
        if (!parse_column_choice(columns.cast<std::string>(), options.columns, problem)) throw py::value_error(problem);
    } else if (!columns.is_none()) {
        // The repr is taken once, so the pair's error message and each column's error message all
        // quote the same value the caller passed.
        const std::string given = py::repr(columns).cast<std::string>();
        // A str never reaches this test, because strings are handled first above. Without that
        // order, a two-character string would pass as a pair.
        if (!py::isinstance<py::sequence>(columns) || py::len(columns) != 2)
            throw py::type_error("columns takes 'A,B' or a pair of numbers or names, not " + given);
        const auto pair = py::reinterpret_borrow<py::sequence>(columns);
        options.columns = {column_of(pair[0], given), column_of(pair[1], given)};
    }
    if (!record.is_none()) {
        // A bool is refused for the same reason as in column_of: record=True would otherwise read
        // as record 1.
        if (py::isinstance<py::bool_>(record) || !py::isinstance<py::int_>(record))
            throw py::type_error("record takes a record number, not " + py::repr(record).cast<std::string>());
        const auto number = record.cast<std::int64_t>();
        if (number < 1 || number > std::numeric_limits<std::int32_t>::max())
            throw py::value_error("record counts from 1; got " + std::to_string(number));
        options.record = static_cast<std::int32_t>(number);
    }
    return options;
}

bool is_path(const py::handle& item) {
    return py::isinstance<py::str>(item) || py::isinstance<py::bytes>(item) ||
           py::isinstance(item, py::module_::import("os").attr("PathLike"));
}

std::string file_system_path(const py::handle& path) {
    const py::bytes encoded = py::module_::import("os").attr("fsencode")(path);
    std::string bytes = encoded;
    // The bytes are later used as a C path, which ends at its first NUL. A path such as "a\0b"
    // would otherwise open "a".
    if (bytes.find('\0') != std::string::npos) throw py::value_error("a path holds a NUL character");
    return bytes;
}

std::string item_name(const py::handle& item, const std::string& name) {
    return is_path(item) ? file_system_path(item) : name;
}

std::string spectrum_name(const py::handle& item, const std::string& name, const MeasuredFile& file) {
    // A spectrum with a positive record number is named by its record's title. Any other spectrum
    // goes by the item's name.
    return file.record > 0 ? spectrum_title(file) : item_name(item, name);
}

MeasuredInput measured_item(const py::handle& item, const std::string& name, const MeasuredOptions& options) {
    // The path test comes first, because a str is also a sequence. A two-character path must not
    // be read as a (frequency, psd) pair.
    if (is_path(item)) {
        const std::string path = file_system_path(item);
        int error_number = 0;
        MeasuredInput input;
        bool opened = false;
        {
            py::gil_scoped_release unlocked;
            // Reading the file runs without the GIL. error_number carries the system's error code
            // out of the reader.
            opened = read_measured_input(path, options, input, error_number);
        }
        // The OSError is raised only after the scope above has ended and the GIL is held again, as
        // raising a Python exception requires.
        if (!opened) raise_os_error(error_number, file_problem_text("cannot open", path, error_number));
        return input;
    }
    // The attribute test comes before the pair test. An object with frequency and psd attributes
    // is read through them even if it is also a two-item sequence.
    if (py::hasattr(item, "frequency") && py::hasattr(item, "psd")) {
        MeasuredInput input = measured_arrays(item.attr("frequency"), item.attr("psd"), name);
        // A ReadResult keeps the degrees of freedom its file states.
        if (py::hasattr(item, "degrees_of_freedom") && !item.attr("degrees_of_freedom").is_none()) {
            const double dof = item.attr("degrees_of_freedom").cast<double>();
            // A NaN fails dof > 0.0, so zero, negative, NaN and infinite values are all ignored.
            // The spectrum then keeps whatever measured_arrays gave it.
            if (dof > 0.0 && std::isfinite(dof))
                for (MeasuredFile& file : input.spectra) file.degrees_of_freedom = dof;
        }
        return input;
    }
    if (py::isinstance<py::sequence>(item) && py::len(item) == 2) {
        const auto pair = py::reinterpret_borrow<py::sequence>(item);
        return measured_arrays(pair[0], pair[1], name);
    }
    throw py::type_error(name + " is neither a path nor a (frequency, psd) pair");
}

bool gives_list(const MeasuredInput& input) { return input.layout == MeasuredLayout::universal && input.record == 0; }

std::string refusals_text(const MeasuredInput& input, bool all_refused) {
    std::string text;
    for (const MeasuredFile& file : input.spectra) {
        if (file.refusal.empty()) {
            // With all_refused, the first spectrum that was not refused makes the whole text
            // empty. For example, refusals "a", "", "b" give "" with all_refused, and "a; b"
            // without it.
            if (all_refused) return "";
            continue;
        }
        // The separator goes only between entries, so there is no leading "; ".
        text += (text.empty() ? "" : "; ") + file.refusal;
    }
    return text;
}

}  // namespace psdbands::python
