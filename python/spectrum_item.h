// Spectra as a Python caller gives them to the functions: a path, read as the
// programs read it (every spectrum its file holds), or arrays, condensed alike; and
// the reading options columns= and record= as the functions take them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <pybind11/pybind11.h>

#include "cli/measured_file.h"

namespace psdbands::python {

// The reading options: max_points; columns None, "A,B" or a pair of column numbers
// (from 1) or header names; record None or a record number from 1. ValueError or
// TypeError for anything else, in the words of the programs' --columns.
MeasuredOptions reading_options(std::int64_t max_points, const pybind11::handle& columns,
                                const pybind11::handle& record);

// item is a path (str, bytes or os.PathLike; "path#N" for record N of a universal
// file, when no file has that name), an object with frequency and psd attributes
// (a ReadResult), or a (frequency, psd) pair of array-likes. A path gives every
// spectrum its file holds (refusals included); arrays give one, copied into it and
// named name in the stop rule's text. Raises OSError with the programs' words for a
// file that cannot be opened, TypeError for anything else.
MeasuredInput measured_item(const pybind11::handle& item, const std::string& name,
                            const MeasuredOptions& options);

// True when input is a universal file read without a record chosen: it gives one
// result per spectral record, in a list, however many it holds.
bool gives_list(const MeasuredInput& input);

// The refusals of input's spectra joined by "; ", when every spectrum is refused;
// otherwise empty.
std::string nothing_read_text(const MeasuredInput& input);

// True for a path: str, bytes or os.PathLike.
bool is_path(const pybind11::handle& item);

// Raises ValueError with words, as file_text makes them Python text. Never returns.
[[noreturn]] void raise_value_error(const std::string& words);

// Text from a file, or a line quoting it, as Python text: UTF-8, a byte that is not
// as "\xe9" (a label or header written in another encoding stays readable).
pybind11::str file_text(const std::string& text);
pybind11::list file_texts(const std::vector<std::string>& texts);

// path as the bytes the system opens (os.fsencode); ValueError when it holds a NUL.
std::string file_system_path(const pybind11::handle& path);

}  // namespace psdbands::python
