// Why the search is built this way. A profile is straight on log-log axes between
// breakpoints: with x = ln f and y = ln P, y is piecewise linear in x. The integral
// (the rms squared) is that of e^(x + y) dx over the span, and a band's mean is the
// integral over the band over its width. Both are convex in the breakpoints'
// log-levels, so "band mean >= level" keeps the outside of a convex set: the
// covering profiles do not form a convex set of log-levels (in the levels
// themselves the band means are concave and the constraints convex, but the
// integral is then concave: no better). A descent from a poor start can stop in a
// poor corner.
//
// Two facts make an exact search over a lattice possible instead.
// 1. With breakpoints at band edges each band lies within one segment, where y is
//    linear. By Jensen's inequality the band mean (the mean of e^y over f uniform in
//    the band) is at least e^y(x_b), x_b the mean of ln f over the band: a line at or
//    above the level at x_b covers the band. That condition is linear in the
//    segment's end levels. It asks for more than covering, by about
//    e^(var(ln f) n^2 / 2) for the segment's exponent n: nothing on a flat segment,
//    0.01 dB for a twelfth-octave band at 12 dB/oct, 0.09 dB for a quarter-octave
//    band there, decibels on the steep sides of a narrow peak.
// 2. With levels on a lattice a profile is a path through (edge, level) states, and
//    a segment's integral and whether it covers its bands depend on its two ends
//    alone: dynamic programming over (breakpoints used, edge, level) finds the least
//    integral exactly. A segment's integral C(u, v) in its end log-levels has a
//    positive mixed derivative, and its covering (u, v) form an up-set, so by
//    Topkis's theorem the best u for an end level v does not rise as v rises: each
//    segment's row is found by divide and conquer in O(G log G) for G levels, not
//    O(G^2).
// The levels found are then moved off the lattice to a local least of the integral
// under the exact band means (level_refinement.cpp), which takes back the
// lattice's rounding and 1's allowance for the edges chosen.
//
// What the result is optimal among. The search is exact among profiles with
// breakpoints at band edges and levels on the lattice that meet 1's condition. Any
// covering profile with breakpoints at band edges, raised by 1's allowance and then
// up to the lattice, is among them; so the search's rms lies at most half a lattice
// step (0.125 dB by default) plus half that allowance above the least rms of
// covering profiles with breakpoints at band edges, and the refinement only lowers
// it. Where the allowance is large the search may choose other edges than the
// best, and breakpoints off the edges are not searched: the tests measure the
// whole gap against a brute-force search.
#include "test_profile/covering_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "profile/reference.h"
#include "core/portable_math.h"

namespace psdbands {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double LN10 = 2.302585092994046;  // ln 10, rounded
constexpr int MOST_LEVELS = 32767;          // a level and an edge fit an int16_t back pointer
constexpr int MOST_EDGES = 32767;

// Below this |z|, expm1(z) / z is taken with expm1; above it e^z - 1 from the
// tables loses under 3 bits to cancellation.
constexpr double PHI_DIRECT = 0.5;

// A band as the lattice search sees it: the interval (edge k to k + 1) that holds
// it, its log-mean frequency (ln f relative to the first edge) and its level in
// lattice steps (real, level 0 the lattice floor).
struct LatticeDemand {
    int interval;
    double x_mean;
    double steps;
};

// The mean of ln(f / f0) for f uniform over [lower, upper]:
// (upper ln upper - lower ln lower) / (upper - lower) - 1, taken as
// ln(lower / f0) + r ln r / (r - 1) - 1 with r = upper / lower.
double log_mean_frequency(double lower, double upper, double f0) {
    const double r = upper / lower;
    return portable_log(lower / f0) + r * portable_log(r) / (r - 1.0) - 1.0;
}

double highest_demand(const CoveringProblem& problem) {
    double highest = 0.0;
    for (const Demand& d : problem.demands) highest = std::max(highest, d.level);
    return highest;
}

// The levels of the lattice for the problem: from the top to bottom_db below the
// lowest demand, at most lattice.levels.
int lattice_levels(const CoveringProblem& problem, const Lattice& lattice) {
    double lowest = highest_demand(problem);
    for (const Demand& d : problem.demands) lowest = std::min(lowest, d.level);
    const double span_db = 10.0 * portable_log10(highest_demand(problem) / lowest) + lattice.top_db + lattice.bottom_db;
    const double needed = std::ceil(span_db / lattice.step_db) + 1.0;
    return static_cast<int>(std::min<double>(std::min(lattice.levels, MOST_LEVELS), needed));
}

// The DP's tables for K breakpoints over N + 1 edges: for each count of breakpoints
// used k (1..K), end edge j and end level g, the least integral so far and where
// the last segment came from.
class LatticeSearch {
  public:
    LatticeSearch(const CoveringProblem& problem, int breakpoints, const Lattice& lattice);
    Profile run();

