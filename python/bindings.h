// The parts of the Python module psdbands, each adding its functions and result
// types to the module. A new part is one more file and one more call in module.cpp.
#pragma once

#include <pybind11/pybind11.h>

namespace psdbands::python {

void bind_reading(pybind11::module_& m);           // read
void bind_bands(pybind11::module_& m);             // band_table, band_means, report
void bind_envelope(pybind11::module_& m);          // envelope
void bind_envelope_partial(pybind11::module_& m);  // EnvelopePartial
void bind_check(pybind11::module_& m);             // check
void bind_units(pybind11::module_& m);             // units
void bind_welch(pybind11::module_& m);             // welch (where psdbands-psd's library is built)

// A result type: collections.namedtuple(name, fields) placed in the module, so
// that results unpack like tuples and show their fields by name.
pybind11::object result_type(pybind11::module_& m, const char* name, const char* fields, const char* doc);

}  // namespace psdbands::python
