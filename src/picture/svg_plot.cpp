// Writes the picture model as SVG: grid, the layers in their order, frame, ticks
// and labels, axis titles, legend, title, summary and captions, in drawing order.
// Pixel coordinates carry two decimals; values in texts five significant digits.
#include "picture/svg_plot.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/psd_units.h"
#include "core/shown_number.h"
#include "picture/mark_labels.h"
#include "picture/text_lines.h"
#include "picture/xml_text.h"

namespace psdbands {

namespace {

// Geometry in pixels (SVG user units). The frame holds the data; title, summary and
// legend sit above it, ticks, labels, axis titles and captions beside and below it,
// so no text can land on the data or on another text. Each legend row after the
// first moves the frame and all below it down by LEGEND_ROW.
constexpr double WIDTH = 960;
constexpr double FRAME_LEFT = 96;
constexpr double FRAME_TOP = 92;  // with one row of legend
constexpr double FRAME_RIGHT = FRAME_LEFT + FRAME_WIDTH;
constexpr double TITLE_BASELINE = 28;
constexpr double SUMMARY_BASELINE = 50;
constexpr double LEGEND_MIDLINE = 72;  // of the first row
constexpr double LEGEND_ROW = 18;
constexpr double LEGEND_TEXT_DROP = 4.5;     // baseline below the midline: centres the text
constexpr double LEGEND_SAMPLE = 28;         // length of a legend's sample
constexpr double LEGEND_SWATCH_HEIGHT = 10;  // of a marked band's sample
constexpr double LEGEND_GAP = 8;             // sample to text
constexpr double LEGEND_SPACING = 24;        // text to the next entry's sample
constexpr double LEGEND_CHAR_WIDTH = 7.5;    // the widest usual characters at 13 pixels
constexpr double TICK_LENGTH = 5;            // outward from the frame
constexpr double X_LABEL_DROP = 22;          // baselines below the frame's bottom
constexpr double X_TITLE_DROP = 50;
constexpr double BOTTOM_WITHOUT_CAPTIONS = 66;
constexpr double Y_LABEL_RIGHT = FRAME_LEFT - 9;
constexpr double Y_LABEL_DROP = 4.5;  // baseline below the tick: centres the digits on it
constexpr double Y_TITLE_CENTRE = 24;
constexpr double NO_DATA_DROP = 7;  // baseline below the frame's middle: centres the text
constexpr double CAPTION_LEFT = 24;
constexpr double CAPTION_INDENT = 14;      // of a caption's second and later lines
constexpr double CAPTION_FIRST_DROP = 10;  // below the picture without captions
constexpr double CAPTION_LINE = 18;
constexpr double SUPERSCRIPT_RISE = 6;
constexpr int POINTS_PER_TEXT_LINE = 8;  // keeps the point lists readable in the file
constexpr int PIXEL_DECIMALS = 2;
constexpr int VALUE_DIGITS = 5;

// Characters per line of text, for the widest characters of a 16-pixel bold title,
// a 13-pixel caption (digits, about 10.5 and 8.3 pixels) across the picture and a
// 14-pixel axis title along the frame's height.
constexpr std::size_t TITLE_CHARS = 88;
// A 13-pixel summary (digits about 7.3 pixels) takes this many across the picture
// between the caption margins; a longer one is drawn narrower to that width.
constexpr std::size_t SUMMARY_CHARS = 124;
constexpr double SUMMARY_WIDTH = WIDTH - 2 * CAPTION_LEFT;
constexpr std::size_t CAPTION_CHARS = 108;
constexpr std::size_t Y_TITLE_CHARS = 50;

static_assert(TITLE_BASELINE < SUMMARY_BASELINE && SUMMARY_BASELINE + 12 < LEGEND_MIDLINE &&
                  LEGEND_MIDLINE + 10 < FRAME_TOP,
              "title, summary and legend sit above the frame");
static_assert(X_LABEL_DROP < X_TITLE_DROP - 14 && X_TITLE_DROP < BOTTOM_WITHOUT_CAPTIONS,
              "labels, axis title and captions stack below the frame");
static_assert(FRAME_RIGHT < WIDTH, "the frame lies inside the picture");
static_assert(CAPTION_LEFT + CAPTION_INDENT + CAPTION_CHARS * 8.3 < WIDTH, "a caption line fits the picture");
static_assert(SUMMARY_CHARS * 7.3 < SUMMARY_WIDTH, "a summary of SUMMARY_CHARS fits as it is");
static_assert(Y_TITLE_CHARS * 8.5 < FRAME_HEIGHT, "the axis title fits beside the frame");

constexpr char MINOR_GRID_COLOUR[] = "#ececec";
constexpr char MAJOR_GRID_COLOUR[] = "#c8c8c8";
constexpr char FRAME_COLOUR[] = "#333333";
constexpr char CAPTION_COLOUR[] = "#444444";
constexpr char DOT_RADIUS[] = "1.5";
constexpr char MARKED_OPACITY[] = "0.3";
constexpr char LIMIT_DASHES[] = "7 4";

// The colour of each tone, indexed by Tone (automatic is resolved by the model),
// and the dashes of its staircases. The series are apart in grey print too: the
// solid ones and the dashed ones each at least 28 levels of lightness apart
// (0.299 R + 0.587 G + 0.114 B: 68, 136, 100, 33; 37, 72, 109, 151), and all of
// them darker than any tone's light form (light_colour), 166 and up.
struct ToneStyle {
    const char* colour;
    const char* dashes;  // "" for solid
};
constexpr char SERIES_DASHES[] = "10 4";
constexpr ToneStyle TONE_STYLES[] = {
    {"#000000", ""},             // automatic
    {"#1f77b4", ""},             // narrowband: blue, drawn in its light form
    {"#d95f02", ""},             // band: orange
    {"#222222", ""},             // reference: near black
    {"#e6a100", ""},             // alarm: amber
    {"#d62728", ""},             // abort: red
    {"#f2c200", ""},             // marked: yellow, translucent
    {"#a9bfd6", ""},             // family: light grey-blue
    {"#7b3294", ""},             // maximum: purple
    {"#1b9e77", ""},             // statistical: green
    {"#7f7f7f", ""},             // no_data: grey, translucent on marked bands
    {"#b5e3b5", ""},             // judged: pale green, translucent on marked bands
    {"#08519c", ""},             // series_1: dark blue
    {"#f16913", ""},             // series_2: orange
    {"#238b45", ""},             // series_3: green
    {"#3f007d", ""},             // series_4: dark purple
    {"#252525", SERIES_DASHES},  // series_5: near black
    {"#b2182b", SERIES_DASHES},  // series_6: red
    {"#d7318c", SERIES_DASHES},  // series_7: magenta
    {"#4eb3c6", SERIES_DASHES},  // series_8: light teal
};
static_assert(sizeof TONE_STYLES / sizeof TONE_STYLES[0] == static_cast<std::size_t>(Tone::series_8) + 1,
              "a colour for every tone");

const char* colour_of(Tone tone) { return TONE_STYLES[static_cast<int>(tone)].colour; }

// The share of white mixed into a colour for its light form, in fifths: a line
// beneath bold steps, light enough for the steps to read on it.
constexpr int LIGHT_FIFTHS_OF_WHITE = 3;

// "#1f77b4" mixed with white: "#a5c9e1".
std::string light_colour(const char* colour) {
    const long value = std::strtol(colour + 1, nullptr, 16);
    std::string light = "#";
    constexpr char DIGITS[] = "0123456789abcdef";
    for (int shift = 16; shift >= 0; shift -= 8) {
        const long channel = value >> shift & 0xff;
        const long mixed = (channel * (5 - LIGHT_FIFTHS_OF_WHITE) + 255 * LIGHT_FIFTHS_OF_WHITE + 2) / 5;
        light += DIGITS[mixed >> 4];
        light += DIGITS[mixed & 0xf];
    }
    return light;
}

// The colour a layer is drawn in: its tone's, or its light form for a line.
std::string stroke_colour(const Layer& layer) {
    const char* colour = colour_of(layer.tone);
    return layer.kind == LayerKind::narrowband_line ? light_colour(colour) : std::string(colour);
}

// The dashes a layer is drawn with, "" for none: the limits', or a series'.
const char* dashes_of(const Layer& layer) {
    if (layer.kind == LayerKind::limit_lines) return LIMIT_DASHES;
    if (layer.kind == LayerKind::narrowband_line) return "";
    return TONE_STYLES[static_cast<int>(layer.tone)].dashes;
}

// ' stroke-dasharray="7 4"', or nothing for a solid layer.
std::string dash_attribute(const Layer& layer) {
    const char* dashes = dashes_of(layer);
    return *dashes == '\0' ? std::string() : std::string(" stroke-dasharray=\"") + dashes + '"';
}

// How each kind is drawn: its class, the stroke width in the frame and in the
// legend, and whether its bands carry hover texts.
struct KindStyle {
    const char* cls;
    const char* width;
    const char* sample_width;
    bool band_notes;
};

KindStyle style_of(LayerKind kind) {
    switch (kind) {
    case LayerKind::narrowband_line: return {"spectrum", "0.8", "1.5", false};
    case LayerKind::band_steps: return {"bands", "3", "3", true};
    case LayerKind::reference_curve: return {"reference", "1.8", "1.8", false};
    case LayerKind::limit_lines: return {"limits", "1.5", "1.5", false};
    case LayerKind::marked_bands: return {"marked-bands", "0", "0", false};
    case LayerKind::spectrum_family: return {"family", "1", "2", false};
    case LayerKind::envelope_steps: return {"envelope", "2.5", "2.5", true};
    }
    return {"spectrum", "1", "1", false};
}

// Where the frame stands: its top moves down with the legend's rows.
struct Frame {
    double top;
    double bottom() const { return top + FRAME_HEIGHT; }
};

// The one mapping from log10 values to pixels, per axis; pixels grow downwards.
double x_pixel(const PlotAxis& axis, double log_value) {
    return FRAME_LEFT + axis_fraction(axis.range, log_value) * FRAME_WIDTH;
}

double y_pixel(const Frame& frame, const PlotAxis& axis, double log_value) {
    return frame.bottom() - axis_fraction(axis.range, log_value) * FRAME_HEIGHT;
}

void append_pixel(std::string& svg, double value) { append_fixed(svg, value, PIXEL_DECIMALS); }

void append_attribute(std::string& svg, const char* name, double pixel) {
    svg += ' ';
    svg += name;
    svg += "=\"";
    append_pixel(svg, pixel);
    svg += '"';
}

// "<line x1=... y2=..." without its end, for more to follow.
void open_line(std::string& svg, double x1, double y1, double x2, double y2) {
    svg += "<line";
    append_attribute(svg, "x1", x1);
    append_attribute(svg, "y1", y1);
    append_attribute(svg, "x2", x2);
    append_attribute(svg, "y2", y2);
}

void append_line(std::string& svg, double x1, double y1, double x2, double y2) {
    open_line(svg, x1, y1, x2, y2);
    svg += "/>\n";
}

// Opens a group of lines in one stroke: "<g class=... stroke=... stroke-width=..."
// and the further attributes `more` as written.
void open_stroke_group(std::string& svg, const char* cls, const char* colour, const char* width,
                       const std::string& more) {
    svg += "<g class=\"";
    svg += cls;
    svg += "\" stroke=\"";
    svg += colour;
    svg += "\" stroke-width=\"";
    svg += width;
    svg += '"';
    svg += more;
    svg += ">\n";
}

void append_grid_group(std::string& svg, const char* cls, const char* colour, const PictureModel& model,
                       const Frame& frame, const std::vector<double>& x_lines, const std::vector<double>& y_lines) {
    open_stroke_group(svg, cls, colour, "1", "");
    for (double position : x_lines) {
        const double x = x_pixel(model.frequency_axis, position);
        append_line(svg, x, frame.top, x, frame.bottom());
    }
    for (double position : y_lines) {
        const double y = y_pixel(frame, model.psd_axis, position);
        append_line(svg, FRAME_LEFT, y, FRAME_RIGHT, y);
    }
    svg += "</g>\n";
}

void append_grid(std::string& svg, const PictureModel& model, const Frame& frame) {
    append_grid_group(svg, "grid-minor", MINOR_GRID_COLOUR, model, frame, model.frequency_axis.minor_grid,
                      model.psd_axis.minor_grid);
    append_grid_group(svg, "grid-major", MAJOR_GRID_COLOUR, model, frame, model.frequency_axis.major_grid,
                      model.psd_axis.major_grid);
}

// "Band 29, centre 100 Hz (97.153 to 108.62 Hz): mean 0.6 g²/Hz"
void append_band_note(std::string& svg, const ReportedBand& band, const std::string& units) {
    svg += "<title>Band ";
    svg += std::to_string(band.band);
    svg += ", centre ";
    append_general(svg, band.centre, VALUE_DIGITS);
    svg += " Hz (";
    append_general(svg, band.lower_edge, VALUE_DIGITS);
    svg += " to ";
    append_general(svg, band.upper_edge, VALUE_DIGITS);
    svg += " Hz): mean ";
    append_general(svg, band.mean, VALUE_DIGITS);
    svg += ' ';
    append_xml_text(svg, psd_unit(units));
    svg += "</title>";
}

// One band of a staircase in pixels: its tread from left to right at y, and
// whether it joins the band before it (its lower edge is that band's upper edge),
// in which case a riser at left goes from the tread before to this one.
struct Step {
    double left;
    double right;
    double y;
    bool joined;
};

// The steps of a staircase, in its order: the one place the join rule is written.
std::vector<Step> staircase_steps(const PictureModel& model, const Frame& frame,
                                  const std::vector<ReportedBand>& staircase) {
    std::vector<Step> steps;
    steps.reserve(staircase.size());
    for (std::size_t b = 0; b < staircase.size(); ++b) {
        const ReportedBand& band = staircase[b];
        steps.push_back({x_pixel(model.frequency_axis, std::log10(band.lower_edge)),
                         x_pixel(model.frequency_axis, std::log10(band.upper_edge)),
                         y_pixel(frame, model.psd_axis, std::log10(band.mean)),
                         b > 0 && staircase[b - 1].upper_edge == band.lower_edge});
    }
    return steps;
}

// Each staircase as a tread per band, a line from its lower to its upper edge at
// its mean (butt ends, so a tread ends on its edges) with the band's note where the
// kind has them, then a riser at each join. Risers have square ends, which fill the
// corners they make with the treads.
void append_staircases(std::string& svg, const PictureModel& model, const Frame& frame, const Layer& layer) {
    const KindStyle style = style_of(layer.kind);
    open_stroke_group(svg, style.cls, stroke_colour(layer).c_str(), style.width,
                      " stroke-linecap=\"butt\"" + dash_attribute(layer));
    std::string risers;
    for (const std::vector<ReportedBand>& staircase : layer.staircases) {
        const std::vector<Step> steps = staircase_steps(model, frame, staircase);
        for (std::size_t b = 0; b < steps.size(); ++b) {
            const Step& step = steps[b];
            open_line(svg, step.left, step.y, step.right, step.y);
            if (style.band_notes) {
                svg += '>';
                append_band_note(svg, staircase[b], model.units);
                svg += "</line>\n";
            } else {
                svg += "/>\n";
            }
            if (step.joined) append_line(risers, step.left, steps[b - 1].y, step.left, step.y);
        }
    }
    svg += "<g class=\"risers\" stroke-linecap=\"square\">\n";
    svg += risers;
    svg += "</g>\n</g>\n";
}

// Many faint staircases, one path each: a tread per band ("H" to its upper edge at
// its mean), a riser ("V") to the band's mean at a join, a move ("M") across a gap.
// A picture of hundreds of files stays a few hundred kilobytes.
void append_staircase_paths(std::string& svg, const PictureModel& model, const Frame& frame, const Layer& layer) {
    const KindStyle style = style_of(layer.kind);
    open_stroke_group(svg, style.cls, stroke_colour(layer).c_str(), style.width,
                      " fill=\"none\" stroke-linecap=\"butt\" stroke-linejoin=\"miter\"" + dash_attribute(layer));
    for (const std::vector<ReportedBand>& staircase : layer.staircases) {
        svg += "<path d=\"";
        bool first = true;
        for (const Step& step : staircase_steps(model, frame, staircase)) {
            if (step.joined) {
                svg += 'V';
            } else {
                svg += first ? "M" : " M";
                append_pixel(svg, step.left);
                svg += ',';
            }
            append_pixel(svg, step.y);
            svg += 'H';
            append_pixel(svg, step.right);
            first = false;
        }
        svg += "\"/>\n";
    }
    svg += "</g>\n";
}

// Each polyline as a line; a polyline of one point as a dot, since a one-point line
// shows nothing. Limits are dashed.
void append_polylines(std::string& svg, const PictureModel& model, const Frame& frame, const Layer& layer) {
    const KindStyle style = style_of(layer.kind);
    const std::string colour = stroke_colour(layer);
    open_stroke_group(svg, style.cls, colour.c_str(), style.width,
                      " fill=\"none\" stroke-linejoin=\"round\"" + dash_attribute(layer));
    const auto x_of = [&](const DataPoint& p) { return x_pixel(model.frequency_axis, std::log10(p.frequency)); };
    const auto y_of = [&](const DataPoint& p) { return y_pixel(frame, model.psd_axis, std::log10(p.psd)); };
    for (const std::vector<DataPoint>& run : layer.polylines) {
        if (run.size() == 1) {
            svg += "<circle";
            append_attribute(svg, "cx", x_of(run.front()));
            append_attribute(svg, "cy", y_of(run.front()));
            svg += " r=\"";
            svg += DOT_RADIUS;
            svg += "\" fill=\"";
            svg += colour;
            svg += "\" stroke=\"none\"/>\n";
            continue;
        }
        svg += "<polyline points=\"";
        for (std::size_t j = 0; j < run.size(); ++j) {
            if (j > 0) svg += j % POINTS_PER_TEXT_LINE == 0 ? '\n' : ' ';
            append_pixel(svg, x_of(run[j]));
            svg += ',';
            append_pixel(svg, y_of(run[j]));
        }
        svg += "\"/>\n";
    }
    svg += "</g>\n";
}

PixelPoint pixel_point(const PictureModel& model, const Frame& frame, const DataPoint& p) {
    return {x_pixel(model.frequency_axis, std::log10(p.frequency)), y_pixel(frame, model.psd_axis, std::log10(p.psd))};
}

// The lines a layer draws, as segments in pixels: its polylines, and its
// staircases' treads and risers. The faint and dense kinds (a narrowband line,
// the files' staircases) give none: a label may lie over them.
std::vector<PixelSegment> drawn_segments(const PictureModel& model, const Frame& frame, const Layer& layer) {
    std::vector<PixelSegment> segments;
    if (layer.kind == LayerKind::narrowband_line || layer.kind == LayerKind::spectrum_family) return segments;
    for (const std::vector<DataPoint>& run : layer.polylines) {
        for (std::size_t j = 1; j < run.size(); ++j) {
            segments.push_back({pixel_point(model, frame, run[j - 1]), pixel_point(model, frame, run[j])});
        }
    }
    for (const std::vector<ReportedBand>& staircase : layer.staircases) {
        const std::vector<Step> steps = staircase_steps(model, frame, staircase);
        for (std::size_t b = 0; b < steps.size(); ++b) {
            segments.push_back({{steps[b].left, steps[b].y}, {steps[b].right, steps[b].y}});
            if (steps[b].joined) segments.push_back({{steps[b].left, steps[b - 1].y}, {steps[b].left, steps[b].y}});
        }
    }
    return segments;
}

// Each mark as a dot in the layer's colour, and its label beside it over a white
// halo, clear of the layer's own line first and of the other layers' lines where
// there is room (mark_labels.h).
void append_marks(std::string& svg, const PictureModel& model, const Frame& frame, const Layer& layer) {
    const char* colour = colour_of(layer.tone);
    std::vector<PixelPoint> points;
    std::vector<std::string> labels;
    for (const MarkedPoint& mark : layer.marks) {
        points.push_back(pixel_point(model, frame, mark.at));
        labels.push_back(mark.label);
    }
    std::vector<std::vector<PixelSegment>> line_tiers = {drawn_segments(model, frame, layer), {}};
    for (const Layer& other : model.layers) {
        if (&other == &layer) continue;
        const std::vector<PixelSegment> segments = drawn_segments(model, frame, other);
        line_tiers[1].insert(line_tiers[1].end(), segments.begin(), segments.end());
    }
    svg += "<g class=\"marks\" fill=\"";
    svg += colour;
    svg += "\" stroke=\"none\">\n";
    for (const PixelPoint& p : points) {
        svg += "<circle";
        append_attribute(svg, "cx", p.x);
        append_attribute(svg, "cy", p.y);
        append_attribute(svg, "r", MARK_RADIUS);
        svg += "/>\n";
    }
    svg += "</g>\n<g class=\"mark-labels\" text-anchor=\"middle\" font-size=\"";
    append_fixed(svg, MARK_LABEL_FONT, 0);
    svg += "\" fill=\"";
    svg += colour;
    svg += "\" stroke=\"#ffffff\" stroke-width=\"3\" stroke-linejoin=\"round\" paint-order=\"stroke\">\n";
    const std::vector<PixelBox> boxes =
        place_mark_labels(points, labels, line_tiers, {FRAME_LEFT, frame.top, FRAME_RIGHT, frame.bottom()});
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const double middle = (boxes[k].left + boxes[k].right) / 2;
        svg += "<text>";
        double baseline = boxes[k].top + MARK_LABEL_LINE;
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = labels[k].find('\n', start);
            svg += "<tspan";
            append_attribute(svg, "x", middle);
            append_attribute(svg, "y", baseline);
            svg += '>';
            append_xml_text(svg, std::string_view(labels[k]).substr(start, end == std::string::npos ? std::string::npos
                                                                                                    : end - start));
            svg += "</tspan>";
            if (end == std::string::npos) break;
            start = end + 1;
            baseline += MARK_LABEL_LINE;
        }
        svg += "</text>\n";
    }
    svg += "</g>\n";
}

