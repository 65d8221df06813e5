// The files of a run over many files, each file once: a name that reaches a file
// named before it (./run.txt after run.txt, a link, a hard link) is dropped with a
// line saying so, so that no file counts twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "measured/file_identity.h"

namespace psdbands {

// Regular files known by device and index, each with a number given when it was
// first named, so that a run of any length tells a file named again at once.
// Only regular files repeat: a pipe or a device read twice gives other bytes each
// time, and a name the system cannot tell is kept (opening it tells what is wrong).
// 24 bytes a file in a table at most 7/8 full: 3 MB for 100,000 files.
class FilesNamed {
  public:
    // When identity is a regular file named before, the number it was given then;
    // otherwise -1, and identity is remembered with number (0 or more).
    std::int64_t earlier(const FileIdentity& identity, std::int64_t number);

  private:
    struct Entry {
        std::uint64_t device;
        std::uint64_t index;
        std::int64_t number;  // -1: a free entry
    };
    static_assert(sizeof(Entry) == 24, "three words a file");

    // The entry of device and index: theirs, or the free one where they belong.
    Entry& place(std::uint64_t device, std::uint64_t index);
    void grow();

    std::vector<Entry> table_;  // open addressing, linear probing; size a power of two
    std::size_t count_ = 0;
};

// files in order, without those that the system says are a file named earlier
// (same device and index); "<program>: <repeat> is <first> named again; it is
// counted once" on standard error for each dropped. A name the system cannot
// tell is kept: opening it tells what is wrong. named, when given, remembers
// each file kept, numbered by its place in the result.
std::vector<std::string> distinct_files(const char* program, const std::vector<std::string>& files,
                                        FilesNamed* named = nullptr);

}  // namespace psdbands
