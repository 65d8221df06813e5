// Logarithmic axes for the plot: which stretch of decades an axis spans so that it
// covers the data, and which powers of ten get a label, a tick and a grid line.
#pragma once

namespace psdbands {

// One axis in log10 units: it runs from 10^log_low to 10^log_high, log_low < log_high.
struct LogAxis {
    double log_low;
    double log_high;
};

// The axis for data from low to high (0 < low <= high, both finite). Each end moves
// out to the nearest 1, 2 or 5 times a power of ten (5 to 2000 stays 5 to 2000);
// when fewer than two powers of ten then lie on the axis, the ends move out to
// powers of ten instead (300 to 400 becomes 100 to 1000), and a single power of
// ten gets one decade on either side (100 becomes 10 to 1000).
LogAxis choose_log_axis(double low, double high);

// The axis drawn when there is nothing to draw.
inline constexpr LogAxis EMPTY_FREQUENCY_AXIS = {0.0, 4.0};  // 1 Hz to 10 kHz
inline constexpr LogAxis EMPTY_PSD_AXIS = {-4.0, 0.0};       // 1e-4 to 1 EU^2/Hz

// The labelled powers of ten of an axis that holds at least one (as every axis from
// choose_log_axis holds two): 10^first, 10^(first + step), ... up to 10^last, every
// one of them on the axis. step is 1, 2, 5, 10, 20, ..., the least
// that keeps labels min_spacing pixels apart; minor says whether the lines at 2 to
// 9 times each power of ten are drawn too (only when every decade is labelled and
// wide enough for them to stay apart).
struct DecadeTicks {
    int first;
    int last;
    int step;
    bool minor;
};

DecadeTicks plan_decade_ticks(const LogAxis& axis, double length, double min_spacing);

// Where log10 of a value lies along the axis: 0 at its low end, 1 at its high end.
double axis_fraction(const LogAxis& axis, double log_value);

}  // namespace psdbands
