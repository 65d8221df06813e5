// The Python module psdbands: psdbands' exact one-twelfth-octave bands on NumPy
// arrays, computed by the same core as the programs.
#include <pybind11/pybind11.h>

#include "bindings.h"
#include "text/version.h"

namespace py = pybind11;

namespace psdbands::python {

// The namedtuple is made with module 'psdbands', given doc as its docstring and set on the module
// under name; it is returned so that a binding can capture it and build its results.
py::object result_type(py::module_& m, const char* name, const char* fields, const char* doc) {
    py::object type =
        py::module_::import("collections").attr("namedtuple")(name, fields, py::arg("module") = "psdbands");
    type.attr("__doc__") = doc;
    m.attr(name) = type;
    return type;
}

}  // namespace psdbands::python

// Each bind call adds its own functions and types to m, and bind_reading is called first.
PYBIND11_MODULE(psdbands, m) {
    m.doc() = "psdbands' one-twelfth-octave bands of a power spectral density, on NumPy arrays.\n"
              "\n"
              "Every value is computed by the core of the psdbands programs, so it is bit for bit\n"
              "what they write. Band i (1..76) is at index i - 1 of every per-band array and holds\n"
              "the frequencies f with lower[i] <= f < upper[i].\n"
              "\n"
              "NaN and infinities: a frequency that is NaN or infinite lies in no band, and its\n"
              "PSD value is not counted. A NaN PSD value makes its band's mean NaN; +inf or -inf\n"
              "make it that infinity, and both together NaN (the report writes 1.#INFe+000,\n"
              "-1.#INFe+000 and -1.#INDe+000). A NaN last frequency stops nothing: the stop rule\n"
              "compares every lower edge with it and none lies above it.";
    // The project's version, the one every program's --version prints.
    m.attr("__version__") = py::str(static_cast<const char*>(psdbands::PROGRAM_VERSION));
    psdbands::python::bind_reading(m);
    psdbands::python::bind_bands(m);
    psdbands::python::bind_envelope(m);
    psdbands::python::bind_envelope_partial(m);
    psdbands::python::bind_check(m);
    psdbands::python::bind_units(m);
#ifdef PSDBANDS_WELCH
    // psdbands.welch and Welch exist only in a build that defines PSDBANDS_WELCH; otherwise the
    // module has neither of them.
    psdbands::python::bind_welch(m);
#endif
}
