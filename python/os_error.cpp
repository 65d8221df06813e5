// OSError and ValueError raised, and texts returned, with the programs' words.
#include "os_error.h"

namespace py = pybind11;

namespace psdbands::python {

py::str system_text(const std::string& bytes) {
    PyObject* text = PyUnicode_DecodeFSDefaultAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
    if (text == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(text);
}

py::list system_texts(const std::vector<std::string>& texts) {
    py::list list;
    for (const std::string& text : texts) list.append(system_text(text));
    return list;
}

void raise_os_error(int error_number, const std::string& words) {
    // OSError(errno, text) picks the subclass; the instance is made from that class
    // with the words alone, so that str() of it is the words.
    const py::object os_error = py::module_::import("builtins").attr("OSError");
    const py::object subclass = py::type::of(os_error(error_number, ""));
    py::object error = subclass(system_text(words));
    error.attr("errno") = error_number;
    PyErr_SetObject(subclass.ptr(), error.ptr());
    throw py::error_already_set();
}

void raise_value_error(const std::string& words) {
    PyErr_SetObject(PyExc_ValueError, system_text(words).ptr());
    throw py::error_already_set();
}

}  // namespace psdbands::python
