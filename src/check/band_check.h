// The measured spectrum against the reference, band by band and overall: each
// band's deviation in dB over the part of it the profile covers, its state against
// the tolerance's lines, and the two rms values over the profile's span with their
// verdict.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "profile/profile.h"
#include "profile/tolerance.h"
#include "core/band_table.h"
#include "core/report_selection.h"

namespace psdbands {

// Points each band holds, index 1..BAND_COUNT like BandTable; index 0 unused.
using BandPoints = std::array<std::int32_t, BAND_COUNT + 1>;

enum class BandState {
    within,        // the deviation lies within the alarm lines
    beyond_alarm,  // beyond an alarm line, within the abort lines
    beyond_abort,  // beyond an abort line, or a deviation that is not a number
    no_data,       // the profile covers the band, or part of it, but holds no mean for it
    not_checked,   // the profile's span does not reach the band
};

// "within", "beyond_alarm", "beyond_abort", "no_data", "not_checked".
const char* state_name(BandState state);

struct BandCheck {
    int band;  // 1..BAND_COUNT
    double centre, lower, upper;
    std::int32_t points;  // points the band holds, reported or not
    // The part of the band within the profile's span: the whole band, or the part
    // from the span's first frequency or up to its last; none when the span does
    // not reach it.
    std::optional<double> covered_lower, covered_upper;
    std::int32_t covered_points;         // points within the covered part
    std::optional<double> measured;      // the mean of those points, when the report holds the band
    std::optional<double> reference;     // the reference's exact mean over the covered part
    std::optional<double> deviation_db;  // 10 log10(measured / reference), when both exist
    BandState state;
};

// The measured points a check reads, in file order.
struct MeasuredPoints {
    const double* frequency;
    const double* psd;
    std::int64_t count;
    bool ascending;  // no frequency lies below the one before it
};

// The points of values, ascending set from their frequencies.
MeasuredPoints measured_points(const std::vector<double>& frequency, const std::vector<double>& psd);

// Every band 1..BAND_COUNT in order. A band the span covers whole has the report's
// mean; a band it covers in part, the mean in file order of the points in the
// covered part (span ends included), against the reference's mean over that part.
// reported is what the band report holds (ReportSelection's bands), band_points
// what each band holds; a band that the report leaves out, or whose covered part
// holds no point, has no data. Each band is judged by the tighter of the lines of
// the ranges it overlaps (tightest_lines).
std::vector<BandCheck> check_bands(const Profile& profile, const Tolerance& tolerance, const BandTable& table,
                                   const std::vector<ReportedBand>& reported, const BandPoints& band_points,
                                   const MeasuredPoints& points);

// Where the rms lies against the tolerance on it.
enum class RmsVerdict {
    not_given,  // no rms tolerance
    within,
    beyond,      // beyond the rms tolerance
    not_judged,  // a tolerance, but no measured rms to hold against it
};

struct OverallCheck {
    double reference_rms;                 // exact, over the profile's span
    std::optional<double> measured_rms;   // overall_rms of the points within the span
    std::optional<double> difference_db;  // 20 log10(measured_rms / reference_rms)
    // Points within the span: with some, and no measured_rms, the rms is undefined
    // (an infinite or negative PSD among them), not missing.
    std::int64_t span_points = 0;
    double span_low = 0.0;   // the span both rms values cover, Hz: the profile's first
    double span_high = 0.0;  // and last breakpoints
    RmsVerdict verdict = RmsVerdict::not_given;
};

// The points whose frequency lies within the profile's span (its first to last
// breakpoint, both included), in file order, integrated by overall_rms, against
// the reference's rms over the same span, and the difference judged by the rms
// tolerance when there is one (a difference on the tolerance is within it). No
// point is interpolated at the span's ends.
OverallCheck check_overall(const Profile& profile, const std::optional<DecibelLimits>& rms_tolerance,
                           const MeasuredPoints& points);

}  // namespace psdbands