// A translucent column over each span, the frame's whole height.
void append_spans(std::string& svg, const PictureModel& model, const Frame& frame, const Layer& layer) {
    svg += "<g class=\"";
    svg += style_of(layer.kind).cls;
    svg += "\" fill=\"";
    svg += colour_of(layer.tone);
    svg += "\" fill-opacity=\"";
    svg += MARKED_OPACITY;
    svg += "\" stroke=\"none\">\n";
    for (const MarkedSpan& span : layer.spans) {
        const double left = x_pixel(model.frequency_axis, std::log10(span.lower_edge));
        const double right = x_pixel(model.frequency_axis, std::log10(span.upper_edge));
        svg += "<rect";
        append_attribute(svg, "x", left);
        append_attribute(svg, "y", frame.top);
        append_attribute(svg, "width", right - left);
        append_attribute(svg, "height", FRAME_HEIGHT);
        if (span.note.empty()) {
            svg += "/>\n";
            continue;
        }
        svg += "><title>";
        append_xml_text(svg, span.note);
        svg += "</title></rect>\n";
    }
    svg += "</g>\n";
}

bool shows_anything(const Layer& layer) {
    return !layer.polylines.empty() || !layer.staircases.empty() || !layer.spans.empty() || !layer.marks.empty();
}

void append_layers(std::string& svg, const PictureModel& model, const Frame& frame) {
    for (const Layer& layer : model.layers) {
        if (!shows_anything(layer)) continue;
        switch (layer.kind) {
        case LayerKind::narrowband_line:
        case LayerKind::limit_lines: append_polylines(svg, model, frame, layer); break;
        case LayerKind::reference_curve:
            append_polylines(svg, model, frame, layer);
            if (!layer.marks.empty()) append_marks(svg, model, frame, layer);
            break;
        case LayerKind::band_steps:
        case LayerKind::envelope_steps: append_staircases(svg, model, frame, layer); break;
        case LayerKind::spectrum_family: append_staircase_paths(svg, model, frame, layer); break;
        case LayerKind::marked_bands: append_spans(svg, model, frame, layer); break;
        }
    }
}

