// What a log axis can show of a layer, and the tone each kind is drawn in.
#include "picture/picture_layers.h"

#include <cmath>

namespace psdbands {

static_assert(static_cast<std::size_t>(Tone::series_8) - static_cast<std::size_t>(Tone::series_1) + 1 == SERIES_COUNT,
              "one tone for each series");

bool band_drawable(const ReportedBand& band) {
    return std::isfinite(band.mean) && band.mean > 0.0 && band.lower_edge > 0.0 && std::isfinite(band.upper_edge) &&
           band.lower_edge < band.upper_edge;
}

bool span_drawable(const MarkedSpan& span) {
    return span.lower_edge > 0.0 && std::isfinite(span.upper_edge) && span.lower_edge < span.upper_edge;
}

Tone series_tone(std::size_t k) {
    return static_cast<Tone>(static_cast<std::size_t>(Tone::series_1) + k % SERIES_COUNT);
}

Tone drawn_tone(const Layer& layer) {
    if (layer.tone != Tone::automatic) return layer.tone;
    switch (layer.kind) {
    case LayerKind::narrowband_line: return Tone::narrowband;
    case LayerKind::band_steps: return Tone::band;
    case LayerKind::reference_curve: return Tone::reference;
    case LayerKind::limit_lines: return Tone::alarm;
    case LayerKind::marked_bands: return Tone::marked;
    case LayerKind::spectrum_family: return Tone::family;
    case LayerKind::envelope_steps: return Tone::maximum;
    }
    return Tone::narrowband;
}

}  // namespace psdbands
