// One measured spectrum judged against a profile and its tolerance: what
// psdbands-check writes for each file, and what the module's check() returns.
#pragma once

#include <optional>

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
// (check_status; the report is whole when report_is_whole). The lines are judged
// with the degrees of freedom given (> 0) when there are some, else the file's,
// else ASSUMED_DEGREES_OF_FREEDOM; the default allowances are sized for them
// (tolerance_for_scatter) when given or stated, and left as they are otherwise.
FileCheck check_measured_file(const Profile& profile, const Tolerance& tolerance, const MeasuredFile& measured,
                              std::optional<double> given_dof = std::nullopt);

}  // namespace psdbands
