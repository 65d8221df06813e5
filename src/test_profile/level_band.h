// One band of an envelope as a profile is fitted to it: its edges and the level the
// profile's band mean must reach there, after the statistic and the margin. The
// exact profile and the test profile both read a list of these.
#pragma once

#include <optional>
#include <vector>

namespace psdbands {

struct LevelBand {
    int band;                     // the band's number, for messages
    double lower;                 // Hz, finite, above 0
    double upper;                 // Hz, finite, above lower
    std::optional<double> level;  // EU^2/Hz, any double; empty: the band holds no data
};

// Throws std::invalid_argument unless every band is as LevelBand says and each lies
// above the one before: lower at or above the upper before it (equal: they join).
void check_level_bands(const std::vector<LevelBand>& bands);

// A level a profile can meet exactly: above 0 and finite.
bool is_profile_level(double level);

}  // namespace psdbands
