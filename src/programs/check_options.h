// psdbands-check's command line: the profile, the lines and the rms tolerance, the
// units and title, and the files to check.
#pragma once

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "profile/tolerance_text.h"
#include "shell/command_line.h"
#include "text/program_names.h"
#include "picture/picture_model.h"

namespace psdbands {

inline constexpr StatusReason CHECK_STATUSES[] = {
    {EXIT_COMPLETE, "the whole span judged and within"},
    {EXIT_NOT_JUDGED, "part of the profile's span judged by nothing"},
    {EXIT_PARTIAL_INPUT, "reading stopped early in a file"},
    {EXIT_BEYOND_ALARM, "a band or a line beyond the alarm line, or the rms beyond its tolerance"},
    {EXIT_BEYOND_ABORT, "a band or a line beyond the abort line"},
    {EXIT_NOT_DONE, "a file not checked (or its tables or picture would replace a file that is not an earlier "
                    "output of psdbands-check: see --force)"},
    {EXIT_USAGE, "bad options or a bad profile (nothing is written)"},
    {EXIT_WRITE_FAILED, "writing a table, a picture or standard output failed"},
};

inline constexpr ProgramText CHECK_PROGRAM = {
    CHECK_PROGRAM_NAME,
    "Checks measured PSD files (frequency and PSD pairs, delimited text, or universal files "
    "whose spectral records are each checked, FILE#N record N alone) against a reference "
    "profile, band by band in one-twelfth-octave bands and line by line, against alarm and "
    "abort lines in dB and a tolerance on the overall rms.",
    CHECK_STATUSES,
    std::size(CHECK_STATUSES),
    // The profile's syntax in brief and examples: the foot of --help, ahead of the
    // manual (man psdbands-profile, man psdbands-check).
    "\nProfile file: one breakpoint a line, a frequency (Hz) and a level (EU^2/Hz) or a slope\n"
    "from the breakpoint before (+6dB/oct); a frequency written twice is a step; # starts\n"
    "a comment. Tolerance lines may stand anywhere in it (DB: 3 either side, or +2/-1.5):\n"
    "  tolerance [F1 F2 [Hz]] alarm DB abort DB [allow P% [within DB]]\n"
    "  rms DB    or    rms P%\n"
    "For example:\n"
    "  20    0.026\n"
    "  50    +6dB/oct\n"
    "  800   0.16\n"
    "  2000  -6dB/oct\n"
    "  tolerance alarm 3 abort 6\n"
    "  rms 10%\n"
    "\nExamples:\n"
    "  psdbands-check --profile qual.txt run7.csv            run7.check.csv, .check-lines.csv, .check.svg\n"
    "  psdbands-check --profile qual.txt --alarm 3 --abort 6 --rms-tolerance 10% --units g run*.txt\n"
    "  psdbands-check --profile qual.txt flight.uff#3        record 3 alone",
};

struct CheckOptions {
    std::string profile_path;
    GivenTolerance tolerance;  // the lines and the rms tolerance given, each 0 or more
    std::string units;  // as given (psd_units.h reads it): "g" gives "g rms"; empty: not given (the file's, else EU)
    std::optional<std::string> title;  // the picture's title, even when empty; none: "PSD of <file>"
    ColumnChoice columns;              // of delimited text: the frequency's and the PSD's
    std::vector<std::string> inputs;   // at least one: "a.in" when none is named
    std::optional<double> dof;         // the lines' degrees of freedom given (> 0), over the files'
    bool force = false;                // replaces files that are not earlier outputs of the program
};

using CheckCommandLine = ParsedCommandLine<CheckOptions>;

// argv[0] is the program's name; "--" ends the options. A mistake is one line,
// "psdbands-check: <what>; usage: <usage>", and EXIT_USAGE. --alarm and --abort
// take "3" or "2/1.5" (dB above, then below); --rms-tolerance the same, or per
// cent ("10%").
CheckCommandLine parse_check_command_line(int argc, const char* const* argv);

}  // namespace psdbands
