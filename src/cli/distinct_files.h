// The files of a run over many files, each file once: a name that reaches a file
// named before it (./run.txt after run.txt, a link, a hard link) is dropped with a
// line saying so, so that no file counts twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/file_identity.h"

namespace psdbands {

// Regular files known by device and index, each with a number given when it was
// first named, so that a run of any length tells a file named again at once.
// Only regular files repeat: a pipe or a device read twice gives other bytes each
// time, and a name the system cannot tell is kept (opening it tells what is wrong).
class FilesNamed {
  public:
    // When identity is a regular file named before, the number it was given then;
    // otherwise -1, and identity is remembered with number.
    std::int64_t earlier(const FileIdentity& identity, std::int64_t number);

  private:
    struct Key {
        std::uint64_t device;
        std::uint64_t index;
        bool operator==(const Key& other) const { return device == other.device && index == other.index; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept {
            return static_cast<std::size_t>(key.index * 0x9e3779b97f4a7c15u ^ key.device);
        }
    };
    std::unordered_map<Key, std::int64_t, KeyHash> numbers_;
};

// files in order, without those that the system says are a file named earlier
// (same device and index); "<program>: <repeat> is <first> named again; it is
// counted once" on standard error for each dropped. A name the system cannot
// tell is kept: opening it tells what is wrong. named, when given, remembers
// each file kept, numbered by its place in the result.
std::vector<std::string> distinct_files(const char* program, const std::vector<std::string>& files,
                                        FilesNamed* named = nullptr);

}  // namespace psdbands
