// Which file a name or an open stream is, as the system says it (device and index),
// so that no output ever replaces a file the run reads; and where a chain of
// links ends, so that an output replaces the file a link names, not the link.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace psdbands {

enum class FileState {
    absent,   // no file of that name (ENOENT, ENOTDIR): nothing there can be replaced
    present,  // device and index say which file it is
    unknown,  // the system could not say (error_number): it may be any file
};

enum class FileType { regular, directory, other };  // other: a device, a pipe, a socket

struct FileIdentity {
    FileState state = FileState::unknown;
    int error_number = 0;  // unknown: why
    FileType type = FileType::other;
    std::uint64_t device = 0;
    std::uint64_t index = 0;
    unsigned permissions = 0;  // present: the mode bits (POSIX), for a file that replaces it
};

// What path names, links followed.
FileIdentity identity_of_path(const std::string& path);

// What the file open as stream is.
FileIdentity identity_of_stream(std::FILE* stream);

// Whether writing to output could replace input. Only regular files and folders
// hold what a write would destroy; a device or a pipe is never "the same file".
enum class Overlap {
    apart,    // known to be different files, or either is absent
    same,     // one file
    unknown,  // either could not be told (its error_number says why)
};
Overlap overlap(const FileIdentity& input, const FileIdentity& output);

// The error_number of the identity that could not be told, of two.
int unknown_error(const FileIdentity& input, const FileIdentity& output);

// Whether names a and b reach one entry of one folder, whether or not a file is
// there: the same own name (after the last separator) in folders that are one,
// by identity ("x.csv", "./x.csv", "d/../x.csv"), or by the same text where a
// folder cannot be told. A link in the own name is not followed. Outputs are
// told apart by this, not by the identities of the files they replace, which
// another run may change between two looks (and the system may then give a
// freed index to another file).
bool same_entry(const std::string& a, const std::string& b);

// The path at the end of path's chain of symbolic links, each relative link read
// from the folder of the link ("out.svg" -> "../pictures/run.svg"); path itself
// when it is no link or names nothing. Returns an errno (ELOOP for a chain longer
// than the system's own limit), or 0. Windows: path as it is.
int final_path(const std::string& path, std::string& end);

#if defined(_WIN32)
// The errno that stands for a Windows system error code (GetLastError()).
int errno_of_system_error(unsigned long error);
#endif

}  // namespace psdbands
