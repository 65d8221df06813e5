// The names of the files a program writes beside an input: the input's name with
// its extension replaced ("run1.txt" gives "run1.svg" and "run1.check.csv").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace psdbands {

// input_path with the extension of its file's name replaced by extension (".svg",
// ".check.csv"). The extension is the last '.' in the file's own name (after the
// last '/', or '\' on Windows) and what follows it, unless that '.' begins the
// name: "run1.txt" gives "run1.svg", "a.in" "a.svg", "data.d/run1"
// "data.d/run1.svg", ".profile" ".profile.svg". Empty when the path names no file
// to write beside: "", ".", "..", or a path ending in a separator or in one of
// those. Plain string rules: no file system is asked.
std::string path_beside(std::string_view input_path, std::string_view extension);

// The same for one of several spectra a file holds, record (from 1) of a universal
// file: ".<record>" goes before extension, so that each record has outputs of its
// own ("flight.uff" and record 3 give "flight.3.svg"). record 0 is path_beside.
std::string path_beside(std::string_view input_path, std::int32_t record, std::string_view extension);

// Where the file's own name starts in path: after its last '/' (or '\' on Windows).
std::size_t file_name_start(std::string_view path);

// Whether path ends in a file's own name: not "", ".", "..", nor a path ending in
// a separator or in one of those ("-o dir/" names no file to write).
bool names_a_file(std::string_view path);

}  // namespace psdbands