// "No data" in the middle of the frame.
void append_no_data(std::string& svg, const Frame& frame) {
    svg += "<text class=\"no-data\" text-anchor=\"middle\" font-size=\"18\" fill=\"";
    svg += CAPTION_COLOUR;
    svg += '"';
    append_attribute(svg, "x", FRAME_LEFT + FRAME_WIDTH / 2);
    append_attribute(svg, "y", frame.top + FRAME_HEIGHT / 2 + NO_DATA_DROP);
    svg += ">No data</text>\n";
}

// "0.02", or "2×10" with the exponent raised: higher and smaller.
void append_label(std::string& svg, const AxisLabel& label) {
    svg += label.text;
    if (label.exponent.empty()) return;
    svg += "<tspan dy=\"-";
    append_pixel(svg, SUPERSCRIPT_RISE);
    svg += "\" font-size=\"10\">";
    svg += label.exponent;
    svg += "</tspan>";
}

// The frame, a tick and a label at every labelled value, and the axis titles.
void append_axes(std::string& svg, const PictureModel& model, const Frame& frame) {
    svg += "<rect class=\"frame\"";
    append_attribute(svg, "x", FRAME_LEFT);
    append_attribute(svg, "y", frame.top);
    append_attribute(svg, "width", FRAME_WIDTH);
    append_attribute(svg, "height", FRAME_HEIGHT);
    svg += " fill=\"none\" stroke=\"";
    svg += FRAME_COLOUR;
    svg += "\" stroke-width=\"1\"/>\n";

    std::string x_marks, x_labels, y_marks, y_labels;
    for (const AxisLabel& label : model.frequency_axis.labels) {
        const double x = x_pixel(model.frequency_axis, label.log_value);
        append_line(x_marks, x, frame.bottom(), x, frame.bottom() + TICK_LENGTH);
        x_labels += "<text";
        append_attribute(x_labels, "x", x);
        append_attribute(x_labels, "y", frame.bottom() + X_LABEL_DROP);
        x_labels += '>';
        append_label(x_labels, label);
        x_labels += "</text>\n";
    }
    for (const AxisLabel& label : model.psd_axis.labels) {
        const double y = y_pixel(frame, model.psd_axis, label.log_value);
        append_line(y_marks, FRAME_LEFT - TICK_LENGTH, y, FRAME_LEFT, y);
        y_labels += "<text";
        append_attribute(y_labels, "x", Y_LABEL_RIGHT);
        append_attribute(y_labels, "y", y + Y_LABEL_DROP);
        y_labels += '>';
        append_label(y_labels, label);
        y_labels += "</text>\n";
    }
    open_stroke_group(svg, "x-ticks", FRAME_COLOUR, "1", "");
    svg += x_marks + "</g>\n";
    open_stroke_group(svg, "y-ticks", FRAME_COLOUR, "1", "");
    svg += y_marks + "</g>\n";
    svg += "<g class=\"x-labels\" text-anchor=\"middle\">\n" + x_labels + "</g>\n";
    svg += "<g class=\"y-labels\" text-anchor=\"end\">\n" + y_labels + "</g>\n";

    svg += "<text class=\"x-title\" text-anchor=\"middle\" font-size=\"14\"";
    append_attribute(svg, "x", FRAME_LEFT + FRAME_WIDTH / 2);
    append_attribute(svg, "y", frame.bottom() + X_TITLE_DROP);
    svg += ">Frequency (Hz)</text>\n";
    const double y_title_middle = frame.top + FRAME_HEIGHT / 2;
    svg += "<text class=\"y-title\" text-anchor=\"middle\" font-size=\"14\"";
    append_attribute(svg, "x", Y_TITLE_CENTRE);
    append_attribute(svg, "y", y_title_middle);
    svg += " transform=\"rotate(-90 ";
    append_pixel(svg, Y_TITLE_CENTRE);
    svg += ' ';
    append_pixel(svg, y_title_middle);
    svg += ")\">";
    append_xml_text(svg, shortened("PSD (" + psd_unit(model.units) + ")", Y_TITLE_CHARS));
    svg += "</text>\n";
}

