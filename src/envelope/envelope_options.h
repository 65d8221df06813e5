// psdbands-envelope's command line: the outputs' name, the units and title, and
// the files to condense.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/program_names.h"

namespace psdbands {

inline constexpr ProgramText ENVELOPE_PROGRAM = {
    ENVELOPE_PROGRAM_NAME,
    "Condenses many PSD files into one-twelfth-octave bands and writes, per band, the count, "
    "minimum, mean, maximum and P95/50 over the files (NAME.csv), their picture (NAME.svg) and "
    "the maximum envelope as a profile (NAME.profile.txt).",
    "Exit status: 0 every file used whole; 2 reading a file stopped early (it is left out) or "
    "the stop rule left bands out; 1 a file could not be opened, an output not created or one "
    "would replace an input or a file that is not an earlier output of psdbands-envelope (see "
    "--force), or no file could be used; 255 writing an output or standard "
    "output failed; 64 bad options (nothing is read or written).",
};

struct EnvelopeOptions {
    std::string name = "envelope";     // outputs NAME.csv, NAME.svg and NAME.profile.txt; never empty
    std::string units;                 // as given (psd_units.h reads it); empty: not given, EU in the picture
    std::optional<std::string> title;  // the picture's title, named in the profile; none: "Envelope of <n> files"
    std::vector<std::string> files;    // at least one
    bool force = false;                // replaces files that are not earlier outputs of the program
};

using EnvelopeCommandLine = ParsedCommandLine<EnvelopeOptions>;

// argv[0] is the program's name; "--" ends the options. A mistake or no file is
// one line, "psdbands-envelope: <what>; usage: <usage>", and EXIT_USAGE.
EnvelopeCommandLine parse_envelope_command_line(int argc, const char* const* argv);

}  // namespace psdbands
