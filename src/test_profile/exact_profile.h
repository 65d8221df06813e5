// The profile that is the envelope: flat across each band at the band's level,
// stepping at the edge two bands share, and a straight line on log-log axes across
// bands without a level, so that the reference's band mean is the envelope's level
// in every band that has one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "profile/profile.h"
#include "test_profile/level_band.h"

namespace psdbands {

struct ExactProfile {
    // Runs from the lower edge of the lowest band with a level above 0 and finite to
    // the upper edge of the highest. Equal levels of bands that join make one flat
    // segment; bands apart (or bands between them without such a level) are joined
    // by the straight line from the upper edge of the one below to the lower edge
    // of the one above.
    Profile profile;
    std::vector<int> bridged;   // bands inside the span with no level above 0 and finite,
                                // or none: the straight line crosses them
    std::vector<int> left_out;  // bands below or above the span with a level that is not
                                // above 0 and finite: no profile meets it
};

// bands as check_level_bands takes them (it throws otherwise). No value when no band
// has a level above 0 and finite. Each band's reference band mean is its level to
// a few ulp, and never below it.
std::optional<ExactProfile> exact_profile(const std::vector<LevelBand>& bands);

// "frequency level" a line (LF), each number the shortest text that reads back to
// the same double, so that parse_profile gives the profile back bit for bit.
std::string breakpoint_lines(const Profile& profile);

}  // namespace psdbands
