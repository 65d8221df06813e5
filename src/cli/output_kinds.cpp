// An output known by its opening bytes, and the maker's line of a picture.
#include "cli/output_kinds.h"

#include <cstring>

#include "cli/version.h"

namespace psdbands {

std::size_t opening_bytes() {
    std::size_t most = 0;
    for (const OutputKind& kind : OUTPUT_KINDS) most = kind.opening.size() > most ? kind.opening.size() : most;
    return most;
}

bool opens_as_output_of(const char* program, std::string_view first_bytes) {
    if (first_bytes.empty()) return true;
    for (const OutputKind& kind : OUTPUT_KINDS) {
        if (std::strcmp(kind.program, program) == 0 && first_bytes.substr(0, kind.opening.size()) == kind.opening)
            return true;
    }
    return false;
}

std::string svg_made_by(const char* program, std::string svg) {
    constexpr std::string_view DECLARATION = "<?xml";
    const std::size_t line_end = svg.compare(0, DECLARATION.size(), DECLARATION) == 0 ? svg.find('\n') : std::string::npos;
    const std::size_t at = line_end == std::string::npos ? 0 : line_end + 1;
    svg.insert(at, std::string("<!-- ") + program + " " + PROGRAM_VERSION + " -->\n");
    return svg;
}

}  // namespace psdbands
