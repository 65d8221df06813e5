// An input opened for reading and told by what the system says of it, so that
// the outputs of a run can be held against the very file read.
#pragma once

#include <cstdio>

#include "measured/file_identity.h"

namespace psdbands {

// Opens path for binary reading. Returns the stream, or null with error_number set
// to the errno of the failed open; a directory is EISDIR. identity, when given,
// becomes what the system says of the file opened (identity_of_stream), so that
// an output is held against the very file read, not against a name.
std::FILE* open_input(const char* path, int& error_number, FileIdentity* identity = nullptr);

}  // namespace psdbands
