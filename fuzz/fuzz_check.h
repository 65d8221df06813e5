// The checks the fuzz targets of the readers share: a failed one aborts, which
// libFuzzer reports as a finding, and a message for people is one printable line.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace psdbands::fuzz {

inline void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}

// text is one line of printable characters: no control byte, no line end.
inline void check_one_printable_line(const std::string& text, const char* what) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        check(byte >= 0x20 && byte != 0x7F, what);
    }
}

}  // namespace psdbands::fuzz
