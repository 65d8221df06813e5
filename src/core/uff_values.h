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
};

// Reads the values of header's record from lines, up to max_points points, into
// values (whose arrays keep the room they have). Stops at the dataset's closing
// mark, which it consumes, or with the last value the record declares.
ValuesRead read_ascii_values(LineSource& lines, const FunctionHeader& header,
                             std::int32_t max_points, SpectrumValues& values);

// The same from binary data of opening.data_bytes bytes, laid out as opening
// says (IEEE 754 floating point); reads no byte past them, and leaves the count
// it read in bytes_read.
ValuesRead read_binary_values(ByteSource& bytes, const FunctionHeader& header,
                              const DatasetOpening& opening, std::int32_t max_points,
                              SpectrumValues& values, std::int64_t& bytes_read);

// Moves count bytes on, or to the end of the input.
void skip_bytes(ByteSource& bytes, std::int64_t count);

}  // namespace psdbands
