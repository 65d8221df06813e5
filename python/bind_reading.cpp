// psdbands.read: a spectrum file read by the programs' reader, with where and why
// reading stopped, in the programs' words.
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "array_output.h"
#include "bindings.h"
#include "cli/measured_file.h"
#include "cli/point_limits.h"
#include "core/messages.h"
#include "os_error.h"
#include "spectrum_item.h"

namespace py = pybind11;

namespace psdbands::python {

namespace {


const char* stop_name(ReadEnd end) {
    switch (end) {
    case ReadEnd::end_of_input: return "end_of_input";
    case ReadEnd::stray_character: return "stray_character";
    case ReadEnd::too_many_points: return "too_many_points";
    case ReadEnd::read_error: return "read_error";
    }
    return "read_error";
}

constexpr char READ_DOC[] = R"(read(path, max_points=20000) -> ReadResult

Reads a spectrum file as the psdbands programs do: free-format numbers taken two
by two, frequency (Hz) then PSD, up to max_points points (0 to 2**31 - 1).

Returns ReadResult(frequency, psd, stop, line, column, message):
  frequency, psd  float64 arrays of the points read, equal lengths;
  stop            'end_of_input' (the whole file was read), 'stray_character',
                  'too_many_points' or 'read_error';
  line, column    1-based, where reading stopped; None when the whole file was
                  read (or the file cannot be read again to count lines: a pipe);
  message         the programs' line on standard error, without the program's
                  name ("run.txt:4:1: 'x' cannot begin a number; reading stopped
                  there"); '' when the whole file was read.

Numbers beyond the range of a double are read as infinities with their sign;
the text "nan" or "inf" is not a number and stops reading.

Raises OSError (FileNotFoundError, IsADirectoryError, PermissionError, ...) with
the programs' words, "cannot open run.txt: No such file or directory", and errno
set, when the file cannot be opened; ValueError for max_points out of range.)";

}  // namespace

void bind_reading(py::module_& m) {
    py::object read_result = result_type(
        m, "ReadResult", "frequency psd stop line column message",
        "What psdbands.read gives: the points read and where and why reading stopped.");

    m.def(
        "read",
        [read_result](const py::object& path, std::int64_t max_points) {
            if (max_points < 0 || max_points > std::numeric_limits<std::int32_t>::max()) {
                throw py::value_error("max_points must lie between 0 and 2147483647; got " +
                                      std::to_string(max_points));
            }
            const std::string name = file_system_path(path);
            int error_number = 0;
            std::unique_ptr<MeasuredFile> file;
            {
                py::gil_scoped_release unlocked;
                file = read_measured_file(name, static_cast<std::int32_t>(max_points), error_number);
            }
            if (file == nullptr) raise_os_error(error_number, file_problem_text("cannot open", name, error_number));
            const ReadEnd end = file->spectrum.stop.end;
            py::object line = py::none();
            py::object column = py::none();
            if (file->stop_position) {
                line = py::int_(file->stop_position->line);
                column = py::int_(file->stop_position->column);
            }
            return read_result(owning_array(std::move(file->spectrum.frequency)),
                               owning_array(std::move(file->spectrum.psd)), stop_name(end), line,
                               column, system_text(file->read_stop));
        },
        py::arg("path"), py::arg("max_points") = PSDBANDS_POINT_LIMIT, READ_DOC);
}

}  // namespace psdbands::python