// The legend's entries, topmost layer first, flowing left to right in rows over
// the frame's width; returns the rows taken (at least one).
std::size_t append_legend(std::string& svg, const PictureModel& model) {
    svg += "<g class=\"legend\">\n";
    double left = FRAME_LEFT;
    std::size_t row = 0;
    for (auto layer = model.layers.rbegin(); layer != model.layers.rend(); ++layer) {
        if (layer->legend.empty() || !shows_anything(*layer)) continue;
        const double width =
            LEGEND_SAMPLE + LEGEND_GAP + LEGEND_CHAR_WIDTH * static_cast<double>(character_count(layer->legend));
        if (left > FRAME_LEFT && left + width > FRAME_RIGHT) {
            left = FRAME_LEFT;
            ++row;
        }
        const double midline = LEGEND_MIDLINE + LEGEND_ROW * static_cast<double>(row);
        const KindStyle style = style_of(layer->kind);
        const std::string colour = stroke_colour(*layer);
        if (layer->kind == LayerKind::marked_bands) {
            svg += "<rect";
            append_attribute(svg, "x", left);
            append_attribute(svg, "y", midline - LEGEND_SWATCH_HEIGHT / 2);
            append_attribute(svg, "width", LEGEND_SAMPLE);
            append_attribute(svg, "height", LEGEND_SWATCH_HEIGHT);
            svg += " fill=\"";
            svg += colour;
            svg += "\" fill-opacity=\"";
            svg += MARKED_OPACITY;
            svg += "\"/>\n";
        } else {
            open_line(svg, left, midline, left + LEGEND_SAMPLE, midline);
            svg += " stroke=\"";
            svg += colour;
            svg += "\" stroke-width=\"";
            svg += style.sample_width;
            svg += '"';
            svg += dash_attribute(*layer);
            svg += "/>\n";
        }
        svg += "<text";
        append_attribute(svg, "x", left + LEGEND_SAMPLE + LEGEND_GAP);
        append_attribute(svg, "y", midline + LEGEND_TEXT_DROP);
        svg += '>';
        append_xml_text(svg, layer->legend);
        svg += "</text>\n";
        left += width + LEGEND_SPACING;
    }
    svg += "</g>\n";
    return row + 1;
}

