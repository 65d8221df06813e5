// The two hints, from one pass over the points each.
#include "core/unit_hints.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/band_table.h"
#include "core/measured_messages.h"

namespace psdbands {

namespace {

// The least and the greatest of values; a NaN is passed over (no comparison
// holds for it).
struct Span {
    double minimum;
    double maximum;
};

Span span_of(const std::vector<double>& values) {
    Span span{values.empty() ? 0.0 : values[0], values.empty() ? 0.0 : values[0]};
    for (const double v : values) {
        span.minimum = v < span.minimum ? v : span.minimum;
        span.maximum = v > span.maximum ? v : span.maximum;
    }
    return span;
}

bool is_finite(const Span& span) { return std::isfinite(span.minimum) && std::isfinite(span.maximum); }

// Whether a value may lie below zero: its sign bit set (-0.0 and a NaN with a
// sign too, which the exact look after this passes over). The bits are gathered
// in one pass without an exit, which the compiler takes many values at a time;
// the usual PSD has no sign bit set.
bool any_sign_bit(const std::vector<double>& values) {
    std::uint64_t gathered = 0;
    for (const double v : values) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        gathered |= bits;
    }
    return (gathered >> 63) != 0;
}

}  // namespace

void add_unit_hints(MeasuredSpectrum& spectrum) {
    const std::vector<double>& psd_values = spectrum.values.psd;
    const Span psd = any_sign_bit(psd_values) ? span_of(psd_values) : Span{0.0, 0.0};
    if (is_finite(psd) && psd.minimum < 0.0) {
        const bool at_or_below_zero = psd.maximum <= 0.0;
        if (at_or_below_zero || (psd.minimum >= -DECIBEL_RANGE && psd.maximum <= DECIBEL_RANGE))
            spectrum.notes.push_back(
                decibel_hint_text(spectrum.name, psd.minimum, psd.maximum, at_or_below_zero, spectrum.unit.written));
    }
    const std::vector<double>& frequencies = spectrum.values.frequency;
    const auto count = static_cast<std::int64_t>(frequencies.size());
    // The first and the last frequency in a band or above, as in the usual file, end it at once.
    const double first_edge = twelfth_octave_bands().lower_edge[1];
    if (count < KILOHERTZ_MIN_POINTS || !(frequencies.front() < first_edge && frequencies.back() < first_edge)) return;
    const Span frequency = span_of(frequencies);
    if (!is_finite(frequency) || frequency.minimum < 0.0 || frequency.maximum >= first_edge) return;
    const double spacing = (frequency.maximum - frequency.minimum) / static_cast<double>(count - 1);
    if (spacing > 0.0 && spacing <= KILOHERTZ_SPACING)
        spectrum.notes.push_back(
            kilohertz_hint_text(spectrum.name, count, frequency.minimum, frequency.maximum, spacing));
}

}  // namespace psdbands
