// psdbands-envelope's command line: the outputs' name, the units and title, what
// the profiles are made of, whether the inputs are spectra or partial envelopes and
// whether the output is the envelope or a partial, and the files, named or listed.
#pragma once

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "text/program_names.h"
#include "envelope/envelope_levels.h"

namespace psdbands {

inline constexpr StatusReason ENVELOPE_STATUSES[] = {
    {EXIT_COMPLETE, "every file used whole"},
    {EXIT_PARTIAL_INPUT, "reading a file stopped early (it is left out) or the stop rule left bands out"},
    {EXIT_NOT_DONE, "a file could not be opened, no sound profile or test profile could be made (nothing is "
                    "written), an output not created or one would replace an input or a file that is not an "
                    "earlier output of psdbands-envelope (see --force), no file could be used, the list could "
                    "not be read, or a partial was refused (nothing is written)"},
    {EXIT_USAGE, "bad options (nothing is read or written)"},
    {EXIT_WRITE_FAILED, "writing an output or standard output failed"},
};

inline constexpr ProgramText ENVELOPE_PROGRAM = {
    ENVELOPE_PROGRAM_NAME,
    "Condenses many PSD files (frequency and PSD pairs, delimited text, or universal files "
    "whose spectral records each count as a file) into one-twelfth-octave bands and writes, "
    "per band, the count, "
    "minimum, mean, maximum and P95/50 over the files (NAME.csv), their picture (NAME.svg) and "
    "the envelope as a profile of steps at the band edges (NAME.profile.txt): the maximum, "
    "P95/50 or mean, with a margin in dB; with --breakpoints K, a test profile of K breakpoints "
    "that covers it with the least rms found (NAME.test-profile.txt). With --partial it writes the per band "
    "statistics of its files to NAME.partial instead; with --merge it reads partials, made "
    "anywhere, and writes what one run over all their files would.",
    ENVELOPE_STATUSES,
    std::size(ENVELOPE_STATUSES),
    // Examples: the foot of --help, ahead of the manual (man psdbands-envelope).
    "\nExamples:\n"
    "  psdbands-envelope --units g -o flights flight_??.csv\n"
    "  psdbands-envelope --statistic p95_50 --margin 3 --breakpoints 8 -o qual flight_??.csv\n"
    "  find /data -name '*.uff' | psdbands-envelope --partial -o part1 --files-from -",
};

struct EnvelopeOptions {
    std::string name = "envelope";  // outputs NAME.csv, NAME.svg, NAME.profile.txt (and NAME.test-profile.txt), or
                                    // NAME.partial; never empty
    std::string units;  // as given (psd_units.h reads it); empty: not given (the partials', else the files', else EU)
    std::optional<std::string> title;       // the picture's title, named in the profile; none: "Envelope of <n> files"
    ColumnChoice columns;                   // of delimited text: the frequency's and the PSD's
    bool partial = false;                   // write NAME.partial, the statistics alone; never with title
    bool merge = false;                     // the inputs are partials, not spectra
    bool allow_same_names = false;          // with merge: partials that name one file each are merged all the same
    std::optional<std::string> files_from;  // a list of more inputs, one a line; "-": standard input
    std::vector<std::string> files;         // the inputs named; at least one unless files_from is given
    bool force = false;                     // replaces files that are not earlier outputs of the program
    ProfileChoice profile;                  // --statistic, --margin, --breakpoints; never with partial
};

using EnvelopeCommandLine = ParsedCommandLine<EnvelopeOptions>;

// argv[0] is the program's name; "--" ends the options. A mistake, or no file
// and no list, is one line, "psdbands-envelope: <what>; usage: <usage>", and
// EXIT_USAGE.
EnvelopeCommandLine parse_envelope_command_line(int argc, const char* const* argv);

}  // namespace psdbands
