// Counts in words.
#include "text/count_text.h"

namespace psdbands {

// Only a count of exactly 1 takes one; 0 and negative counts take many, as in "0 files".
std::string count_text(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

std::string files_text(std::int64_t count) { return count_text(count, "file", "files"); }

}  // namespace psdbands
