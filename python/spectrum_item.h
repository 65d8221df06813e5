// One spectrum as a Python caller gives it to the functions over many files: a
// path, read as the programs read it, or arrays, condensed alike.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <pybind11/pybind11.h>

#include "cli/measured_file.h"

namespace psdbands::python {

// item is a path (str, bytes or os.PathLike), an object with frequency and psd
// attributes (a ReadResult), or a (frequency, psd) pair of array-likes. A path is
// read up to max_points points; arrays are copied into the spectrum, and name
// stands for them in the stop rule's text. Raises OSError with the programs' words
// for a file that cannot be opened, TypeError for anything else.
std::unique_ptr<MeasuredFile> measured_item(const pybind11::handle& item, const std::string& name,
                                            std::int32_t max_points);

// Whether item is a path: str, bytes or os.PathLike.
bool is_path(const pybind11::handle& item);

// path as the bytes the system opens (os.fsencode); ValueError when it holds a NUL.
std::string file_system_path(const pybind11::handle& path);

// The name an item goes by among many: a path's bytes (file_system_path), or
// name for arrays.
std::string item_name(const pybind11::handle& item, const std::string& name);

}  // namespace psdbands::python