// The title and the summary centred above the legend.
void append_heading(std::string& svg, const PictureModel& model) {
    svg += "<text class=\"title\" text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\"";
    append_attribute(svg, "x", WIDTH / 2);
    append_attribute(svg, "y", TITLE_BASELINE);
    svg += '>';
    append_xml_text(svg, shortened(model.title, TITLE_CHARS));
    svg += "</text>\n<text class=\"summary\" text-anchor=\"middle\"";
    append_attribute(svg, "x", WIDTH / 2);
    append_attribute(svg, "y", SUMMARY_BASELINE);
    if (character_count(model.summary) > SUMMARY_CHARS) {
        append_attribute(svg, "textLength", SUMMARY_WIDTH);
        svg += " lengthAdjust=\"spacingAndGlyphs\"";
    }
    svg += '>';
    append_xml_text(svg, model.summary);
    svg += "</text>\n";
}

// One text per caption, one line of it per tspan, the lines after the first indented;
// returns the lines written.
std::size_t append_captions(std::string& svg, const std::vector<std::string>& captions, double first_baseline) {
    std::size_t line = 0;
    for (const std::string& caption : captions) {
        svg += "<text class=\"caption\" font-style=\"italic\" fill=\"";
        svg += CAPTION_COLOUR;
        svg += "\">";
        const std::size_t first_line = line;
        for (std::string_view part : wrapped(caption, CAPTION_CHARS)) {
            svg += "<tspan";
            append_attribute(svg, "x", CAPTION_LEFT + (line == first_line ? 0 : CAPTION_INDENT));
            append_attribute(svg, "y", first_baseline + CAPTION_LINE * static_cast<double>(line++));
            svg += '>';
            append_xml_text(svg, part);
            svg += "</tspan>";
        }
        svg += "</text>\n";
    }
    return line;
}

