// psdbands-check's command line: the profile, the two lines, the units and title,
// and the files to check.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/band_check.h"
#include "cli/command_line.h"
#include "cli/program_names.h"
#include "picture/picture_model.h"

namespace psdbands {

inline constexpr ProgramText CHECK_PROGRAM = {
    CHECK_PROGRAM_NAME,
    "Checks measured PSD files against a reference profile, band by band in "
    "one-twelfth-octave bands, against alarm and abort lines in dB.",
    "Exit status: 0 every band checked within the alarm line; 2 reading stopped early in a "
    "file; 3 a band beyond the alarm line; 4 a band beyond the abort line or without data; "
    "1 a file not checked (or its table or picture would replace a file that is not an "
    "earlier output of psdbands-check: see --force); 64 bad options or a bad profile (nothing is written); 255 writing "
    "a table, a picture or standard output failed. Over several files the first of 255, 64, "
    "1, 4, 3, 2, 0 wins.",
};

struct CheckOptions {
    std::string profile_path;
    Tolerance tolerance;                // finite, 0 <= alarm <= abort
    std::string units = DEFAULT_UNITS;  // as given (psd_units.h reads it): "g" gives "g rms"; never empty
    std::optional<std::string> title;   // the picture's title, even when empty; none: "PSD of <file>"
    std::vector<std::string> inputs;    // at least one: "a.in" when none is named
    bool force = false;                 // replaces files that are not earlier outputs of the program
};

using CheckCommandLine = ParsedCommandLine<CheckOptions>;

// argv[0] is the program's name; "--" ends the options. A mistake is one line,
// "psdbands-check: <what>; usage: <usage>", and EXIT_USAGE.
CheckCommandLine parse_check_command_line(int argc, const char* const* argv);

}  // namespace psdbands
