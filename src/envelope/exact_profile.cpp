// The exact profile of an envelope, and its breakpoints as text that reads back bit
// for bit. A flat segment's band mean is its level to a few ulp (the closed form
// with exponent 0), far inside 1e-9 dB.
#include "envelope/exact_profile.h"

#include <algorithm>

#include "cli/csv_number.h"

namespace psdbands {

std::optional<ExactProfile> exact_profile(const std::vector<LevelBand>& bands) {
    check_level_bands(bands);
    std::size_t first = bands.size();
    std::size_t last = 0;
    for (std::size_t k = 0; k < bands.size(); ++k) {
        if (bands[k].level && is_profile_level(*bands[k].level)) {
            first = std::min(first, k);
            last = k;
        }
    }
    if (first == bands.size()) return std::nullopt;

    ExactProfile exact;
    std::vector<Breakpoint>& points = exact.profile.breakpoints;
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const LevelBand& b = bands[k];
        const bool usable = b.level && is_profile_level(*b.level);
        if (!usable) {
            if (k > first && k < last) {
                exact.bridged.push_back(b.band);
            } else if (b.level) {
                exact.left_out.push_back(b.band);
            }
            continue;
        }
        const double level = *b.level;
        if (!points.empty() && points.back().frequency == b.lower && points.back().level == level) {
            points.back().frequency = b.upper;  // the flat segment of the band below goes on
            continue;
        }
        // Joined to the band below: a step; apart from it: the straight line bridges.
        points.push_back({b.lower, level});
        points.push_back({b.upper, level});
    }
    return exact;
}

std::string breakpoint_lines(const Profile& profile) {
    std::string text;
    for (const Breakpoint& b : profile.breakpoints) {
        text += csv_number(b.frequency) + ' ' + csv_number(b.level) + '\n';
    }
    return text;
}

}  // namespace psdbands