// An upper estimate of the picture's length: the frame, axes and texts, and per
// element of the layers what its line takes at the most.
std::size_t estimated_bytes(const PictureModel& model) {
    constexpr std::size_t FIXED = 64 * 1024;        // grid, axes, legend, title, captions
    constexpr std::size_t PER_STEP = 2 * 96 + 160;  // a tread and a riser, a band's note
    constexpr std::size_t PER_PATH_STEP = 32;       // "V y H x" of a faint staircase
    constexpr std::size_t PER_POINT = 24;           // "x,y " of a polyline
    constexpr std::size_t PER_SPAN = 512;           // a column and its note
    constexpr std::size_t PER_MARK = 384;           // a dot and its label
    std::size_t bytes = FIXED + model.captions.size() * 256;
    for (const Layer& layer : model.layers) {
        for (const std::vector<DataPoint>& line : layer.polylines) bytes += 96 + line.size() * PER_POINT;
        const std::size_t per_step = layer.kind == LayerKind::spectrum_family ? PER_PATH_STEP : PER_STEP;
        for (const std::vector<ReportedBand>& steps : layer.staircases) bytes += 64 + steps.size() * per_step;
        bytes += layer.spans.size() * PER_SPAN;
        bytes += layer.marks.size() * PER_MARK;
    }
    return bytes;
}

}  // namespace

