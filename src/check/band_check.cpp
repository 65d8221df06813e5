// Band states from the report's means (or, for a band the span covers in part,
// the mean of its points in the covered part) and the reference's exact means,
// and the overall rms values over the profile's span.
#include "check/band_check.h"

#include <algorithm>
#include <cmath>

#include "profile/reference.h"
#include "core/overall_rms.h"
#include "core/portable_math.h"

namespace psdbands {

namespace {

// A PSD is a power quantity, so a PSD ratio of 2 is about 3.01 dB.
constexpr double BAND_DECIBELS = 10.0;  // dB of a PSD ratio: 10 log10
// rms is an amplitude, and its square is power, so an rms ratio of 2 is about 6.02 dB.
constexpr double RMS_DECIBELS = 20.0;   // dB of an rms ratio

// The points of band `band` within lower..upper (the band's covered part, both ends
// included where they are the span's), summed in file order.
struct CoveredSum {
    double sum = 0.0;
    std::int32_t count = 0;
};
CoveredSum covered_sum(const BandTable& table, int band, double lower, double upper, const MeasuredPoints& points) {
    CoveredSum covered;
    std::int64_t from = 0, to = points.count;
    if (points.ascending) {  // the points inside are a run of them
        const double* end = points.frequency + points.count;
        // Only with ascending frequencies does binary search apply. The run starts at the first
        // point at or above both the span's lower end and the band's lower edge. upper_bound keeps
        // points equal to upper.
        from = std::lower_bound(points.frequency, end, std::max(lower, table.lower_edge[band])) - points.frequency;
        to = std::upper_bound(points.frequency + from, end, upper) - points.frequency;
    }
    for (std::int64_t k = from; k < to; ++k) {
        const double f = points.frequency[k];
        // All four bounds are tested again for each point. This filters the full scan when the
        // points are not ascending. In the ascending case it drops a point sitting exactly on the
        // band's upper edge, which upper_bound kept when upper equals that edge.
        if (f >= table.lower_edge[band] && f < table.upper_edge[band] && f >= lower && f <= upper) {
            covered.sum += points.psd[k];
            ++covered.count;
        }
    }
    return covered;
}

BandState state_of(Beyond where) {
    switch (where) {
    case Beyond::none: return BandState::within;
    case Beyond::alarm: return BandState::beyond_alarm;
    case Beyond::abort: return BandState::beyond_abort;
    }
    // This return is reached only for a value outside the enum's named members.
    return BandState::beyond_abort;
}

}  // namespace

MeasuredPoints measured_points(const std::vector<double>& frequency, const std::vector<double>& psd) {
    bool ascending = true;  // and no NaN: every comparison with one fails
    // Any NaN makes a comparison fail, which clears ascending and ends the loop early.
    for (std::size_t k = 1; k < frequency.size() && ascending; ++k) ascending = frequency[k] >= frequency[k - 1];
    // A single point skips the loop, so it is compared with itself: only a NaN fails. An empty
    // input stays ascending, with count 0.
    if (frequency.size() == 1) ascending = frequency[0] == frequency[0];
    // The pointers point into the caller's vectors and own nothing. The vectors must outlive every
    // use of the result.
    return {frequency.data(), psd.data(), static_cast<std::int64_t>(frequency.size()), ascending};
}

const char* state_name(BandState state) {
    switch (state) {
    case BandState::within: return "within";
    case BandState::beyond_alarm: return "beyond_alarm";
    case BandState::beyond_abort: return "beyond_abort";
    case BandState::no_data: return "no_data";
    case BandState::not_checked: return "not_checked";
    }
    return "";
}

std::vector<BandCheck> check_bands(const Profile& profile, const Tolerance& tolerance, const BandTable& table,
                                   const std::vector<ReportedBand>& reported, const BandPoints& band_points,
                                   const MeasuredPoints& points) {
    // A band the report left out keeps an empty optional, which becomes no_data below.
    std::array<std::optional<double>, BAND_COUNT + 1> means;
    for (const ReportedBand& band : reported) means[static_cast<std::size_t>(band.band)] = band.mean;
    // front() and back() require the profile to hold at least one breakpoint.
    const double first = profile.breakpoints.front().frequency;
    const double last = profile.breakpoints.back().frequency;

    std::vector<BandCheck> bands;
    bands.reserve(BAND_COUNT);
    for (int band = 1; band <= BAND_COUNT; ++band) {
        const auto slot = static_cast<std::size_t>(band);
        const double lower = table.lower_edge[band];
        const double upper = table.upper_edge[band];
        BandCheck check = {band,         table.centre[band],    lower, upper,        band_points[slot],
                           std::nullopt, std::nullopt,          0,     std::nullopt, std::nullopt,
                           std::nullopt, BandState::not_checked};
        const double covered_lower = std::max(lower, first);
        const double covered_upper = std::min(upper, last);
        // The negated test also catches a NaN bound. A band that meets the span at a single
        // frequency stays not_checked: for example, band 10..20 against a span from 20 Hz gives
        // 20..20.
        if (!(covered_upper > covered_lower)) {
            bands.push_back(check);
            continue;
        }
        check.covered_lower = covered_lower;
        check.covered_upper = covered_upper;
        check.reference = reference_band_mean(profile, covered_lower, covered_upper);
        // A band covered whole uses the report's mean and the band's full point count unchanged.
        if (covered_lower == lower && covered_upper == upper) {
            check.covered_points = check.points;
            check.measured = means[slot];
        } else if (means[slot]) {
            const CoveredSum covered = covered_sum(table, band, covered_lower, covered_upper, points);
            check.covered_points = covered.count;
            if (covered.count > 0) check.measured = covered.sum / covered.count;
        }
        if (!check.measured) {
            check.state = BandState::no_data;
        } else {
            check.deviation_db = BAND_DECIBELS * portable_log10(*check.measured / *check.reference);
            DecibelLimits alarm{}, abort{};
            // The tightest alarm and abort lines are taken from the tolerance ranges that the
            // covered part overlaps.
            tightest_lines(tolerance.ranges, covered_lower, covered_upper, alarm, abort);
            check.state = state_of(beyond(*check.deviation_db, alarm, abort));
        }
        bands.push_back(check);
    }
    return bands;
}

OverallCheck check_overall(const Profile& profile, const std::optional<DecibelLimits>& rms_tolerance,
                           const MeasuredPoints& points) {
    const double first = profile.breakpoints.front().frequency;
    const double last = profile.breakpoints.back().frequency;
    // The span's points: a run of them when the frequencies never go down.
    std::vector<double> span_frequency;
    std::vector<double> span_psd;
    const double* frequency = points.frequency;
    const double* psd = points.psd;
    std::int64_t count = 0;
    // For ascending points, the span's run is addressed in place in the caller's arrays, with no
    // copy. Both span ends are included.
    if (points.ascending) {
        const double* begin = std::lower_bound(points.frequency, points.frequency + points.count, first);
        const double* end = std::upper_bound(begin, points.frequency + points.count, last);
        frequency = begin;
        psd = points.psd + (begin - points.frequency);
        count = end - begin;
    } else {
        for (std::int64_t k = 0; k < points.count; ++k) {
            if (points.frequency[k] >= first && points.frequency[k] <= last) {
                span_frequency.push_back(points.frequency[k]);
                span_psd.push_back(points.psd[k]);
            }
        }
        // The local vectors back these pointers until the function returns, which covers the call
        // to overall_rms below.
        frequency = span_frequency.data();
        psd = span_psd.data();
        count = static_cast<std::int64_t>(span_frequency.size());
    }
    OverallCheck overall = {
        reference_rms(profile), overall_rms(frequency, psd, static_cast<int>(count)), std::nullopt, count, first, last,
        RmsVerdict::not_given};
    if (overall.measured_rms) {
        // A difference exists only when the measured rms does. The reference rms is always
        // present.
        overall.difference_db = RMS_DECIBELS * portable_log10(*overall.measured_rms / overall.reference_rms);
    }
    if (rms_tolerance) {
        if (!overall.difference_db) {
            // With a tolerance but no measured rms, the verdict is not_judged rather than within
            // or beyond.
            overall.verdict = RmsVerdict::not_judged;
        } else {
            overall.verdict = within(*overall.difference_db, *rms_tolerance) ? RmsVerdict::within : RmsVerdict::beyond;
        }
    }
    return overall;
}

}  // namespace psdbands
