// Inputs opened for reading; a folder is refused like a failed open.
#include "measured/open_input.h"

#include <cerrno>

namespace psdbands {

std::FILE* open_input(const char* path, int& error_number, FileIdentity* identity) {
    error_number = 0;
    std::FILE* stream = std::fopen(path, "rb");
    if (stream == nullptr) {
        error_number = errno;
        return nullptr;
    }
    const FileIdentity opened = identity_of_stream(stream);
    // A directory opens for reading on some systems, but holds no input.
    if (opened.state == FileState::present && opened.type == FileType::directory) {
        std::fclose(stream);
        error_number = EISDIR;
        return nullptr;
    }
    if (identity != nullptr) *identity = opened;
    return stream;
}

}  // namespace psdbands
