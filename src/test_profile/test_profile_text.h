// A test profile written for people: frequencies to three significant digits, the
// first level to three significant digits, then one slope in dB/oct a line to two
// decimals, each line's level beside it in a comment. Every rounding is chosen so
// that the file, as the profile reader reads it back, still covers the envelope.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "profile/profile.h"
#include "test_profile/covering_search.h"

namespace psdbands {

inline constexpr int FREQUENCY_DIGITS = 3;  // significant
inline constexpr int LEVEL_DIGITS = 3;      // significant
inline constexpr int SLOPE_DECIMALS = 2;    // dB/oct

enum class Rounding { down, nearest, up };

// value (above 0, finite) to `digits` (1..17) significant digits as a plain decimal
// ("97.1", "1950", "0.00412", "20"), rounded as asked: down and up give a text that
// reads back to a double at or below, or at or above, value.
std::string significant_text(double value, int digits, Rounding rounding);

struct WrittenProfile {
    std::string text;  // the breakpoint lines, LF ends
    Profile read;      // text as parse_profile reads it: covers every demand
};

// derived: at least two breakpoints, its first and last at the ends of the span,
// covering demands. The frequencies are rounded (the first down, the last up, the
// rest to nearest, with more digits where three would not keep them apart), the
// levels fitted anew to the rounded frequencies (raised to cover, then lowered to
// the demands, not below floor), the first level rounded up and each slope rounded
// up so that every breakpoint's level as read lies at or above the fitted one. No
// value when no such text covers (a level beyond the range of a double).
std::optional<WrittenProfile> write_for_people(const Profile& derived, const std::vector<Demand>& demands,
                                               double floor);

}  // namespace psdbands
