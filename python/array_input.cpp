// Array-likes checked and made float64 vectors, with the reasons for refusing one.
#include "array_input.h"

#include <limits>
#include <string>

namespace py = pybind11;

namespace psdbands::python {

namespace {

// The largest count the core's std::int32_t point count can hold; spectrum_input refuses longer
// inputs before narrowing, so point_count never wraps.
constexpr std::int64_t MAX_POINT_COUNT = std::numeric_limits<std::int32_t>::max();

// The dtype as NumPy prints it, used only inside the refusal message.
std::string dtype_text(const py::array& array) { return py::str(array.dtype()).cast<std::string>(); }

}  // namespace

// The checks run in a fixed order: masked array, conversion, kind, then dimensions; each refusal
// names the argument, so a caller can tell which of two inputs was wrong.
py::array number_array(const py::handle& values, const char* name) {
    // asarray would drop the mask and take the masked values as numbers.
    if (py::isinstance(values, py::module_::import("numpy").attr("ma").attr("MaskedArray"))) {
        throw py::type_error(std::string(name) +
                             " is a masked array, whose masked values would be taken as numbers: give "
                             "its values without them (.compressed()) or filled in (.filled(value))");
    }
    py::array array;
    try {
        array = py::module_::import("numpy").attr("asarray")(values);
    } catch (py::error_already_set& error) {
        // Only ValueError and TypeError from asarray, such as those raised for ragged nested
        // lists, become a ValueError naming the argument; any other Python error propagates
        // unchanged.
        if (!error.matches(PyExc_ValueError) && !error.matches(PyExc_TypeError)) throw;
        throw py::value_error(std::string(name) +
                              " cannot be made an array of numbers: " + py::str(error.value()).cast<std::string>());
    }
    const char kind = array.dtype().kind();
    // Kinds f, i and u are floats, signed integers and unsigned integers; every other kind is
    // refused, worded by kind, and object and any unlisted kind fall to the last wording.
    if (kind != 'f' && kind != 'i' && kind != 'u') {
        const char* what = kind == 'b'                  ? "booleans"
                           : kind == 'c'                ? "complex numbers"
                           : kind == 'U' || kind == 'S' ? "text"
                                                        : "values that are not numbers";
        throw py::type_error(std::string(name) + " must hold real numbers (a float64 array-like); it holds " + what +
                             " (dtype " + dtype_text(array) + ")");
    }
    // A scalar gives a 0-d array and is refused here, as is a column of shape (n, 1).
    if (array.ndim() != 1) {
        throw py::value_error(std::string(name) + " must be one-dimensional; it has " + std::to_string(array.ndim()) +
                              " dimensions");
    }
    return array;
}

Float64Array float64_vector(const py::array& array, const char* name) {
    // ensure gives an empty handle when the conversion fails, and that is raised as a TypeError.
    Float64Array vector = Float64Array::ensure(array);
    if (!vector) throw py::type_error(std::string(name) + " cannot be converted to float64");
    return vector;
}

SpectrumInput spectrum_input(const py::handle& frequency, const py::handle& psd) {
    // Lengths first: a strided view or another width is copied whole by the conversion.
    const py::array frequency_array = number_array(frequency, "frequency");
    const py::array psd_array = number_array(psd, "psd");
    const auto f_size = static_cast<std::int64_t>(frequency_array.size());
    const auto p_size = static_cast<std::int64_t>(psd_array.size());
    if (f_size != p_size) {
        throw py::value_error("frequency and psd must have the same length; they have " + std::to_string(f_size) +
                              " and " + std::to_string(p_size) + " values");
    }
    if (f_size > MAX_POINT_COUNT) {
        throw py::value_error("at most " + std::to_string(MAX_POINT_COUNT) + " points are taken; got " +
                              std::to_string(f_size));
    }
    // The data pointers are taken only after the arrays sit in input, so they point into buffers
    // that input keeps alive; f_size is at most MAX_POINT_COUNT here, so the narrowing fits.
    SpectrumInput input{float64_vector(frequency_array, "frequency"), float64_vector(psd_array, "psd"), nullptr,
                        nullptr, 0};
    input.frequency_data = input.frequency.data();
    input.psd_data = input.psd.data();
    input.point_count = static_cast<std::int32_t>(f_size);
    return input;
}

}  // namespace psdbands::python