  private:
    std::size_t at(int k, int j) const {
        return (static_cast<std::size_t>(k) * static_cast<std::size_t>(edge_count_) + static_cast<std::size_t>(j)) *
               levels_;
    }
    bool state_used(int k, int j) const;
    void prepare_segment(int i, int j);
    void best_into(int k, int i, int j);
    void divide(int v_low, int v_high, int u_low, int u_high);

    const CoveringProblem& problem_;
    const int levels_;  // of the lattice
    const double step_db_;
    int breakpoints_;
    int edge_count_;
    double top_;
    std::vector<double> x_;                  // ln(edge / first edge)
    std::vector<LatticeDemand> demands_;     // rising by interval
    std::vector<std::size_t> first_demand_;  // of each interval, and one past the last
    std::vector<double> step_power_;         // e^(d·step), d = -(G-1)..G-1, at d + G - 1
    std::vector<double> cost_;               // D[k][j][g]
    std::vector<std::int16_t> from_edge_;
    std::vector<std::int16_t> from_level_;

    // The segment being merged: its cost factors, C(u, v) = e^(u·step) A(v - u)
    // with levels in steps below the top and A(d) kept at G - 1 - d so that u
    // walks it upward; the least covering start level for each end level; the
    // start and end rows. G is levels_.
    std::vector<double> segment_cost_;
    std::vector<double> need_;         // the least start level for each end level, real
    std::vector<double> level_steps_;  // 0, 1, ..., G - 1
    std::vector<int> least_start_;
    std::vector<int> row_least_from_;  // for each u, the first least of the start row from u on
    const double* start_row_ = nullptr;
    double* end_row_ = nullptr;
    std::int16_t* end_from_edge_ = nullptr;
    std::int16_t* end_from_level_ = nullptr;
    int start_edge_ = 0;
};

LatticeSearch::LatticeSearch(const CoveringProblem& problem, int breakpoints, const Lattice& lattice)
    : problem_(problem), levels_(lattice_levels(problem, lattice)), step_db_(lattice.step_db),
      breakpoints_(breakpoints), edge_count_(static_cast<int>(problem.edges.size())),
      top_(lattice_top(problem, lattice)), x_(problem.edges.size()), first_demand_(problem.edges.size(), 0),
      step_power_(2 * levels_ - 1), segment_cost_(2 * levels_ - 1), need_(levels_), level_steps_(levels_),
      least_start_(levels_), row_least_from_(levels_) {
    for (int v = 0; v < levels_; ++v) level_steps_[v] = v;
    const double f0 = problem.edges.front();
    for (int e = 0; e < edge_count_; ++e) x_[e] = portable_log(problem.edges[e] / f0);
    for (int d = -(levels_ - 1); d <= levels_ - 1; ++d) {
        step_power_[d + levels_ - 1] = portable_pow10(d * step_db_ / 10.0);
    }
    // Each demand's interval: the edge at its lower edge.
    int interval = 0;
    for (const Demand& d : problem.demands) {
        while (problem.edges[interval + 1] <= d.lower) ++interval;
        const double steps = 10.0 * portable_log10(d.level / top_) / step_db_ + (levels_ - 1);
        if (steps > 0.0) {  // below the floor every lattice level covers it
            demands_.push_back({interval, log_mean_frequency(d.lower, d.upper, f0), steps});
        }
    }
    for (int e = 0, k = 0; e < edge_count_; ++e) {
        while (k < static_cast<int>(demands_.size()) && demands_[k].interval < e) ++k;
        first_demand_[e] = static_cast<std::size_t>(k);
    }
    const std::size_t cells = static_cast<std::size_t>(breakpoints + 1) * problem.edges.size() * levels_;
    cost_.assign(cells, INF);
    from_edge_.assign(cells, -1);
    from_level_.assign(cells, -1);
}

// Whether a path of k breakpoints may end at edge j and still become one of K
// breakpoints ending at the last edge.
bool LatticeSearch::state_used(int k, int j) const {
    const int last = edge_count_ - 1;
    if (k == 1) return j == 0;
    if (j == last) return k == breakpoints_;
    return k < breakpoints_ && j >= k - 1 && last - j >= breakpoints_ - k;
}

// The segment from edge i to edge j: which start levels can cover its bands for
// each end level, and its cost factors.
void LatticeSearch::prepare_segment(int i, int j) {
    const double length = x_[j] - x_[i];
    std::vector<double>& need = need_;
    std::fill(need.begin(), need.end(), -INF);
    for (std::size_t k = first_demand_[i]; k < first_demand_[j]; ++k) {
        const LatticeDemand& d = demands_[k];
        // The line at x_mean, (1 - t) u + t v, must reach d.steps.
        const double t = (d.x_mean - x_[i]) / length;
        const double a = d.steps / (1.0 - t);
        const double b = t / (1.0 - t);
        for (int v = 0; v < levels_; ++v) need[v] = std::max(need[v], a - b * level_steps_[v]);
    }
    for (int v = 0; v < levels_; ++v) {
        least_start_[v] = need[v] <= 0.0 ? 0 : need[v] > levels_ - 1 ? levels_ : static_cast<int>(std::ceil(need[v]));
    }
    // C(u, v) = f_i ∫0..L e^(t + u' + (v' - u') t / L) dt, levels u', v' in nepers
    // below the top: e^u' f_i L phi(L + v' - u'), phi(z) = (e^z - 1) / z.
    const double step = step_db_ * LN10 / 10.0;
    const double start = problem_.edges[i] / problem_.edges.front();
    const double growth = problem_.edges[j] / problem_.edges[i];  // e^L
    for (int d = -(levels_ - 1); d <= levels_ - 1; ++d) {
        const double z = length + d * step;
        double phi = 1.0;
        if (std::fabs(z) < PHI_DIRECT) {
            if (z != 0.0) phi = portable_expm1(z) / z;
        } else {
            phi = (growth * step_power_[d + levels_ - 1] - 1.0) / z;
        }
        segment_cost_[levels_ - 1 - d] = start * length * phi;
    }
}

// The best start level u, within [u_low, u_high], for each end level v within
// [v_low, v_high]; the best u does not rise with v.
void LatticeSearch::divide(int v_low, int v_high, int u_low, int u_high) {
    if (v_low > v_high) return;
    const int v = v_low + (v_high - v_low) / 2;
    double best = INF;
    int best_u = -1;
    const int first_u = std::max(u_low, least_start_[v]);
    // A start above the least of the row from first_u on costs more there and
    // more on the segment: it cannot be the best.
    const int last_u = first_u < levels_ ? std::min(u_high, row_least_from_[first_u]) : u_high;
    for (int u = first_u; u <= last_u; ++u) {
        const double c = start_row_[u] + step_power_[u] * segment_cost_[u - v + levels_ - 1];
        if (c < best) {
            best = c;
            best_u = u;
        }
    }
    if (best_u < 0) {  // no start covers: none does for a lower v either
        divide(v + 1, v_high, u_low, u_high);
        return;
    }
    if (best < end_row_[v]) {
        end_row_[v] = best;
        end_from_edge_[v] = static_cast<std::int16_t>(start_edge_);
        end_from_level_[v] = static_cast<std::int16_t>(best_u);
    }
    divide(v_low, v - 1, best_u, u_high);
    divide(v + 1, v_high, u_low, best_u);
}

void LatticeSearch::best_into(int k, int i, int j) {
    start_row_ = &cost_[at(k - 1, i)];
    int lowest = 0;  // reachable start levels are an up-set: raising the end keeps a line above
    while (lowest < levels_ && start_row_[lowest] == INF) ++lowest;
    if (lowest == levels_) return;
    row_least_from_[levels_ - 1] = levels_ - 1;
    for (int u = levels_ - 2; u >= 0; --u) {
        const int above = row_least_from_[u + 1];
        row_least_from_[u] = start_row_[u] <= start_row_[above] ? u : above;
    }
    end_row_ = &cost_[at(k, j)];
    end_from_edge_ = &from_edge_[at(k, j)];
    end_from_level_ = &from_level_[at(k, j)];
    start_edge_ = i;
    int v_low = 0;
    while (v_low < levels_ && least_start_[v_low] >= levels_) ++v_low;
    divide(v_low, levels_ - 1, lowest, levels_ - 1);
}

Profile LatticeSearch::run() {
    const int last = edge_count_ - 1;
    std::fill(cost_.begin() + static_cast<std::ptrdiff_t>(at(1, 0)),
              cost_.begin() + static_cast<std::ptrdiff_t>(at(1, 0) + levels_), 0.0);
    // Pairs by end edge: every path into edge i is complete before a segment leaves it.
    for (int j = 1; j <= last; ++j) {
        for (int i = 0; i < j; ++i) {
            bool prepared = false;
            for (int k = 2; k <= breakpoints_; ++k) {
                if (!state_used(k, j) || !state_used(k - 1, i)) continue;
                if (!prepared) {
                    prepare_segment(i, j);
                    prepared = true;
                }
                best_into(k, i, j);
            }
        }
    }
    const double* end = &cost_[at(breakpoints_, last)];
    int g = static_cast<int>(std::min_element(end, end + levels_) - end);
    std::vector<Breakpoint> points(static_cast<std::size_t>(breakpoints_));
    int j = last;
    for (int k = breakpoints_; k >= 1; --k) {
        points[static_cast<std::size_t>(k - 1)] = {problem_.edges[j],
                                                   top_ * portable_pow10(-(levels_ - 1 - g) * step_db_ / 10.0)};
        if (k == 1) break;
        const std::size_t cell = at(k, j) + static_cast<std::size_t>(g);
        j = from_edge_[cell];
        g = from_level_[cell];
    }
    return Profile{points};
}

// The segments (k to k + 1) that a band meets: first..last.
void segments_meeting(const Profile& profile, const Demand& d, std::size_t& first, std::size_t& last) {
    const std::vector<Breakpoint>& p = profile.breakpoints;
    first = 0;
    while (first + 2 < p.size() && p[first + 1].frequency <= d.lower) ++first;
    last = first;
    while (last + 2 < p.size() && p[last + 1].frequency < d.upper) ++last;
}

// 0 when the profile's span does not hold the band.
double cover_ratio(const Profile& profile, const Demand& d) {
    const std::optional<double> mean = reference_band_mean(profile, d.lower, d.upper);
    return mean ? *mean / d.level : 0.0;
}

}  // namespace

