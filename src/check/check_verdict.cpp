// The parts of the span judged, from the bands' and the lines' own, and the status.
#include "check/check_verdict.h"

#include <algorithm>

#include "core/exit_status.h"

namespace psdbands {

namespace {

// A gap narrower than this share of its upper frequency is dropped as rounding: at an upper end of
// 2000 Hz, anything under 2e-6 Hz wide.
constexpr double ROUNDING_PART = 1e-9;  // of a part's upper frequency: narrower is rounding

// Only such bands add a part, and judged_parts then dereferences their covered bounds.
bool judges(const BandCheck& band) { return band.measured.has_value(); }

// The judged parts of bands and lines, merged: rising, apart.
std::vector<Interval> judged_parts(const std::vector<BandCheck>& bands, const LineCheck& lines) {
    std::vector<Interval> parts = lines.covered;
    for (const BandCheck& band : bands) {
        if (judges(band)) parts.push_back({*band.covered_lower, *band.covered_upper});
    }
    std::sort(parts.begin(), parts.end(), [](const Interval& a, const Interval& b) { return a.lower < b.lower; });
    std::vector<Interval> merged;
    for (const Interval& part : parts) {
        // Parts that touch or overlap merge, so [10, 20] and [20, 30] become [10, 30]; max keeps a
        // part lying inside the previous one from shrinking it.
        if (!merged.empty() && part.lower <= merged.back().upper) {
            merged.back().upper = std::max(merged.back().upper, part.upper);
        } else {
            merged.push_back(part);
        }
    }
    return merged;
}

}  // namespace

std::vector<Interval> not_judged_parts(double first, double last, const std::vector<BandCheck>& bands,
                                       const LineCheck& lines) {
    std::vector<Interval> gaps;
    double from = first;
    const auto add = [&gaps](double lower, double upper) {
        if (upper - lower > ROUNDING_PART * upper) gaps.push_back({lower, upper});
    };
    for (const Interval& part : judged_parts(bands, lines)) {
        // A gap runs from the end of what is judged so far to the next part, capped at last: with
        // first 20 and a part starting at 25, the gap is 20–25.
        if (part.lower > from) add(from, std::min(part.lower, last));
        // max keeps from from moving back when a part begins before first.
        from = std::max(from, part.upper);
        // Once the span's end is judged, later parts cannot open a gap.
        if (from >= last) break;
    }
    // The stretch between the last judged part and the span's end.
    if (from < last) add(from, last);
    return gaps;
}

std::vector<int> bands_judged_by_lines(const std::vector<BandCheck>& bands, const LineCheck& lines) {
    std::vector<int> judged;
    for (const BandCheck& band : bands) {
        // Each band reaching the test below has its covered bounds dereferenced, so they must be
        // set.
        if (band.state != BandState::no_data) continue;
        const bool inside = std::any_of(lines.covered.begin(), lines.covered.end(), [&band](const Interval& part) {
            // One part must hold the whole band, because merged parts are apart and a band across
            // a gap is not judged whole.
            return part.lower <= *band.covered_lower && part.upper >= *band.covered_upper;
        });
        if (inside) judged.push_back(band.band);
    }
    return judged;
}

int check_status(const std::vector<BandCheck>& bands, const LineCheck& lines, const OverallCheck& overall,
                 const std::vector<Interval>& not_judged, bool whole) {
    int status = EXIT_COMPLETE;
    for (const BandCheck& band : bands) {
        if (band.state == BandState::beyond_abort) status = worse_status(status, EXIT_BEYOND_ABORT);
        if (band.state == BandState::beyond_alarm) status = worse_status(status, EXIT_BEYOND_ALARM);
    }
    if (lines.beyond_abort.count > 0) status = worse_status(status, EXIT_BEYOND_ABORT);
    if (lines.beyond_alarm.count > 0) status = worse_status(status, EXIT_BEYOND_ALARM);
    // An rms beyond its tolerance counts as an alarm, never as an abort.
    if (overall.verdict == RmsVerdict::beyond) status = worse_status(status, EXIT_BEYOND_ALARM);
    if (!whole) status = worse_status(status, EXIT_PARTIAL_INPUT);
    if (!not_judged.empty() || overall.verdict == RmsVerdict::not_judged)
        status = worse_status(status, EXIT_NOT_JUDGED);
    return status;
}

}  // namespace psdbands
