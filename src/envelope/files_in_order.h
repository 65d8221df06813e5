// Many measured files read on two threads and handed on one at a time, in the
// order named: the envelope's way through its inputs. Memory holds two files at
// most, each read into a room of its own that is reused from file to file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cli/measured_file.h"

namespace psdbands {

// One file as read: file is null when it could not be opened, open_error then
// holding the errno. file is valid only during the call it is handed to.
struct FileRead {
    const MeasuredFile* file;
    int open_error;
};

// Reads each of paths with read_measured_file (up to max_points points) and calls
// take(index, read) for each, in the order of paths, on the calling thread. The
// file after the one being read here is read on a second thread, started once for
// the whole run. An exception from a read reaches the caller.
void read_files_in_order(const std::vector<std::string>& paths, std::int32_t max_points,
                         const std::function<void(std::size_t, const FileRead&)>& take);

}  // namespace psdbands