CoveringProblem covering_problem(const std::vector<LevelBand>& bands) {
    check_level_bands(bands);
    std::size_t first = bands.size();
    std::size_t last = 0;
    for (std::size_t k = 0; k < bands.size(); ++k) {
        if (bands[k].level) {
            first = std::min(first, k);
            last = k;
        }
    }
    CoveringProblem problem;
    for (std::size_t k = first; k <= last && k < bands.size(); ++k) {
        const LevelBand& b = bands[k];
        if (problem.edges.empty() || problem.edges.back() != b.lower) problem.edges.push_back(b.lower);
        problem.edges.push_back(b.upper);
        if (b.level && *b.level > 0.0) problem.demands.push_back({b.lower, b.upper, *b.level});
    }
    return problem;
}

double lattice_top(const CoveringProblem& problem, const Lattice& lattice) {
    return highest_demand(problem) * portable_pow10(lattice.top_db / 10.0);
}

double lattice_floor(const CoveringProblem& problem, const Lattice& lattice) {
    return lattice_top(problem, lattice) *
           portable_pow10(-(lattice_levels(problem, lattice) - 1) * lattice.step_db / 10.0);
}

Profile least_rms_on_lattice(const CoveringProblem& problem, int breakpoints, const Lattice& lattice) {
    if (problem.demands.empty() || breakpoints < 2 || breakpoints > static_cast<int>(problem.edges.size()) ||
        problem.edges.size() > static_cast<std::size_t>(MOST_EDGES)) {
        throw std::invalid_argument("a lattice search needs demands and 2 to edges.size() breakpoints");
    }
    return LatticeSearch(problem, breakpoints, lattice).run();
}

