// The reference a profile draws: straight lines on log-log axes between its
// breakpoints, that is a power law on each segment, and its exact integrals: the
// mean level over a band and the rms over the profile's span, in closed form.
#pragma once

#include <optional>

#include "profile/profile.h"

namespace psdbands {

// Why the reference between two neighbouring breakpoints (a.frequency <=
// b.frequency, levels above 0; a step, at one frequency, is always sound) cannot
// be worked out finitely, or none: their
// frequencies' or levels' ratio beyond a double (1e-300 then 1e300 Hz; levels
// 1e-300 then 1e300, whose ratio 1e600 makes the slope infinite and every level on
// it NaN), or an integral over the segment beyond a double.
enum class SegmentFault { none, frequency_ratio, level_ratio, integral };
SegmentFault segment_fault(const Breakpoint& a, const Breakpoint& b);

// The integral of the reference from a to b, their segment alone (EU^2).
double whole_segment_integral(const Breakpoint& a, const Breakpoint& b);

// The level at f (EU^2/Hz) for f within [first, last] breakpoint frequency; no
// value outside. At a breakpoint, its own level; at a step, the level after it, as
// a band holds its lower edge.
std::optional<double> reference_level(const Profile& profile, double f);

// The integral of the reference over [lower, upper] (EU^2), when the profile covers
// it: first frequency <= lower < upper <= last frequency. No value otherwise.
std::optional<double> reference_integral(const Profile& profile, double lower, double upper);

// reference_integral over the band divided by its width (EU^2/Hz), or no value.
std::optional<double> reference_band_mean(const Profile& profile, double lower, double upper);

// The square root of the integral over the whole profile (EU rms).
double reference_rms(const Profile& profile);

}  // namespace psdbands
