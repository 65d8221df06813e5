// A test profile derived from an envelope: K breakpoints joined by straight lines on
// log-log axes whose band mean, as psdbands-check computes it, is at or above the
// envelope's level in every band with data, with the least rms the search finds
// (covering_search.cpp gives the method and what it is optimal among), written for
// people in the profile format.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "profile/profile.h"
#include "test_profile/level_band.h"

namespace psdbands {

inline constexpr int TEST_PROFILE_BREAKPOINTS_MIN = 2;
inline constexpr int TEST_PROFILE_BREAKPOINTS_MAX = 20;

struct TestProfile {
    Profile derived;   // breakpoints at band edges as searched, levels lowered to the bands
    std::string text;  // the breakpoint lines for people (test_profile_text.h), LF ends
    Profile written;   // text as parse_profile reads it; it covers every band with data
    double rms;        // of written over its span, as psdbands-check gives it (EU rms)
    // sqrt(sum of level × width) over the bands with data; no value when that sum
    // is below 0. excess_db = 20 log10(rms / envelope_rms) when it has one.
    std::optional<double> envelope_rms;
    std::optional<double> excess_db;
};

enum class NoTestProfile {
    breakpoints_out_of_range,  // K outside TEST_PROFILE_BREAKPOINTS_MIN..MAX
    no_level,                  // no band with a level above 0: nothing to cover
    level_not_finite,          // a band's level is infinite or not a number: nothing covers it
    too_few_edges,             // K breakpoints need K band edges in the span
    not_written,               // levels beyond the range the integrals are worked out in, or no
                               // text in the profile format covers
};

struct TestProfileRefusal {
    NoTestProfile reason;
    int band;         // level_not_finite: the band; otherwise 0
    std::string why;  // for people: "band 52's level is not a number; no profile covers it"
};

// bands as check_level_bands takes them (it throws otherwise), in rising order;
// bands without data may be given between others: their edges are places for a
// breakpoint, and they make no demand.
std::variant<TestProfile, TestProfileRefusal> derive_test_profile(const std::vector<LevelBand>& bands, int breakpoints);

}  // namespace psdbands
