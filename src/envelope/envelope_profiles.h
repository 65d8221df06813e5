// An envelope's profiles as psdbands-envelope writes them: NAME.profile.txt, the
// exact step profile of its levels (envelope_levels.h), and, when asked for,
// NAME.test-profile.txt, the test profile of K breakpoints that covers them; what
// a run says of them, or why no sound profile can be made. Pure functions of the
// envelope, as the other texts are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "envelope/band_envelope.h"
#include "envelope/envelope_levels.h"
#include "test_profile/test_profile.h"

namespace psdbands {

struct EnvelopeProfiles {
    // Why no sound profile can be made (no band with a level above 0 and finite,
    // or no test profile of K breakpoints covers); nothing is then to be written,
    // and the texts below are empty.
    std::string refusal;
    EnvelopeLevels levels;
    std::string profile;              // NAME.profile.txt
    std::optional<TestProfile> test;  // when choice.breakpoints is given
    std::string test_profile;         // NAME.test-profile.txt, when test is given
    std::vector<std::string> notes;   // for standard error: levels no profile meets, stand-ins
};

// '#' comment lines in both files say what they are (the statistic, the margin,
// the files used, in byte order; units and title when not empty, line ends in
// them as spaces) and why any band is bridged, left out or stood in for (one
// line for the bands without data); then the breakpoint lines. units as given (of the PSD's values: "g" is named
// "g^2/Hz"); bands as EnvelopeAccumulator::bands() gives them.
EnvelopeProfiles envelope_profiles(const std::vector<BandEnvelope>& bands, const std::vector<std::string>& used_files,
                                   const std::string& units, const std::string& title, const ProfileChoice& choice);

// "test profile of 12 breakpoints: 8.42 g rms, +0.36 dB over the maximum +3 dB
// (8.08 g rms)": the test profile's rms (three significant digits) and how far
// it lies above the rms of the levels it covers; units empty: EU.
std::string test_profile_summary(const TestProfile& test, int breakpoints, const ProfileChoice& choice,
                                 const std::string& units);

// "Maximum +3 dB", "Mean", "P95/50": the levels, for the picture's legend.
std::string levels_legend(const ProfileChoice& choice);

}  // namespace psdbands
