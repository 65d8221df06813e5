// The search behind a test profile: the least-rms profile of K breakpoints at band
// edges, with levels on a lattice, that covers an envelope (dynamic programming), and
// the exact band-mean checks and moves that finish it. covering_search.cpp says why
// the search is built this way and what its result is optimal among.
#pragma once

#include <vector>

#include "profile/profile.h"
#include "test_profile/level_band.h"

namespace psdbands {

// A band the profile must cover: its reference band mean at or above level.
struct Demand {
    double lower;  // Hz
    double upper;  // Hz
    double level;  // EU^2/Hz, above 0, finite
};

struct CoveringProblem {
    // Hz, rising: where breakpoints may lie, the edges of the bands from the lowest
    // band with a level to the highest (an edge two bands share, once); the first
    // and last are the ends of the covered span.
    std::vector<double> edges;
    // The bands with a level above 0, rising; each lies between two consecutive
    // edges. A level at or below 0 is covered by any profile and makes no demand.
    std::vector<Demand> demands;
};

// bands as check_level_bands takes them, every level finite, at least one given.
CoveringProblem covering_problem(const std::vector<LevelBand>& bands);

// The lattice of levels the search puts breakpoints on: levels step_db apart from
// the top one, top_db above the highest demand, down to the first at least
// bottom_db below the lowest demand, but no more than `levels` of them. A demand
// below the lowest lattice level (53.75 dB below the highest demand by default) is
// met by every profile on the lattice.
struct Lattice {
    int levels = 256;         // 2..32767
    double step_db = 0.25;    // above 0
    double top_db = 10.0;     // 0 or more
    double bottom_db = 10.0;  // 0 or more
};
inline constexpr Lattice SEARCH_LATTICE{};

// The highest and the lowest level of the lattice, in EU^2/Hz. demands not empty.
double lattice_top(const CoveringProblem& problem, const Lattice& lattice = SEARCH_LATTICE);
double lattice_floor(const CoveringProblem& problem, const Lattice& lattice = SEARCH_LATTICE);

// Among the profiles of `breakpoints` breakpoints at distinct edges (the first and
// last edge among them) with levels on the lattice, whose straight line passes, in
// each demand's band, at or above the demand's level at the band's log-mean
// frequency (which makes the band mean at least the level), the one of least
// integral over the span; the first found of equals. Throws std::invalid_argument
// unless demands is not empty, 2 <= breakpoints <= edges.size() <= 32767.
Profile least_rms_on_lattice(const CoveringProblem& problem, int breakpoints, const Lattice& lattice = SEARCH_LATTICE);

// The condition least_rms_on_lattice puts on a profile with breakpoints at edges:
// in each demand's band the line at the band's log-mean frequency at or above the
// level, to a part in 10^12. For tests that search the lattice by other means.
bool meets_at_log_mean(const Profile& profile, const std::vector<Demand>& demands);

// The smallest ratio of the reference's band mean to the demand's level over the
// demands (1 or more: the profile covers); 0 when the profile's span does not hold
// a demand's band.
double least_cover_ratio(const Profile& profile, const std::vector<Demand>& demands);

// Raises the breakpoints of the segments that each uncovered band meets until the
// profile covers it. A band outside the profile's span is left uncovered, as
// least_cover_ratio then tells.
void raise_to_cover(Profile& profile, const std::vector<Demand>& demands);

}  // namespace psdbands
