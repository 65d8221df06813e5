// One measured spectrum judged against a profile and its tolerance: what
// psdbands-check writes for each file, and what the module's check() returns.
#pragma once

#include "check/band_check.h"
#include "check/check_verdict.h"
#include "measured/measured_file.h"
#include "profile/profile.h"

namespace psdbands {

// The frequency from which the report holds nothing: the lower edge of the first
// band above the last point read (the stop rule's end), or +inf when there is none.
double report_reach(const MeasuredFile& measured);

// One measured file against the profile and its tolerance: the bands, the lines
// within the report's reach, the rms, what nothing judged, and the status
// (check_status; the report is whole when report_is_whole).
FileCheck check_measured_file(const Profile& profile, const Tolerance& tolerance,
                              const MeasuredFile& measured);

}  // namespace psdbands
