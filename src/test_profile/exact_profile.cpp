// The exact profile of an envelope, and its breakpoints as text that reads back bit
// for bit. A flat segment's band mean is its level to a few ulp (the closed form
// with exponent 0), far inside 1e-9 dB, and never below it.
#include "test_profile/exact_profile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "profile/reference.h"
#include "text/csv_table.h"

namespace psdbands {
namespace {

// The closed form can give a flat band's mean an ulp or two below its level: the
// flat run of breakpoints holding the band is raised an ulp at a time until the
// mean is not below the level, so that no band of the envelope lies above it.
void reach_level(Profile& profile, double lower, double upper, double level) {
    constexpr int ULPS_AT_MOST = 16;
    std::vector<Breakpoint>& points = profile.breakpoints;
    std::size_t first = 0;
    while (first + 1 < points.size() && points[first + 1].frequency <= lower) ++first;
    std::size_t last = first;
    while (last + 1 < points.size() && points[last].frequency < upper) ++last;
    for (int ulp = 0; ulp < ULPS_AT_MOST && *reference_band_mean(profile, lower, upper) < level; ++ulp) {
        for (std::size_t k = first; k <= last; ++k) {
            points[k].level = std::nextafter(points[k].level, std::numeric_limits<double>::infinity());
        }
    }
}

}  // namespace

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
    for (const LevelBand& b : bands) {
        if (b.level && is_profile_level(*b.level)) reach_level(exact.profile, b.lower, b.upper, *b.level);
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
