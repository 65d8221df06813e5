// The data record of dataset 58 (record 12) made points: values from ASCII lines
// or from binary data, an abscissa per point or one from the minimum and the
// increment, real ordinates or complex ones whose imaginary parts must be zero.
#pragma once

#include <cstdint>

#include "core/line_source.h"
#include "core/measured_spectrum.h"
#include "core/uff_header.h"

namespace psdbands {

struct ValuesRead {
    DataStop stop;  // whole, not_a_number, values_missing, too_many_points or read_error
    // The first point whose ordinate has an imaginary part other than zero.
    bool imaginary = false;
    std::int64_t imaginary_point = 0;  // 1-based
    double imaginary_frequency = 0.0;
    double imaginary_part = 0.0;
    bool dataset_closed = false;  // ASCII: the dataset's closing mark was read
    // Binary: the bytes the opening line declares run into a line that opens a
    // dataset (a mark, then a dataset number), where reading now stands.
    bool dataset_ahead = false;
    std::int64_t dataset_offset = 0;
    // A value that is no finite number (a NaN or an infinity, or an abscissa
    // beyond a double's range): the first such point, 1-based, and which value.
    bool not_finite = false;
    std::int64_t not_finite_point = 0;
    bool not_finite_frequency = false;  // else the PSD or its imaginary part
    double not_finite_value = 0.0;
    // ASCII: values after the last the record declares, before its closing mark;
    // the first of them stands at extra_offset.
    std::int64_t extra_values = 0;
    std::int64_t extra_offset = 0;
};

// Reads the values of header's record from lines, up to max_points points, into
// values (whose arrays keep the room they have). Stops at the dataset's closing
// mark, which it consumes, or with the last value the record declares.
ValuesRead read_ascii_values(LineSource& lines, const FunctionHeader& header, std::int32_t max_points,
                             SpectrumValues& values);

// The same from binary data of opening.data_bytes bytes, laid out as opening
// says (IEEE 754 floating point), which bytes stands at; moves past them all,
// but stops before a line within them that opens a dataset (dataset_ahead).
ValuesRead read_binary_values(ByteSource& bytes, const FunctionHeader& header, const DatasetOpening& opening,
                              std::int32_t max_points, SpectrumValues& values);

// Moves count bytes on, or to the end of the input, from the first byte of
// binary data; stops before a line within them that opens a dataset, and then
// returns true.
bool skip_bytes(ByteSource& bytes, std::int64_t count);

}  // namespace psdbands
