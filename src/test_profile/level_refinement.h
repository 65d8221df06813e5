// The levels of a profile whose breakpoint frequencies are fixed: the least
// integral over its span that still covers every demand, found from a covering
// start by a sequence of convex problems (level_refinement.cpp says why each step
// covers).
#pragma once

#include <vector>

#include "profile/profile.h"
#include "test_profile/covering_search.h"

namespace psdbands {

// profile covers demands on entry (least_cover_ratio >= 1) and has no step; its
// levels are moved, none below floor, to a point where no step of the sequence
// lowers the integral by a part in 10^12: a local least of the integral among the
// covering levels. The frequencies stay; the profile covers on return (rounding in
// the last bits mended by raise_to_cover).
void refine_levels(Profile& profile, const std::vector<Demand>& demands, double floor);

}  // namespace psdbands