std::string svg_text(const PictureModel& model) {
    std::string legend;
    const std::size_t legend_rows = append_legend(legend, model);
    const Frame frame = {FRAME_TOP + LEGEND_ROW * static_cast<double>(legend_rows - 1)};

    // Room for the whole picture at once: a picture of many staircases runs to
    // megabytes, and a text that grew by doubling would hold up to three times that.
    std::string body;
    body.reserve(estimated_bytes(model));
    append_grid(body, model, frame);
    append_layers(body, model, frame);
    if (!model.has_data) append_no_data(body, frame);
    append_axes(body, model, frame);
    body += legend;
    append_heading(body, model);
    const double bottom = frame.bottom() + BOTTOM_WITHOUT_CAPTIONS;
    const std::size_t caption_lines = append_captions(body, model.captions, bottom + CAPTION_FIRST_DROP);
    const double height = bottom + CAPTION_LINE * static_cast<double>(caption_lines);

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
    append_fixed(svg, WIDTH, 0);  // whole pixels
    svg += "\" height=\"";
    append_fixed(svg, height, 0);
    svg += "\" viewBox=\"0 0 ";
    append_fixed(svg, WIDTH, 0);
    svg += ' ';
    append_fixed(svg, height, 0);
    svg += "\" font-family=\"Helvetica, Arial, 'DejaVu Sans', sans-serif\" font-size=\"13\">\n";
    svg += "<title>";
    append_xml_text(svg, model.title + ": " + model.summary);
    svg += "</title>\n";
    svg += "<rect class=\"background\" x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" "
           "fill=\"#ffffff\"/>\n";
    // The head goes before the body in the body's own room, not into a second copy.
    body.insert(0, svg);
    body += "</svg>\n";
    return body;
}

}  // namespace psdbands
