// Many measured files read on two threads and handed on one at a time, in the
// order named: the envelope's way through its inputs. Memory holds two files and
// two names at most, each file read into a room of its own that is reused from
// file to file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "measured/measured_file.h"

namespace psdbands {

// One file as read, every spectrum it holds: input is null when it could not be
// opened, open_error then holding the errno. input is valid only during the call it
// is handed to.
struct FileRead {
    const MeasuredInput* input;
    int open_error;
};

// Puts the next path to read into path; false when there is none.
using NextPath = std::function<bool(std::string& path)>;

// Reads each path that next gives with read_measured_input (options: the point
// limit per spectrum, the columns) and calls take(path, read) for each, in the order
// given, on the calling thread; next is called on the calling thread too, one path
// ahead of take. The file after the one being read here is read on a second
// thread, started once for the whole run when a second path comes. An exception
// from a read reaches the caller.
void read_files_in_order(const NextPath& next, const MeasuredOptions& options,
                         const std::function<void(const std::string& path, const FileRead&)>& take);

}  // namespace psdbands
