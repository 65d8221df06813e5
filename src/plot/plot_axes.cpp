// Axis ranges snapped to 1, 2 or 5 times a power of ten, and the choice of labelled
// decades. Everything is worked in log10 units, so that subnormal and huge values
// need no power of ten that a double cannot hold.
#include "plot/plot_axes.h"

#include <cmath>

namespace psdbands {

namespace {

constexpr double LOG10_2 = 0.30102999566398120;  // log10(2)
constexpr double LOG10_5 = 0.69897000433601886;  // log10(5)

// A value that is a power of ten (or 2 or 5 times one) can reach here a rounding
// step off in log10: 1e-3 is not exactly a thousandth. This much slack keeps such a
// value on its own mark instead of a whole step beyond it.
constexpr double LOG_SLACK = 1e-9;

// Decades narrower than this (pixels) get no lines at 2 to 9 times the power of ten.
constexpr double MIN_MINOR_DECADE = 40.0;

// Label steps beyond this many decades are never needed: a double spans about 632.
constexpr int MAX_LABEL_STEP = 1000;

// The largest 1, 2 or 5 times a power of ten at or below 10^log_value.
double snap_down(double log_value) {
    const double power = std::floor(log_value + LOG_SLACK);
    const double rest = log_value - power;  // -LOG_SLACK < rest < 1
    if (rest >= LOG10_5 - LOG_SLACK) return power + LOG10_5;
    if (rest >= LOG10_2 - LOG_SLACK) return power + LOG10_2;
    return power;
}

// The smallest 1, 2 or 5 times a power of ten at or above 10^log_value.
double snap_up(double log_value) {
    const double power = std::floor(log_value - LOG_SLACK);
    const double rest = log_value - power;  // LOG_SLACK <= rest < 1 + LOG_SLACK
    if (rest <= LOG10_2 + LOG_SLACK) return power + LOG10_2;
    if (rest <= LOG10_5 + LOG_SLACK) return power + LOG10_5;
    return power + 1.0;
}

int lowest_power_on(const LogAxis& axis) {
    return static_cast<int>(std::ceil(axis.log_low - LOG_SLACK));
}

int highest_power_on(const LogAxis& axis) {
    return static_cast<int>(std::floor(axis.log_high + LOG_SLACK));
}

// Rounds n to a multiple of step, towards minus infinity or plus infinity.
int multiple_at_or_below(int n, int step) {
    const int remainder = ((n % step) + step) % step;
    return n - remainder;
}

int multiple_at_or_above(int n, int step) {
    const int below = multiple_at_or_below(n, step);
    return below == n ? n : below + step;
}

}  // namespace

LogAxis choose_log_axis(double low, double high) {
    const double log_low = std::log10(low);
    const double log_high = std::log10(high);
    LogAxis axis = {snap_down(log_low), snap_up(log_high)};
    if (highest_power_on(axis) - lowest_power_on(axis) + 1 >= 2) return axis;

    axis = {std::floor(log_low + LOG_SLACK), std::ceil(log_high - LOG_SLACK)};
    if (axis.log_low == axis.log_high) {
        axis.log_low -= 1.0;
        axis.log_high += 1.0;
    }
    return axis;
}

DecadeTicks plan_decade_ticks(const LogAxis& axis, double length, double min_spacing) {
    const double decade = length / (axis.log_high - axis.log_low);  // pixels per decade
    int step = 1;
    // 1, 2, 5, 10, 20, 50, ...: the least that keeps the labels apart.
    for (int scale = 1; step * decade < min_spacing && step < MAX_LABEL_STEP;) {
        if (step == scale) {
            step = 2 * scale;
        } else if (step == 2 * scale) {
            step = 5 * scale;
        } else {
            scale *= 10;
            step = scale;
        }
    }
    const int lowest = lowest_power_on(axis);
    const int highest = highest_power_on(axis);
    DecadeTicks ticks = {multiple_at_or_above(lowest, step), multiple_at_or_below(highest, step),
                         step, false};
    if (ticks.first > ticks.last) ticks = {lowest, lowest, 1, false};  // one label at least
    ticks.minor = step == 1 && decade >= MIN_MINOR_DECADE;
    return ticks;
}

double axis_fraction(const LogAxis& axis, double log_value) {
    return (log_value - axis.log_low) / (axis.log_high - axis.log_low);
}

}  // namespace psdbands
