// One run of psdbands-check: the profile read once, then each file checked in turn,
// its table written beside it and its summary printed.
#pragma once

#include <cstdint>

#include <vector>

#include "check/band_check.h"
#include "check/check_options.h"
#include "check/profile.h"
#include "cli/measured_file.h"
#include "cli/point_limits.h"

namespace psdbands {

// Points read from each measured file at most.
inline constexpr std::int32_t CHECK_POINT_LIMIT = LARGE_POINT_LIMIT;

// One measured file against the profile: every band, the overall rms values, and
// the file's status (status_of_bands, worse_status'd with EXIT_PARTIAL_INPUT when
// the report is not made from the whole file).
struct FileCheck {
    std::vector<BandCheck> bands;
    OverallCheck overall;
    int status;
};
FileCheck check_measured_file(const Profile& profile, const Tolerance& tolerance,
                              const MeasuredFile& measured);

// Reads the profile (a fault: one line on standard error, nothing written,
// EXIT_USAGE), then checks every input in order, later files after any that
// failed. Returns the status that wins over all files (worse_status). Reasons go
// to standard error as "psdbands-check: <text>" lines, naming the file.
int run_check(const CheckOptions& options);

}  // namespace psdbands
