// A path or arrays from Python made one measured spectrum.
#include "spectrum_item.h"

#include "array_input.h"
#include "core/messages.h"
#include "os_error.h"

namespace py = pybind11;

namespace psdbands::python {

namespace {

std::unique_ptr<MeasuredFile> measured_arrays(const py::handle& frequency, const py::handle& psd,
                                              const std::string& name) {
    const SpectrumInput input = spectrum_input(frequency, psd);
    auto file = std::make_unique<MeasuredFile>();
    py::gil_scoped_release unlocked;
    const std::int32_t n = input.point_count;
    file->spectrum.frequency.assign(input.frequency_data, input.frequency_data + n);
    file->spectrum.psd.assign(input.psd_data, input.psd_data + n);
    // Arrays were read whole: no stop, so no read-stop text.
    condense_measured(*file, name, n);
    return file;
}

}  // namespace

bool is_path(const py::handle& item) {
    return py::isinstance<py::str>(item) || py::isinstance<py::bytes>(item) ||
           py::isinstance(item, py::module_::import("os").attr("PathLike"));
}

std::string file_system_path(const py::handle& path) {
    const py::bytes encoded = py::module_::import("os").attr("fsencode")(path);
    std::string bytes = encoded;
    if (bytes.find('\0') != std::string::npos) throw py::value_error("a path holds a NUL character");
    return bytes;
}

std::string item_name(const py::handle& item, const std::string& name) {
    return is_path(item) ? file_system_path(item) : name;
}

std::unique_ptr<MeasuredFile> measured_item(const py::handle& item, const std::string& name,
                                            std::int32_t max_points) {
    if (is_path(item)) {
        const std::string path = file_system_path(item);
        int error_number = 0;
        std::unique_ptr<MeasuredFile> file;
        {
            py::gil_scoped_release unlocked;
            file = read_measured_file(path, max_points, error_number);
        }
        if (file == nullptr) raise_os_error(error_number, file_problem_text("cannot open", path, error_number));
        return file;
    }
    if (py::hasattr(item, "frequency") && py::hasattr(item, "psd"))
        return measured_arrays(item.attr("frequency"), item.attr("psd"), name);
    if (py::isinstance<py::sequence>(item) && py::len(item) == 2) {
        const auto pair = py::reinterpret_borrow<py::sequence>(item);
        return measured_arrays(pair[0], pair[1], name);
    }
    throw py::type_error(name + " is neither a path nor a (frequency, psd) pair");
}

}  // namespace psdbands::python
