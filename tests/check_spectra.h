// Spectra for the check's tests: the published component profile, its level worked
// out by hand, and measured spectra built to lie on it, one band raised or left
// empty where a test asks.
#pragma once

#include <string>
#include <vector>

#include "core/band_table.h"

namespace psdbands::test {

extern const std::string PUBLISHED_PROFILE;  // 20 0.026, 50 +6dB/oct, 800 0.16, 2000 -6 dB/oct

// The published profile's level at f, 20..2000 Hz.
double published_level(double f);

const BandTable& bands();

// Points on the published profile: in every band and part of a band within
// 20..2000 Hz, and in the part above the last band, the midpoints of
// POINTS_PER_BAND equal parts, so that each band's
// mean of points matches the mean of the level over the band to far below 0.01 dB.
// Band `raised` (0: none) is multiplied by `factor`; band `missing` (0: none)
// holds no point.
inline constexpr int POINTS_PER_BAND = 24;
std::string spectrum_on_profile(int raised = 0, double factor = 1.0, int missing = 0);

// Bands wholly within 20..2000 Hz: what the published profile covers.
bool covered(int band);

// A part of a spectrum raised (or lowered) by db.
struct Excess {
    double lower, upper;  // Hz, both included
    double db;
};

// Points from `from` to `to` Hz (both included, as far as the steps reach) at
// `spacing`, on the published profile's level (its power laws carried on beyond
// 20 and 2000 Hz), each excess applied; with dof > 0, each value times a
// chi-square variate of dof degrees of freedom over dof: the scatter of a measured
// PSD line. The same text on every run and platform for the same arguments.
std::string spectrum_at_spacing(double spacing, double from, double to, const std::vector<Excess>& excess = {},
                                int dof = 0, unsigned seed = 1);

}  // namespace psdbands::test
