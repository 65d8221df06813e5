// The records of a universal file's dataset 58 before its data: the ID lines, the
// function's type and channel (record 6), the data's type, count and spacing
// (record 7) and the axes' labels (records 8 to 11); and the line that opens a
// dataset, with the layout of a binary one ("    58b     1     2 ...").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/measured_spectrum.h"

namespace psdbands {

inline constexpr int UNIVERSAL_FUNCTION_DATASET = 58;
inline constexpr int FUNCTION_HEADER_LINES = 11;  // records 1 to 11

// Function types of record 6 read as spectra: the power spectral density and the
// energy spectral density; an auto spectrum when its unit is per hertz.
inline constexpr int FUNCTION_AUTO_SPECTRUM = 2;
inline constexpr int FUNCTION_PSD = 9;
inline constexpr int FUNCTION_ESD = 10;

// Ordinate data types of record 7.
inline constexpr int ORDINATE_REAL_SINGLE = 2;
inline constexpr int ORDINATE_REAL_DOUBLE = 4;
inline constexpr int ORDINATE_COMPLEX_SINGLE = 5;
inline constexpr int ORDINATE_COMPLEX_DOUBLE = 6;

// The line after a dataset's opening mark.
struct DatasetOpening {
    bool read = false;    // a dataset number in the first six columns
    int number = 0;       // 58, 151, 2411, ...
    bool binary = false;  // 'b' after the number
    // Binary datasets: the fields after the 'b'; layout_read when all four are there.
    bool layout_read = false;
    int byte_order = 0;            // 1 little endian, 2 big endian
    int float_format = 0;          // 1 VAX, 2 IEEE 754, 3 IBM
    std::int64_t ascii_lines = 0;  // lines of records before the binary data
    std::int64_t data_bytes = 0;   // bytes of binary data
};

DatasetOpening read_dataset_opening(const std::string& line);

// What is wrong with the records of a dataset 58 before its data.
enum class HeaderFault {
    none,
    unreadable,     // record 6 or 7 does not give its numbers
    ordinate_type,  // record 7's data type is none of 2, 4, 5, 6
    spacing,        // record 7's spacing is neither 0 (uneven) nor 1 (even)
    increment,      // even spacing: an increment of 0, or a minimum or an increment beyond a double's range
};

struct FunctionHeader {
    std::string id_line;  // record 1, blanks around it left out
    std::string channel;  // "node 12 +Z" from record 6's response node and direction; empty when not given
    int function_type = 0;
    int ordinate_type = 0;
    std::int64_t point_count = 0;
    bool even = false;  // abscissa from a minimum and an increment
    double abscissa_minimum = 0.0;
    double abscissa_increment = 0.0;
    OrdinateUnit unit;
    // Record 8's units label names kilohertz: each abscissa value times 1000 is in Hz.
    bool abscissa_kilohertz = false;
    std::string abscissa_units;  // record 8's units label, as written
    HeaderFault fault = HeaderFault::none;
    int fault_record = 0;          // the record (6 or 7) at fault
    std::int64_t fault_value = 0;  // the data type or spacing at fault
};

// Reads records 1 to 11 from lines (FUNCTION_HEADER_LINES of them).
FunctionHeader read_function_header(const std::vector<std::string>& lines);

// True for the function types read as spectral densities: 9 and 10, and 2 when the
// ordinate's unit is per hertz (a denominator "Hz", or a label ending "/Hz").
bool is_spectral_density(const FunctionHeader& header);

inline bool is_complex(int ordinate_type) {
    return ordinate_type == ORDINATE_COMPLEX_SINGLE || ordinate_type == ORDINATE_COMPLEX_DOUBLE;
}
inline bool is_double(int ordinate_type) {
    return ordinate_type == ORDINATE_REAL_DOUBLE || ordinate_type == ORDINATE_COMPLEX_DOUBLE;
}

// The name of a function type (record 6) for messages: "time response"; null when unknown.
const char* function_type_name(int function_type);

}  // namespace psdbands
