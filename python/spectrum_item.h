// Spectra as a Python caller gives them to the functions: a path, read as the
// programs read it (every spectrum its file holds), or arrays, condensed alike; and
// the reading options columns= and record= as the functions take them.
#pragma once

#include <cstdint>
#include <string>

#include <pybind11/pybind11.h>

#include "measured/measured_file.h"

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
MeasuredInput measured_item(const pybind11::handle& item, const std::string& name, const MeasuredOptions& options);

// True when input is a universal file read without a record chosen: it gives one
// result per spectral record, in a list, however many it holds.
bool gives_list(const MeasuredInput& input);

// The refusals of input's spectra joined by "; ": of every one when all_refused,
// else of those refused; empty when none is (or, with all_refused, one is read).
std::string refusals_text(const MeasuredInput& input, bool all_refused);

// Whether item is a path: str, bytes or os.PathLike.
bool is_path(const pybind11::handle& item);

// path as the bytes the system opens (os.fsencode); ValueError when it holds a NUL.
std::string file_system_path(const pybind11::handle& path);

// The name an item goes by among many: a path's bytes (file_system_path), or
// name for arrays.
std::string item_name(const pybind11::handle& item, const std::string& name);

// The name a spectrum of an item goes by among many: a record's title
// ("flight.uff#3 ('Ch 3 PSD')"), else item_name.
std::string spectrum_name(const pybind11::handle& item, const std::string& name, const MeasuredFile& file);

}  // namespace psdbands::python
