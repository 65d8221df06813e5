// A test's tolerance around the reference: alarm and abort lines, each its own
// distance above and below the reference, over frequency ranges that together
// cover the profile's span; per range, an allowance for the lines; and a
// tolerance on the overall rms. Judging one deviation against it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace psdbands {

// Distances from the reference in dB, above and below it: each finite and 0 or more.
struct DecibelLimits {
    double above;
    double below;
};

inline constexpr double DEFAULT_ALARM_DB = 3.0;
inline constexpr double DEFAULT_ABORT_DB = 6.0;

// The lines' default rule, for a range that states no allowance: lines may lie
// beyond the alarm line, within the abort line, over 0.1 % of the range's
// bandwidth. With 120 degrees of freedom a line lies beyond -3 dB once in about
// 10^6 and beyond +3 dB once in 10^9, so a spectrum on the profile never uses it
// up; with 30 it lies beyond +-3 dB over about 1 % and does.
inline constexpr double DEFAULT_LINE_ALLOWANCE = 0.001;

// The share of a range's bandwidth over which lines may lie beyond its alarm line
// and within bound without failing: 0 <= share <= 1; alarm <= bound <= abort on
// each side.
struct LineAllowance {
    double share;
    DecibelLimits bound;
    bool stated = false;  // the profile states it; otherwise the default rule gives it
};

// One frequency range and its lines: lower < upper in Hz; alarm <= abort on each side.
struct ToleranceRange {
    double lower;
    double upper;
    DecibelLimits alarm;
    DecibelLimits abort;
    LineAllowance allowance;
};

// The tolerance a check judges against: ranges rising, each beginning where the one
// before ends, the first at the profile's first frequency and the last ending at
// its last; rms, when given, in dB of the rms (20 log10 of the ratio).
struct Tolerance {
    std::vector<ToleranceRange> ranges;
    std::optional<DecibelLimits> rms;
};

// One range, alarm and abort the same distance either side, over lower..upper,
// with the default allowance.
ToleranceRange symmetric_range(double lower, double upper, double alarm_db, double abort_db);

// Where a deviation lies against a pair of lines.
enum class Beyond {
    none,   // within the alarm line
    alarm,  // beyond the alarm line, within the abort line
    abort,  // beyond the abort line, or not a number
};

// A deviation on a line is inside it: beyond means strictly beyond. -inf (a
// measured value of 0) lies beyond any line below; NaN beyond abort.
bool within(double deviation_db, const DecibelLimits& limits);
Beyond beyond(double deviation_db, const DecibelLimits& alarm, const DecibelLimits& abort);

// The range that judges frequency f: the last whose lower edge is at or below f,
// the first below its lower edge. ranges must not be empty.
std::size_t range_at(const std::vector<ToleranceRange>& ranges, double f);

// The tighter of the lines of every range that overlaps lower..upper (lower <
// upper: ranges that only touch it at an end are left out; lower == upper: the
// range holding it), on each side: what a band across a range edge is judged by.
void tightest_lines(const std::vector<ToleranceRange>& ranges, double lower, double upper, DecibelLimits& alarm,
                    DecibelLimits& abort);

// Why two lines cannot be used together, or "": "the abort line lies inside the alarm
// line above the reference (2 dB against 3 dB)". outer_name and inner_name name them.
std::string nesting_fault(const DecibelLimits& inner, const DecibelLimits& outer, const char* inner_name,
                          const char* outer_name);

// "3 dB" for the same distance both ways, "+2/-1.5 dB" otherwise.
std::string limits_text(const DecibelLimits& limits);

}  // namespace psdbands
