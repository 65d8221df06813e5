// The amplitude unit shown for a PSD: the one given, else the default "EU" (an
// engineering unit), in pictures, summaries, profiles and partial envelopes alike.
#pragma once

#include <string>

namespace psdbands {

// The unit of the PSD's values when a program is given none: "PSD (EU²/Hz)".
inline constexpr char DEFAULT_UNITS[] = "EU";

// units when not empty, else DEFAULT_UNITS.
inline std::string units_or_default(const std::string& units) {
    return units.empty() ? std::string(DEFAULT_UNITS) : units;
}

}  // namespace psdbands
