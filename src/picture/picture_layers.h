// What a picture draws, as layers: each a kind (how it is drawn), a tone, a legend
// text and its data in data units (Hz and units²/Hz). The picture model keeps what
// a log axis can show of each layer; the SVG writer draws any layer of any kind.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/report_selection.h"

namespace psdbands {

// How to build each kind (fields not named stay empty):
//
//   narrowband_line  polylines or lines: one per spectrum, points in file order. A
//                    thin line in a light tone of its colour; points a log axis
//                    cannot show break it, a lone point is a dot. Put it before the
//                    steps, so that they lie on it however dense it is.
//   band_steps       staircases: one, the bands in ascending order with their means.
//                    A bold opaque staircase: a tread per band from its lower to its
//                    upper edge, a riser where a band's upper edge is the next
//                    one's lower edge. Dashed in the tones of the later series.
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
// Every polyline is condensed to the columns the picture can show
// (line_condensing.h), so a line of a million points costs a few thousand.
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
    // Spectra compared in one picture, each in a series of its own: colours apart,
    // and apart in grey too by lightness or dashes. series_tone(k) gives the k-th.
    series_1,
    series_2,
    series_3,
    series_4,
    series_5,
    series_6,
    series_7,
    series_8,
};

inline constexpr std::size_t SERIES_COUNT = 8;

// The tone of the k-th spectrum compared (k from 0), the series in turn.
Tone series_tone(std::size_t k);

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

// The extent of a line's drawable points (point_drawable), low to high; empty
// when it has none.
struct LineExtent {
    double lowest_frequency = HUGE_VAL, highest_frequency = -HUGE_VAL;
    double lowest_psd = HUGE_VAL, highest_psd = -HUGE_VAL;
    bool empty() const { return lowest_frequency > highest_frequency; }
    void add(double frequency, double psd) {
        if (frequency < lowest_frequency) lowest_frequency = frequency;
        if (frequency > highest_frequency) highest_frequency = frequency;
        if (psd < lowest_psd) lowest_psd = psd;
        if (psd > highest_psd) highest_psd = psd;
    }
};

// A long line held by the caller, who keeps it until build_picture returns:
// frequency[k * stride] and psd[k * stride] for k < count. A caller that has
// passed over its points already may give their extent, which saves the picture
// a pass; it must be what a pass would find.
struct LineValues {
    const double* frequency = nullptr;
    const double* psd = nullptr;
    std::size_t stride = 1;
    std::size_t count = 0;
    std::optional<LineExtent> extent;  // none: the picture finds it
};

struct Layer {
    LayerKind kind = LayerKind::narrowband_line;
    Tone tone = Tone::automatic;
    std::string legend;                                 // empty: no legend entry
    std::vector<std::vector<DataPoint>> polylines;      // line, reference, limits
    std::vector<LineValues> lines;                      // line: as polylines, not copied
    std::vector<std::vector<ReportedBand>> staircases;  // steps, family, envelope
    std::vector<MarkedSpan> spans;                      // marked bands
    std::vector<MarkedPoint> marks;                     // reference: labelled points
};

// What a log axis can show. A point: frequency and PSD finite and above zero. A
// band: mean finite and above zero, edges finite, above zero and in order. A span:
// edges finite, above zero and in order.
// (point_drawable is inline: it is asked of every point of a million-point line.)
inline bool point_drawable(double frequency, double psd) {
    // Comparisons are false for not-a-number; above zero and below infinity is finite.
    return frequency > 0.0 && psd > 0.0 && frequency < HUGE_VAL && psd < HUGE_VAL;
}
bool band_drawable(const ReportedBand& band);
bool span_drawable(const MarkedSpan& span);

// The tone a layer is drawn in: its own, or its kind's when automatic.
Tone drawn_tone(const Layer& layer);

}  // namespace psdbands
