// An output known by its opening bytes, and the maker's line of a picture.
#include "text/output_kinds.h"

#include <cstring>

#include "text/version.h"

namespace psdbands {

// Takes the larger of opening length and mark_within for each kind, then the largest over all
// kinds.
std::size_t opening_bytes() {
    std::size_t most = 0;
    for (const OutputKind& kind : OUTPUT_KINDS) {
        const std::size_t reach = kind.opening.size() > kind.mark_within ? kind.opening.size() : kind.mark_within;
        most = reach > most ? reach : most;
    }
    return most;
}

bool opens_as_output_of(const char* program, std::string_view first_bytes) {
    if (first_bytes.empty()) return true;
    for (const OutputKind& kind : OUTPUT_KINDS) {
        if (std::strcmp(kind.program, program) != 0 || first_bytes.substr(0, kind.opening.size()) != kind.opening)
            continue;
        // A kind with a mark also needs it within the first mark_within bytes, so the PNG and PDF
        // rows must name their maker.
        if (kind.mark.empty() || first_bytes.substr(0, kind.mark_within).find(kind.mark) != std::string_view::npos)
            return true;
    }
    return false;
}

std::string svg_made_by(const char* program, std::string svg) {
    constexpr std::string_view DECLARATION = "<?xml";
    // Only text opening with "<?xml" has a declaration; the comment goes after its first newline,
    // or at the start when there is none.
    const std::size_t line_end =
        svg.compare(0, DECLARATION.size(), DECLARATION) == 0 ? svg.find('\n') : std::string::npos;
    const std::size_t at = line_end == std::string::npos ? 0 : line_end + 1;
    svg.insert(at, std::string("<!-- ") + program + " " + PROGRAM_VERSION + " -->\n");
    return svg;
}

}  // namespace psdbands
