// One run of psdbands-check: the profile read once, then each file checked in turn,
// its table written beside it and its summary printed.
#pragma once

#include "programs/check_options.h"

namespace psdbands {

// Reads the profile (a fault, or a line given both in the profile and on the
// command line: one line on standard error, nothing written, EXIT_USAGE), then
// checks every input in order, later files after any that failed. Returns the
// status that wins over all files (worse_status). Reasons go to standard error as
// "psdbands-check: <text>" lines, naming the file.
int run_check(const CheckOptions& options);

}  // namespace psdbands
