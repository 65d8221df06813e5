// A count with its noun, in the one form every output and message gives it:
// "1 file", "3 files", "0 bands".
#pragma once

#include <cstdint>
#include <string>

namespace psdbands {

// count, a space, and one when count is 1, else many: count_text(3, "band", "bands").
std::string count_text(std::int64_t count, const char* one, const char* many);

// "1 file", "3 files".
std::string files_text(std::int64_t count);

}  // namespace psdbands
