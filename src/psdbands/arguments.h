// psdbands takes no arguments: it always reads "a.in" and writes "a.out". What it
// answers to --help and --version, and the one line that says what to do instead
// when a file is named.
#pragma once

namespace psdbands {

// Answers argv[1..argc-1], given at all: --help (-h) or --version alone print to
// standard output (status 0, or 255 when it cannot be written); anything else is
// one line on standard error naming what to do instead, and EXIT_USAGE. Nothing
// is read or written.
int answer_arguments(int argc, const char* const* argv);

}  // namespace psdbands
