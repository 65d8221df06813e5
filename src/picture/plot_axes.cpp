// Axis ranges snapped out to whole multiples of a power of ten beyond the data,
// the choice of labelled values and grid lines along them, and labels at the ends.
#include "picture/plot_axes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace psdbands {

namespace {

// A value that is a whole multiple of a power of ten can reach here a rounding
// step off in log10: 1e-3 is not exactly a thousandth. This much slack keeps such a
// value on its own mark instead of a whole step beyond it, and a line on the axis'
// very end on the axis.
constexpr double LOG_SLACK = 1e-9;

// Decades narrower than this (pixels) get no lines at 2 to 9 times the power of ten.
constexpr double MIN_MINOR_DECADE = 40.0;

// Powers of ten closer than this (pixels) get grid lines only where labelled.
constexpr double MIN_DECADE_LINE_SPACING = 8.0;

// Label steps beyond this many decades are never needed: a double spans about 632.
constexpr int MAX_LABEL_STEP = 1000;

// The marks m times 10^p (m = 1 to 9) are numbered 9p + m - 1.
constexpr int MARKS_PER_DECADE = 9;

AxisMark mark_numbered(int n) {
    const int power = static_cast<int>(std::floor(static_cast<double>(n) / MARKS_PER_DECADE));
    return {power, n - MARKS_PER_DECADE * power + 1};
}

// The number of the largest mark at or below 10^log_value.
int mark_at_or_below(double log_value) {
    const double power = std::floor(log_value + LOG_SLACK);
    const double rest = log_value - power;  // -LOG_SLACK < rest < 1
    int mantissa = 9;
    while (LOG10_OF[mantissa] > rest + LOG_SLACK) --mantissa;  // stops at 1: log10(1) is 0
    return MARKS_PER_DECADE * static_cast<int>(power) + mantissa - 1;
}

// The number of the smallest mark at or above 10^log_value.
int mark_at_or_above(double log_value) {
    const double power = std::floor(log_value - LOG_SLACK);
    const double rest = log_value - power;  // LOG_SLACK <= rest < 1 + LOG_SLACK
    int mantissa = 2;
    while (mantissa <= 9 && LOG10_OF[mantissa] < rest - LOG_SLACK) ++mantissa;
    return MARKS_PER_DECADE * static_cast<int>(power) + mantissa - 1;  // 10: the next power
}

bool on_axis(const LogAxis& axis, double log_value) {
    return log_value >= axis.log_low - LOG_SLACK && log_value <= axis.log_high + LOG_SLACK;
}

// Which values get labels: every whole multiple of a power of ten, 1, 2 and 5 times
// each power, or every step-th power.
enum class Labels { every_multiple, one_two_five, powers };

// 1, 2, 5, 10, 20, 50, ...: the least step between labelled powers of ten that
// keeps labels min_spacing apart on decades `decade` pixels long.
int label_step(double decade, double min_spacing) {
    int step = 1;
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
    return step;
}

}  // namespace

LogAxis snapped_axis(double low, double high) { return readable_axis(std::log10(low), std::log10(high), 0.0); }

LogAxis readable_axis(double log_low, double log_high, double clearance) {
    int first = mark_at_or_below(log_low - clearance);
    int last = mark_at_or_above(log_high + clearance);
    if (first == last) {
        --first;
        ++last;
    }
    return {mark_log(mark_numbered(first)), mark_log(mark_numbered(last))};
}

AxisTicks plan_axis_ticks(const LogAxis& axis, double length, double min_spacing) {
    const double decade = length / (axis.log_high - axis.log_low);  // pixels per decade
    const int lowest = static_cast<int>(std::floor(axis.log_low));
    const int highest = static_cast<int>(std::ceil(axis.log_high));
    int one_two_five_count = 0;
    for (int power = lowest; power <= highest; ++power) {
        for (int mantissa : {1, 2, 5}) {
            one_two_five_count += on_axis(axis, power + LOG10_OF[mantissa]);
        }
    }
    // The closest labels: 9 and 10 of every multiple; 1 and 2, or 5 and 10, of 1, 2 and 5.
    Labels labels = Labels::powers;
    if (one_two_five_count < MIN_LABELS && (1.0 - LOG10_OF[9]) * decade >= min_spacing) {
        labels = Labels::every_multiple;
    } else if (one_two_five_count <= MAX_LABELS && LOG10_OF[2] * decade >= min_spacing) {
        labels = Labels::one_two_five;
    }
    const int step = labels == Labels::powers ? label_step(decade, min_spacing) : 1;
    const bool every_power_lined = decade >= MIN_DECADE_LINE_SPACING;
    const bool minor = step == 1 && decade >= MIN_MINOR_DECADE;

    AxisTicks ticks;
    for (int power = lowest; power <= highest; ++power) {
        for (int mantissa = 1; mantissa <= 9; ++mantissa) {
            const double position = power + LOG10_OF[mantissa];
            if (!on_axis(axis, position)) continue;
            bool labelled = labels == Labels::every_multiple;
            if (labels == Labels::one_two_five) {
                labelled = mantissa == 1 || mantissa == 2 || mantissa == 5;
            } else if (labels == Labels::powers) {
                labelled = mantissa == 1 && power % step == 0;
            }
            if (labelled) ticks.labels.push_back({power, mantissa});
            if (labelled || (mantissa == 1 && every_power_lined)) {
                ticks.major_grid.push_back(position);
            } else if (minor && mantissa != 1) {
                ticks.minor_grid.push_back(position);
            }
        }
    }
    return ticks;
}

void label_axis_ends(AxisTicks& ticks, const LogAxis& axis, double length, double min_spacing) {
    const double decade = length / (axis.log_high - axis.log_low);  // pixels per decade
    const auto add_label = [&](double end, bool at_top) {
        const int number = at_top ? mark_at_or_below(end) : mark_at_or_above(end);
        const AxisMark mark = mark_numbered(number);
        const double position = mark_log(mark);
        if (std::fabs(position - end) > LOG_SLACK) return;  // no whole multiple there
        if (!ticks.labels.empty()) {
            const double nearest = mark_log(at_top ? ticks.labels.back() : ticks.labels.front());
            if (std::fabs(end - nearest) * decade < min_spacing) return;
        }
        ticks.labels.insert(at_top ? ticks.labels.end() : ticks.labels.begin(), mark);
        const auto here = [&](double line) { return std::fabs(line - position) <= LOG_SLACK; };
        ticks.minor_grid.erase(std::remove_if(ticks.minor_grid.begin(), ticks.minor_grid.end(), here),
                               ticks.minor_grid.end());
        if (std::none_of(ticks.major_grid.begin(), ticks.major_grid.end(), here)) {
            ticks.major_grid.insert(at_top ? ticks.major_grid.end() : ticks.major_grid.begin(), position);
        }
    };
    add_label(axis.log_high, true);
    add_label(axis.log_low, false);
}

double axis_fraction(const LogAxis& axis, double log_value) {
    return (log_value - axis.log_low) / (axis.log_high - axis.log_low);
}

}  // namespace psdbands
