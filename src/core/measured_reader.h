// The one reader of measured files: bare pairs exactly as psdbands reads a.in,
// delimited text (comma, semicolon, tab or blanks; header lines, footers, a column
// choice, decimal commas), and universal files (dataset 58, ASCII and binary),
// each spectrum with the lines to tell about it and hints where its numbers are
// plainly in another unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/column_choice.h"
#include "core/measured_spectrum.h"

namespace psdbands {

struct MeasuredOptions {
    std::int32_t max_points = 0;  // points per spectrum at most
    ColumnChoice columns;         // delimited text: the frequency's and the PSD's columns
    // Universal files: the record to read (1-based, counting every dataset 58 in
    // file order), or 0 for every spectral record. A text holds record 1 alone.
    std::int32_t record = 0;
    // The plain way (number_by_number) reads bare pairs number by number and
    // delimited text line by line: the reference the fast ways are held against.
    ReadWay way = ReadWay::pair_layouts_first;
};

// A stream that cannot seek (a pipe) is read whole into memory first, up to this;
// one such stream at a time in a process, whatever thread reads it.
inline constexpr std::int64_t PIPE_BYTES_LIMIT = std::int64_t{256} * 1024 * 1024;

// Reads the measured file open as stream, standing at its start, named path in
// messages and spectrum names, into read (whose spectra's arrays keep their room
// for the next file). Bare pairs are read by the core's reader from the stream as
// psdbands reads them, with the same points, stop and stop position.
void read_measured(std::FILE* stream, const std::string& path, const MeasuredOptions& options, MeasuredRead& read);
MeasuredRead read_measured(std::FILE* stream, const std::string& path, const MeasuredOptions& options);

// The same from the size bytes at bytes.
MeasuredRead read_measured(const unsigned char* bytes, std::size_t size, const std::string& path,
                           const MeasuredOptions& options);

}  // namespace psdbands
