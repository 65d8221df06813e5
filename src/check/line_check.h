// The line check: every measured point within the profile's span against the
// reference at its own frequency (log-log between breakpoints), judged by the
// tolerance's lines of the range that holds it, each range's allowance applied to
// the lines beyond its alarm line; and the parts of the span the lines cover.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "check/band_check.h"
#include "profile/profile.h"
#include "profile/tolerance.h"

namespace psdbands {

enum class LineState {
    within,        // within the alarm lines
    allowed,       // beyond an alarm line, within the allowance's bound, in a range whose allowance holds
    beyond_alarm,  // beyond an alarm line, within the abort lines, and not allowed
    beyond_abort,  // beyond an abort line, or a deviation that is not a number
};

// "within", "allowed", "beyond_alarm", "beyond_abort".
const char* line_state_name(LineState state);

// A line beyond an alarm line.
struct LineBeyond {
    std::int64_t point;   // 1-based, in file order
    double frequency;     // Hz
    double bandwidth;     // Hz: the part of the span it judges, within its range
    double measured;      // its PSD
    double reference;     // the reference at its frequency
    double deviation_db;  // 10 log10(measured / reference)
    LineState state;
};

// A part of the span, lower < upper, in Hz.
struct Interval {
    double lower;
    double upper;
};

// Lines in one state: how many, and their bandwidth added up.
struct LineTally {
    std::int64_t count = 0;
    double bandwidth = 0.0;
};

struct LineCheck {
    std::int64_t judged = 0;  // points within the span (and within the report's reach)
    double spacing = 0.0;     // the lines' spacing: the median of their neighbours' distances; 0 for one line
    LineTally allowed, beyond_alarm, beyond_abort;
    std::vector<LineBeyond> beyond;  // every line beyond an alarm line, in frequency order
    // The line whose deviation has the greatest magnitude (NaN first, then the
    // lowest frequency on a tie); none without lines.
    std::optional<LineBeyond> worst;
    std::vector<Interval> covered;  // the parts of the span the lines judge, rising, apart
};

// Neighbouring lines share the frequencies between them at the midpoint, unless
// they lie more than GAP_SPACINGS times further apart than the nearer of the
// distances beside theirs (a line or more missing): then each judges half the
// distance beside it into the gap, and the rest of it nothing. The first and last
// line judge the span up to its ends when these lie within the distance to their
// neighbour, and half that distance otherwise.
inline constexpr double GAP_SPACINGS = 1.5;

// The degrees of freedom of a measured spectrum when neither its file nor the
// caller states them: the least a controller's estimate is held to in random
// vibration testing, and what the default allowance of the lines is sized for.
inline constexpr double ASSUMED_DEGREES_OF_FREEDOM = 120;

// A line of a spectrum exactly on the reference, estimated with dof degrees of
// freedom, is the truth times a chi-squared variate over dof: the chance that it
// lies beyond range's alarm lines (dof > 0).
double chance_beyond_alarm(const ToleranceRange& range, double dof);

// Twice that chance: a default allowance sized for dof holds the lines a spectrum
// on the reference puts beyond its alarm lines by scatter alone.
inline constexpr double SCATTER_MARGIN = 2.0;

// tolerance with each range's default allowance (not one the profile states)
// sized for dof: SCATTER_MARGIN times chance_beyond_alarm, and never less than
// DEFAULT_LINE_ALLOWANCE; to a millionth, so that the share is the same on every
// platform but for a rounding tie.
Tolerance tolerance_for_scatter(const Tolerance& tolerance, double dof);

// Judges the points with first <= f <= last (the span) and f < reach, where reach
// is the frequency beyond which the report holds nothing (+inf when it leaves
// nothing out). Bit for bit the same on every platform: deviations and states come
// from the portable logarithms; a fast estimate only sets aside lines that lie
// well inside the alarm lines.
LineCheck check_lines(const Profile& profile, const Tolerance& tolerance, const MeasuredPoints& points, double reach);

}  // namespace psdbands
