// Judging deviations against the tolerance's lines, and which range's lines apply.
#include "profile/tolerance.h"

#include <algorithm>
#include <cmath>

#include "core/shown_number.h"

namespace psdbands {

namespace {

// Digits passed to shown_general for every dB distance quoted in a fault or limits text.
constexpr int DB_DIGITS = 5;  // of a line's distance in texts

std::string db_text(double db) { return shown_general(db, DB_DIGITS); }

}  // namespace

ToleranceRange symmetric_range(double lower, double upper, double alarm_db, double abort_db) {
    const DecibelLimits abort = {abort_db, abort_db};
    // The allowance takes the default share, its bound set to the abort line, and stays unstated.
    return {lower, upper, {alarm_db, alarm_db}, abort, {DEFAULT_LINE_ALLOWANCE, abort}};
}

bool within(double deviation_db, const DecibelLimits& limits) {
    // below is kept as a positive distance, so it is negated before comparing: with below 3, a
    // deviation of -3 dB is within and -3.01 dB is not.
    return deviation_db <= limits.above && deviation_db >= -limits.below;
}

Beyond beyond(double deviation_db, const DecibelLimits& alarm, const DecibelLimits& abort) {
    // Alarm is tested before abort, so the abort check is reached only for deviations outside the
    // alarm line.
    if (within(deviation_db, alarm)) return Beyond::none;
    if (within(deviation_db, abort)) return Beyond::alarm;
    return Beyond::abort;  // NaN included: no comparison holds
}

std::size_t range_at(const std::vector<ToleranceRange>& ranges, double f) {
    const auto above = std::upper_bound(ranges.begin(), ranges.end(), f,
                                        [](double value, const ToleranceRange& r) { return value < r.lower; });
    // upper_bound finds the first range whose lower edge is above f, and the one before it holds
    // f. With lower edges 10 and 100, f = 50 gives 0 and f = 100 gives 1. An f below 10 still
    // gives 0.
    return above == ranges.begin() ? 0 : static_cast<std::size_t>(above - ranges.begin()) - 1;
}

void tightest_lines(const std::vector<ToleranceRange>& ranges, double lower, double upper, DecibelLimits& alarm,
                    DecibelLimits& abort) {
    std::size_t k = range_at(ranges, lower);
    alarm = ranges[k].alarm;
    abort = ranges[k].abort;
    // The loop stops at the first range starting at or past upper. A range touching the band only
    // at upper is left out, and with lower == upper no further range is taken.
    for (++k; k < ranges.size() && ranges[k].lower < upper; ++k) {
        // Each side is narrowed on its own: +3/-3 and +2/-4 give +2/-3.
        alarm = {std::min(alarm.above, ranges[k].alarm.above), std::min(alarm.below, ranges[k].alarm.below)};
        abort = {std::min(abort.above, ranges[k].abort.above), std::min(abort.below, ranges[k].abort.below)};
    }
}

std::string nesting_fault(const DecibelLimits& inner, const DecibelLimits& outer, const char* inner_name,
                          const char* outer_name) {
    const char* side = nullptr;
    double inner_db = 0, outer_db = 0;
    // Only the first failing side is reported, above before below. Equal distances pass, and so
    // does an outer line wider on both sides, which returns "".
    if (outer.above < inner.above) {
        side = "above";
        inner_db = inner.above;
        outer_db = outer.above;
    } else if (outer.below < inner.below) {
        side = "below";
        inner_db = inner.below;
        outer_db = outer.below;
    } else {
        return "";
    }
    return std::string(outer_name) + " lies inside " + inner_name + " " + side + " the reference (" +
           db_text(outer_db) + " dB against " + db_text(inner_db) + " dB)";
}

std::string limits_text(const DecibelLimits& limits) {
    if (limits.above == limits.below) return "\u00b1" + db_text(limits.above) + " dB";
    return "+" + db_text(limits.above) + "/-" + db_text(limits.below) + " dB";
}

}  // namespace psdbands