bool meets_at_log_mean(const Profile& profile, const std::vector<Demand>& demands) {
    constexpr double TOLERANCE = 1e-12;
    const std::vector<Breakpoint>& p = profile.breakpoints;
    const double f0 = p.front().frequency;
    for (const Demand& d : demands) {
        std::size_t first = 0;
        std::size_t last = 0;
        segments_meeting(profile, d, first, last);
        if (first != last) return false;  // not within one segment
        const double x = log_mean_frequency(d.lower, d.upper, f0);
        const double xa = portable_log(p[first].frequency / f0);
        const double xb = portable_log(p[first + 1].frequency / f0);
        const double t = (x - xa) / (xb - xa);
        const double line = (1.0 - t) * portable_log(p[first].level) + t * portable_log(p[first + 1].level);
        if (line < portable_log(d.level) - TOLERANCE) return false;
    }
    return true;
}

double least_cover_ratio(const Profile& profile, const std::vector<Demand>& demands) {
    double least = INF;
    for (const Demand& d : demands) least = std::min(least, cover_ratio(profile, d));
    return least;
}

void raise_to_cover(Profile& profile, const std::vector<Demand>& demands) {
    // Raising every breakpoint of the segments a band meets by the shortfall raises
    // the line over the whole band by it; the margin covers the rounding.
    constexpr double MARGIN = 1.0 + 1e-12;
    constexpr int RAISES_AT_MOST = 8;  // one does it but for rounding
    for (const Demand& d : demands) {
        for (int round = 0; round < RAISES_AT_MOST; ++round) {
            const double ratio = cover_ratio(profile, d);
            if (!(ratio < 1.0 && ratio > 0.0)) break;  // covered, or beyond help
            std::size_t first = 0;
            std::size_t last = 0;
            segments_meeting(profile, d, first, last);
            for (std::size_t k = first; k <= last + 1; ++k) {
                profile.breakpoints[k].level = profile.breakpoints[k].level / ratio * MARGIN;
            }
        }
    }
}

}  // namespace psdbands
