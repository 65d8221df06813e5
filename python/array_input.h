// Array-likes from Python made into the core's input: one-dimensional float64 in C
// order. Memory that already is that is borrowed, not copied.
#pragma once

#include <cstdint>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

namespace psdbands::python {

using Float64Array = pybind11::array_t<double, pybind11::array::c_style | pybind11::array::forcecast>;

// A frequency and PSD pair as the core takes them.
struct SpectrumInput {
    Float64Array frequency;
    Float64Array psd;
    const double* frequency_data;
    const double* psd_data;
    std::int32_t point_count;
};

// values (named name in messages) as a one-dimensional NumPy array of real numbers,
// not yet converted (numpy.asarray: an array or a view of one stays itself).
// Integers and floats of any width are taken; masked arrays, booleans, complex
// numbers, text and other objects raise TypeError, other dimensions than one ValueError.
pybind11::array number_array(const pybind11::handle& values, const char* name);

// array as float64 in C order: itself where it is that already, else a converted copy.
Float64Array float64_vector(const pybind11::array& array, const char* name);

// Both arrays, which must have the same length, at most 2^31 - 1 (ValueError):
// their lengths are held before either is copied.
SpectrumInput spectrum_input(const pybind11::handle& frequency, const pybind11::handle& psd);

}  // namespace psdbands::python
