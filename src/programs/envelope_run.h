// One run of psdbands-envelope after its options are parsed: the outputs checked
// against the inputs, every file (spectrum or partial) read and added to the
// envelope, the CSV table, the picture, the profile and the test profile written
// (or the partial), the summary printed, and the exit status.
#pragma once

#include <string>
#include <vector>

#include "programs/envelope_options.h"

namespace psdbands {

// What each output's name is NAME followed by, in the order they are written; the
// test profile's only when --breakpoints asks for it.
inline constexpr const char* ENVELOPE_EXTENSIONS[] = {".csv", ".svg", ".profile.txt"};
inline constexpr char TEST_PROFILE_EXTENSION[] = ".test-profile.txt";

// The outputs' file names, in the order they are written.
std::vector<std::string> envelope_output_paths(const std::string& name, bool test_profile);

// Runs the program; problems go to standard error as "psdbands-envelope: " lines.
// Returns, of what happened to any file, the status a script must hear of first
// (worse_status): EXIT_WRITE_FAILED writing an output failed (the earlier ones
// stay as they were); EXIT_NOT_DONE a file could not be opened, an output could
// not be created, an output may not replace the file under its name (a named
// input, a file not of this program's: nothing is read or written; a listed
// input: nothing is written), the list could not be read to its end, a partial
// was refused or of other units (nothing is written), no file could be used
// (nothing is written, but for a partial), or no sound profile or test profile
// can be made of the envelope (nothing is written); EXIT_PARTIAL_INPUT reading a
// file stopped early, and that file is left out, or the stop rule left bands out;
// otherwise EXIT_COMPLETE. A file named twice (or listed twice) counts once.
int run_envelope(const EnvelopeOptions& options);

// "psdbands-envelope: " + text on standard error, after standard output is flushed.
void print_envelope_problem(const std::string& text);

}  // namespace psdbands
