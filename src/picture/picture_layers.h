// What a picture draws, as layers: each a kind (how it is drawn), a tone, a legend
// text and its data in data units (Hz and units²/Hz). The picture model keeps what
// a log axis can show of each layer; the SVG writer draws any layer of any kind.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "core/report_selection.h"

namespace psdbands {

// How to build each kind (fields not named stay empty):
//
//   narrowband_line  polylines: one per spectrum, points in file order. A thin line;
//                    points a log axis cannot show break it, a lone point is a dot.
//   band_steps       staircases: one, the bands in ascending order with their means.
//                    A bold opaque staircase: a tread per band from its lower to its
//                    upper edge, a riser where a band's upper edge is the next
//                    one's lower edge. Put it before the line so the line lies on it.
//   reference_curve  polylines: the profile's breakpoints in ascending frequency,
//                    in data units (no interpolation: straight on the log axes).
//                    marks, when given: points drawn as dots, each with its label
//                    beside it (a test profile's breakpoints).
//   limit_lines      polylines: one layer per limit, tone alarm or abort, each
//                    limit one polyline (or several, say above and below the
//                    reference). Dashed.
//   marked_bands     spans: a translucent column over each span's frequencies, the
//                    whole height of the frame, with the span's note as hover text.
//                    Spans set the frequency axis only. Put it first: it lies under
//                    everything.
//   spectrum_family  staircases: one per spectrum, as for band_steps. Thin, in a
//                    light tone, no hover texts: many of them stay readable.
//   envelope_steps   staircases: one per layer, drawn as band_steps in its own
//                    tone (maximum, statistical), one legend entry per layer.
//
// Layers are drawn in list order, the first lowest. The legend lists, topmost
// first, every layer with a legend text and something the axes can show.
enum class LayerKind {
    narrowband_line,
    band_steps,
    reference_curve,
    limit_lines,
    marked_bands,
    spectrum_family,
    envelope_steps,
};

// The colours of the picture. automatic takes the kind's own: narrowband for
// narrowband_line, band for band_steps, reference, alarm for limit_lines, marked,
// family, maximum for envelope_steps.
enum class Tone {
    automatic,
    narrowband,
    band,
    reference,
    alarm,
    abort,
    marked,
    family,
    maximum,
    statistical,
    no_data,  // grey: for marked bands that hold no data
    judged,   // pale green: for marked spans that a check judged
};

struct DataPoint {
    double frequency;  // Hz
    double psd;        // units²/Hz
};

// Frequencies lower_edge to upper_edge in Hz, to be highlighted.
struct MarkedSpan {
    double lower_edge;
    double upper_edge;
    std::string note;  // hover text; may be empty
};

// A point drawn as a dot with a label beside it, clear of the other labels where
// the frame has room (mark_labels.h). Lines of the label are split at '\n'.
struct MarkedPoint {
    DataPoint at;
    std::string label;
};

struct Layer {
    LayerKind kind = LayerKind::narrowband_line;
    Tone tone = Tone::automatic;
    std::string legend;  // empty: no legend entry
    std::vector<std::vector<DataPoint>> polylines;      // line, reference, limits
    std::vector<std::vector<ReportedBand>> staircases;  // steps, family, envelope
    std::vector<MarkedSpan> spans;                      // marked bands
    std::vector<MarkedPoint> marks;                     // reference: labelled points
};

// What a log axis can show. A point: frequency and PSD finite and above zero. A
// band: mean finite and above zero, edges finite, above zero and in order. A span:
// edges finite, above zero and in order.
// (point_drawable is inline: it is asked of every point of a million-point line.)
inline bool point_drawable(double frequency, double psd) {
    return std::isfinite(frequency) && std::isfinite(psd) && frequency > 0.0 && psd > 0.0;
}
bool band_drawable(const ReportedBand& band);
bool span_drawable(const MarkedSpan& span);

// The tone a layer is drawn in: its own, or its kind's when automatic.
Tone drawn_tone(const Layer& layer);

}  // namespace psdbands
