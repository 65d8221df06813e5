// What every program does around the core with the system: standard descriptors
// held at start, inputs opened for reading and told by what they are, and
// one-line messages on standard error that start with the program's name.
#pragma once

#include <cstdio>
#include <string>

#include "measured/open_input.h"

namespace psdbands {

// psdbands' input, which psdbands-plot and psdbands-check read when no file is named.
inline constexpr char PSDBANDS_INPUT[] = "a.in";

// A standard descriptor left closed by the caller is the next one that an open
// hands out: an output file could become descriptor 1 and take in whatever
// standard output still held. /dev/null takes the place of each closed one; a
// closed standard output is remembered, for standard_output_written. A reader of
// standard output that has gone is then told like any failed write, instead of
// ending the run (SIGPIPE is ignored). Each program starts with this.
void hold_standard_descriptors();

// Writes out standard output. False once it has failed, now or at an earlier
// call (closed at start included); the first failure is said on standard error,
// "<program>: cannot write standard output: <reason>", and no later one.
bool standard_output_written(const char* program);

// What became of an output written whole.
enum class OutputWrite {
    written,
    not_created,   // it could not be created or emptied: nothing of it is there
    write_failed,  // created, but a write or the close failed: it may be incomplete
};

// Creates or empties path, writes bytes to it and closes it, binary; says a failure
// on standard error as "<program>: cannot create <path>: <reason>" or "cannot write".
// In place: for a device or a pipe, which has no earlier file to keep (RunOutputs
// writes every other output whole or not at all).
OutputWrite write_output_file(const char* program, const std::string& path, const std::string& bytes);

// The status an output's fate gives: EXIT_COMPLETE when written, EXIT_NOT_DONE when
// not created, EXIT_WRITE_FAILED when it may be incomplete.
int output_write_status(OutputWrite written);

// Writes "<program>: <text>" and a line end to standard error, after flushing
// standard output so that the two interleave in order on a terminal. Nothing for
// an empty text.
void say(const char* program, const std::string& text);

}  // namespace psdbands
