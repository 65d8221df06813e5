// One run of psdbands-check: the profile read once, then each file checked in turn,
// its table written beside it and its summary printed.
#pragma once

#include <cstdint>

#include <vector>

#include "check/band_check.h"
#include "programs/check_options.h"
#include "check/check_verdict.h"
#include "profile/profile.h"
#include "measured/measured_file.h"
#include "measured/point_limits.h"

namespace psdbands {

// Points read from each measured file at most.
inline constexpr std::int32_t CHECK_POINT_LIMIT = LARGE_POINT_LIMIT;

// The frequency from which the report holds nothing: the lower edge of the first
// band above the last point read (the stop rule's end), or +inf when there is none.
double report_reach(const MeasuredFile& measured);

// One measured file against the profile and its tolerance: the bands, the lines
// within the report's reach, the rms, what nothing judged, and the status
// (check_status; the report is whole when report_is_whole).
FileCheck check_measured_file(const Profile& profile, const Tolerance& tolerance,
                              const MeasuredFile& measured);

// Reads the profile (a fault, or a line given both in the profile and on the
// command line: one line on standard error, nothing written, EXIT_USAGE), then
// checks every input in order, later files after any that failed. Returns the
// status that wins over all files (worse_status). Reasons go to standard error as
// "psdbands-check: <text>" lines, naming the file.
int run_check(const CheckOptions& options);

}  // namespace psdbands
