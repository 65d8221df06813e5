// A number at the start of a field, by the spectrum's scanner and its full
// conversion.
#include "core/number_field.h"

#include <cmath>

#include "core/number_scan.h"
#include "core/spectrum_reader.h"

namespace psdbands {

namespace {

// Whether the number's digits, before and after the point, hold one other than 0.
bool has_nonzero_digit(const unsigned char* first, const NumberShape& shape) {
    for (int k = 0; k < shape.integer_digits; ++k)
        if (first[shape.integer_at + k] != '0') return true;
    for (int k = 0; k < shape.fraction_digits; ++k)
        if (first[shape.fraction_at + k] != '0') return true;
    return false;
}

}  // namespace

NumberField scan_number_field(std::string_view text) {
    const auto* const first = reinterpret_cast<const unsigned char*>(text.data());
    const NumberShape shape = scan_number(first, first + text.size());
    NumberField field;
    if (!has_digits(shape)) return field;
    field.length = static_cast<std::size_t>(shape.length);
    const int sign_bytes = shape.integer_at;  // the digits start after the sign, if any
    field.at_length_cap = shape.length - sign_bytes >= MAX_NUMBER_CHARS;
    field.exponent_without_digits =
        shape.exponent_digits == 0 && shape.exponent_at > shape.fraction_at + shape.fraction_digits;
    // The full conversion reads the number's own bytes alone; number_value's one
    // operation may read past them, where a field has no bytes to spare.
    field.value = number_value_in_full(first, shape);
    field.out_of_range = std::isinf(field.value) || (field.value == 0.0 && has_nonzero_digit(first, shape));
    return field;
}

bool read_whole_number(std::string_view text, double& value) {
    const NumberField field = scan_number_field(text);
    if (field.length == 0 || field.length != text.size() || field.exponent_without_digits || field.out_of_range)
        return false;
    value = field.value;
    return true;
}

}  // namespace psdbands
