// The two hints, from one pass over the points each.
#include "core/unit_hints.h"

#include <algorithm>
#include <cmath>

#include "core/band_table.h"
#include "core/measured_messages.h"

namespace psdbands {

namespace {

// Finite values alone count: a NaN or an infinity says nothing of a unit.
struct Span {
    std::size_t finite = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    bool all_finite = true;
};

Span span_of(const std::vector<double>& values) {
    Span span;
    for (const double v : values) {
        if (!std::isfinite(v)) {
            span.all_finite = false;
            continue;
        }
        span.minimum = span.finite == 0 ? v : std::min(span.minimum, v);
        span.maximum = span.finite == 0 ? v : std::max(span.maximum, v);
        ++span.finite;
    }
    return span;
}

}  // namespace

void add_unit_hints(MeasuredSpectrum& spectrum) {
    const Span psd = span_of(spectrum.values.psd);
    if (psd.finite > 0 && psd.minimum < 0.0) {
        const bool at_or_below_zero = psd.maximum <= 0.0;
        if (at_or_below_zero || (psd.minimum >= -DECIBEL_RANGE && psd.maximum <= DECIBEL_RANGE))
            spectrum.notes.push_back(decibel_hint_text(spectrum.name, psd.minimum, psd.maximum,
                                                       at_or_below_zero, spectrum.unit.written));
    }
    const Span frequency = span_of(spectrum.values.frequency);
    const auto count = static_cast<std::int64_t>(frequency.finite);
    if (!frequency.all_finite || count < KILOHERTZ_MIN_POINTS || frequency.minimum < 0.0 ||
        frequency.maximum >= twelfth_octave_bands().lower_edge[1])
        return;
    const double spacing = (frequency.maximum - frequency.minimum) / static_cast<double>(count - 1);
    if (spacing > 0.0 && spacing <= KILOHERTZ_SPACING)
        spectrum.notes.push_back(kilohertz_hint_text(spectrum.name, count, frequency.minimum,
                                                     frequency.maximum, spacing));
}

}  // namespace psdbands
