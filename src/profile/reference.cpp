// Closed-form integrals of the power-law segments. On a segment the level is
// L(f) = L(a) (f / a)^n, so its integral from a to b is L(a) a ((b/a)^(n+1) - 1) / (n+1),
// taken as L(a) a expm1((n+1) ln(b/a)) / (n+1): exact in the limit n = -1 (where it
// is L(a) a ln(b/a)) and without cancellation near it. A step is a segment of no
// width: it adds nothing, and its exponent is never asked for.
#include "profile/reference.h"
#include "core/portable_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace psdbands {

namespace {

// The exponent n of the power law from a to b.
double exponent_between(const Breakpoint& a, const Breakpoint& b) {
    if (a.level == b.level) return 0.0;
    return portable_log(b.level / a.level) / portable_log(b.frequency / a.frequency);
}

// The exponent n of the segment from breakpoint k to k + 1.
double segment_exponent(const Profile& profile, std::size_t k) {
    return exponent_between(profile.breakpoints[k], profile.breakpoints[k + 1]);
}

// The level at f on segment k (its ends included).
double level_on_segment(const Profile& profile, std::size_t k, double f) {
    const Breakpoint& a = profile.breakpoints[k];
    if (f == a.frequency) return a.level;
    if (f == profile.breakpoints[k + 1].frequency) return profile.breakpoints[k + 1].level;
    return a.level * portable_pow(f / a.frequency, segment_exponent(profile, k));
}

// (e^(m x) - 1) / m, with its limit x at m = 0.
double growth(double m, double x) {
    if (m == 0.0) return x;
    return portable_expm1(m * x) / m;
}

// The integral over [lower, upper] within segment k. It starts from L(lower) lower;
// where that product falls below the normal doubles on a rising L(f) f, its digits
// are lost (it may be 0 where the integral is far above the smallest double), and the
// same integral is taken from the upper end instead: L(upper) upper (1 - (lower /
// upper)^(n+1)) / (n+1), the larger product.
double segment_integral(const Profile& profile, std::size_t k, double lower, double upper) {
    if (!(upper > lower)) return 0.0;
    const double n = segment_exponent(profile, k);
    const double span = portable_log(upper / lower);
    const double from_lower = level_on_segment(profile, k, lower) * lower;
    if (from_lower >= std::numeric_limits<double>::min() || !(n + 1.0 > 0.0)) return from_lower * growth(n + 1.0, span);
    return level_on_segment(profile, k, upper) * upper * growth(-(n + 1.0), span);
}

// The segment holding f: the last k with breakpoint k at or below f, capped at the
// last segment. f must lie within the profile.
std::size_t segment_holding(const Profile& profile, double f) {
    const auto& points = profile.breakpoints;
    const auto above = std::upper_bound(points.begin(), points.end(), f,
                                        [](double value, const Breakpoint& p) { return value < p.frequency; });
    const std::size_t k = static_cast<std::size_t>(above - points.begin()) - 1;
    return std::min(k, points.size() - 2);
}

bool covers(const Profile& profile, double lower, double upper) {
    return lower >= profile.breakpoints.front().frequency && upper <= profile.breakpoints.back().frequency &&
           lower < upper;
}

}  // namespace

SegmentFault segment_fault(const Breakpoint& a, const Breakpoint& b) {
    if (a.frequency == b.frequency) return SegmentFault::none;  // a step: no slope, no integral
    if (!std::isfinite(b.frequency / a.frequency)) return SegmentFault::frequency_ratio;
    const double ratio = b.level / a.level;
    if (!std::isfinite(ratio) || !(ratio > 0.0)) return SegmentFault::level_ratio;
    // L(f) f is a power law too, so its largest value on the segment is at an end;
    // the integral of any part of the segment starts from it.
    if (!std::isfinite(a.level * a.frequency) || !std::isfinite(b.level * b.frequency)) return SegmentFault::integral;
    const Profile segment{{a, b}};
    if (!std::isfinite(segment_integral(segment, 0, a.frequency, b.frequency))) return SegmentFault::integral;
    return SegmentFault::none;
}

double whole_segment_integral(const Breakpoint& a, const Breakpoint& b) {
    const Profile segment{{a, b}};
    return segment_integral(segment, 0, a.frequency, b.frequency);
}

std::optional<double> reference_level(const Profile& profile, double f) {
    if (!(f >= profile.breakpoints.front().frequency && f <= profile.breakpoints.back().frequency)) {
        return std::nullopt;
    }
    return level_on_segment(profile, segment_holding(profile, f), f);
}

std::optional<double> reference_integral(const Profile& profile, double lower, double upper) {
    if (!covers(profile, lower, upper)) return std::nullopt;
    const std::size_t first = segment_holding(profile, lower);
    const std::size_t last = segment_holding(profile, upper);
    double sum = 0.0;
    for (std::size_t k = first; k <= last; ++k) {
        const double from = k == first ? lower : profile.breakpoints[k].frequency;
        const double to = k == last ? upper : profile.breakpoints[k + 1].frequency;
        sum += segment_integral(profile, k, from, to);
    }
    return sum;
}

std::optional<double> reference_band_mean(const Profile& profile, double lower, double upper) {
    const std::optional<double> integral = reference_integral(profile, lower, upper);
    if (!integral) return std::nullopt;
    return *integral / (upper - lower);
}

double reference_rms(const Profile& profile) {
    return std::sqrt(
        *reference_integral(profile, profile.breakpoints.front().frequency, profile.breakpoints.back().frequency));
}

}  // namespace psdbands
