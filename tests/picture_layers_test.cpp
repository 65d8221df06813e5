// The picture's layers as other programs build them, through build_picture and the
// SVG writer, read back with libxml2: each kind where its axes' labels say, in its
// tone and style, the staircase's risers, axes over every layer, the legend and the
// note for a picture without data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "picture/picture_model.h"
#include "picture/svg_plot.h"
#include "plot_fixtures.h"
#include "svg_render.h"
#include "svg_reading.h"
#include "xml_document.h"

namespace psdbands {
namespace {

using test::all_elements;
using test::elements_named;
using test::elements_of_class;
using test::number_attribute;
using test::only_element_of_class;
using test::parse_xml;
using test::Pixel;
using test::PIXEL_SLACK;
using test::risers_of;
using test::Scale;
using test::scale_of;
using test::text_of_class;
using test::treads_of;
using test::XmlElement;

// Bands whose edges join, 29 to 31, and one after a gap.
const ReportedBand B29 = {29, 100, 97.1532, 108.6206, 0.6};
const ReportedBand B30 = {30, 110, 108.6206, 115.0, 0.3};
const ReportedBand B31 = {31, 118, 115.0, 121.0, 0.45};
const ReportedBand B33 = {33, 130, 127.0, 133.0, 0.2};

Layer layer_of(LayerKind kind, Tone tone, const std::string& legend) {
    Layer layer;
    layer.kind = kind;
    layer.tone = tone;
    layer.legend = legend;
    return layer;
}

Layer polyline_layer(LayerKind kind, Tone tone, const std::string& legend,
                     std::vector<std::vector<DataPoint>> polylines) {
    Layer layer = layer_of(kind, tone, legend);
    layer.polylines = std::move(polylines);
    return layer;
}

Layer staircase_layer(LayerKind kind, Tone tone, const std::string& legend,
                      std::vector<std::vector<ReportedBand>> staircases) {
    Layer layer = layer_of(kind, tone, legend);
    layer.staircases = std::move(staircases);
    return layer;
}

// A picture with every kind of layer, as a test-report program would build it.
PictureInput every_kind() {
    Layer marked = layer_of(LayerKind::marked_bands, Tone::automatic, "Exceeds the abort limit");
    marked.spans = {{108.6206, 115.0, "Band 30 above the abort limit"}};
    PictureInput input;
    input.title = "Run 7";
    input.summary = "every kind";
    input.units = "g";
    input.layers = {
        marked,
        staircase_layer(LayerKind::spectrum_family, Tone::automatic, "Runs 1 to 3",
                        {{B29, B30}, {B29, B30, B31}, {B31, B33}}),
        polyline_layer(LayerKind::limit_lines, Tone::abort, "Abort",
                       {{{20, 0.08}, {80, 0.32}, {350, 0.32}, {2000, 0.056}}}),
        polyline_layer(LayerKind::limit_lines, Tone::alarm, "Alarm",
                       {{{20, 0.057}, {80, 0.23}, {350, 0.23}, {2000, 0.04}}}),
        polyline_layer(LayerKind::reference_curve, Tone::automatic, "Reference",
                       {{{20, 0.04}, {80, 0.16}, {350, 0.16}, {2000, 0.028}}}),
        staircase_layer(LayerKind::envelope_steps, Tone::statistical, "P95/50", {{B29, B30, B31}}),
        staircase_layer(LayerKind::envelope_steps, Tone::maximum, "Maximum", {{B29, B30, B31}}),
        polyline_layer(LayerKind::narrowband_line, Tone::automatic, "Narrowband PSD",
                       {{{100, 0.5}, {105, 0.7}, {110, 0.3}, {120, 0.45}}}),
        staircase_layer(LayerKind::band_steps, Tone::automatic, "Band means", {{B29, B30, B31}}),
    };
    return input;
}

// Each band a tread from edge to edge at its mean; a riser joins neighbours whose
// edges meet, from one mean to the next, and none crosses a gap.
TEST(PictureLayers, StaircaseRisersWhereBandsJoin) {
    PictureInput input;
    input.units = "g";
    input.layers = {staircase_layer(LayerKind::band_steps, Tone::automatic, "Band means", {{B29, B30, B31, B33}})};
    const XmlElement svg = parse_xml(svg_text(build_picture(input)));
    const Scale x = scale_of(svg, 'x');
    const Scale y = scale_of(svg, 'y');
    const XmlElement& layer = only_element_of_class(svg, "bands");
    const std::vector<const XmlElement*> treads = treads_of(layer);
    ASSERT_EQ(treads.size(), 4u);
    const std::vector<ReportedBand> bands = {B29, B30, B31, B33};
    for (std::size_t b = 0; b < bands.size(); ++b) {
        EXPECT_NEAR(number_attribute(*treads[b], "x1"), x.pixel(bands[b].lower_edge), PIXEL_SLACK);
        EXPECT_NEAR(number_attribute(*treads[b], "x2"), x.pixel(bands[b].upper_edge), PIXEL_SLACK);
        EXPECT_NEAR(number_attribute(*treads[b], "y1"), y.pixel(bands[b].mean), PIXEL_SLACK);
        EXPECT_NE(treads[b]->text.find("mean " + std::to_string(bands[b].mean).substr(0, 3)), std::string::npos);
        EXPECT_NE(treads[b]->text.find(" g\u00b2/Hz"), std::string::npos);
    }
    const std::vector<const XmlElement*> risers = risers_of(layer);
    ASSERT_EQ(risers.size(), 2u);
    const struct Riser { double edge, from, to; } expected[] = {{108.6206, 0.6, 0.3}, {115.0, 0.3, 0.45}};
    for (std::size_t r = 0; r < 2; ++r) {
        EXPECT_NEAR(number_attribute(*risers[r], "x1"), x.pixel(expected[r].edge), PIXEL_SLACK);
        EXPECT_EQ(number_attribute(*risers[r], "x1"), number_attribute(*risers[r], "x2"));
        EXPECT_NEAR(number_attribute(*risers[r], "y1"), y.pixel(expected[r].from), PIXEL_SLACK);
        EXPECT_NEAR(number_attribute(*risers[r], "y2"), y.pixel(expected[r].to), PIXEL_SLACK);
    }
    // Square ends on the risers fill the corners the butt-ended treads leave.
    EXPECT_EQ(*layer.attribute("stroke-linecap"), "butt");
    EXPECT_EQ(*only_element_of_class(layer, "risers").attribute("stroke-linecap"), "square");

    // A band left out (mean zero) takes its risers with it.
    ReportedBand empty_30 = B30;
    empty_30.mean = 0.0;
    input.layers[0].staircases = {{B29, empty_30, B31}};
    const XmlElement gap = parse_xml(svg_text(build_picture(input)));
    const XmlElement& gap_layer = only_element_of_class(gap, "bands");
    EXPECT_EQ(treads_of(gap_layer).size(), 2u);
    EXPECT_TRUE(risers_of(gap_layer).empty());
}

// Every kind in one picture: in list order, each where the axes' labels say, in
// its own tone and style.
TEST(PictureLayers, EveryKindDrawnInItsPlaceToneAndStyle) {
    const PictureInput input = every_kind();
    const XmlElement svg = parse_xml(svg_text(build_picture(input)));
    const Scale x = scale_of(svg, 'x');
    const Scale y = scale_of(svg, 'y');
    const XmlElement& frame = only_element_of_class(svg, "frame");

    // Drawn in list order, the first lowest.
    std::vector<std::string> order;
    // clang-format off
    const std::set<std::string> layer_classes = {"marked-bands", "family",   "limits", "reference",
                                                 "envelope",     "bands",    "spectrum"};
    // clang-format on
    for (const XmlElement* e : all_elements(svg)) {
        const std::string* cls = e->attribute("class");
        if (cls != nullptr && layer_classes.count(*cls) > 0) order.push_back(*cls);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"marked-bands", "family", "limits", "limits", "reference", "envelope",
                                               "envelope", "spectrum", "bands"}));

    // Marked band: a translucent column over its span, the frame's whole height.
    const XmlElement& marked = only_element_of_class(svg, "marked-bands");
    const std::vector<const XmlElement*> columns = elements_named(marked, "rect");
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_NEAR(number_attribute(*columns[0], "x"), x.pixel(108.6206), PIXEL_SLACK);
    EXPECT_NEAR(number_attribute(*columns[0], "x") + number_attribute(*columns[0], "width"), x.pixel(115.0),
                2 * PIXEL_SLACK);
    EXPECT_EQ(number_attribute(*columns[0], "y"), number_attribute(frame, "y"));
    EXPECT_EQ(number_attribute(*columns[0], "height"), number_attribute(frame, "height"));
    EXPECT_LT(number_attribute(marked, "fill-opacity"), 0.5);
    EXPECT_EQ(columns[0]->text, "Band 30 above the abort limit");

    // Many spectra: every staircase, thin, no hover texts.
    const XmlElement& family = only_element_of_class(svg, "family");
    const test::Staircases faint = test::staircases_of(family);
    EXPECT_EQ(faint.treads.size(), 7u);
    EXPECT_EQ(faint.risers.size(), 3u);  // 29-30; 29-30, 30-31; none across 31-33
    EXPECT_TRUE(elements_named(family, "title").empty());
    const XmlElement& bands = only_element_of_class(svg, "bands");
    EXPECT_LT(number_attribute(family, "stroke-width"), number_attribute(bands, "stroke-width"));

    // Reference: a polyline through its breakpoints, solid.
    const XmlElement& reference = only_element_of_class(svg, "reference");
    const std::vector<const XmlElement*> reference_lines = elements_named(reference, "polyline");
    ASSERT_EQ(reference_lines.size(), 1u);
    const std::vector<Pixel> points = points_of(*reference_lines[0]);
    const std::vector<DataPoint>& given = input.layers[4].polylines[0];
    ASSERT_EQ(points.size(), given.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_NEAR(points[k].x, x.pixel(given[k].frequency), PIXEL_SLACK);
        EXPECT_NEAR(points[k].y, y.pixel(given[k].psd), PIXEL_SLACK);
    }
    EXPECT_EQ(reference.attribute("stroke-dasharray"), nullptr);

    // Limits: dashed, each a polyline, abort and alarm in two tones.
    const std::vector<const XmlElement*> limits = elements_of_class(svg, "limits");
    ASSERT_EQ(limits.size(), 2u);
    for (const XmlElement* limit : limits) {
        EXPECT_NE(limit->attribute("stroke-dasharray"), nullptr);
        EXPECT_EQ(elements_named(*limit, "polyline").size(), 1u);
    }
    // Envelopes: bold staircases, maximum and statistical in tones of their own.
    const std::vector<const XmlElement*> envelopes = elements_of_class(svg, "envelope");
    ASSERT_EQ(envelopes.size(), 2u);
    for (const XmlElement* envelope : envelopes) {
        EXPECT_GE(number_attribute(*envelope, "stroke-width"), 2.0);
        EXPECT_EQ(risers_of(*envelope).size(), 2u);
    }
    const std::set<std::string> tones = {*limits[0]->attribute("stroke"), *limits[1]->attribute("stroke"),
                                         *envelopes[0]->attribute("stroke"), *envelopes[1]->attribute("stroke"),
                                         // clang-format off
        *reference.attribute("stroke"),     *bands.attribute("stroke"),
        *family.attribute("stroke"),        *only_element_of_class(svg, "spectrum").attribute("stroke"),
                                         // clang-format on
                                         *marked.attribute("fill")};
    EXPECT_EQ(tones.size(), 9u) << "every layer in a tone of its own";

    // The legend: every layer, topmost first, in rows that fit over the frame.
    EXPECT_EQ(legend_texts(svg),
              (std::vector<std::string>{"Band means", "Narrowband PSD", "Maximum", "P95/50", "Reference", "Alarm",
                                        "Abort", "Runs 1 to 3", "Exceeds the abort limit"}));
    for (const XmlElement* text : elements_named(only_element_of_class(svg, "legend"), "text")) {
        EXPECT_LT(number_attribute(*text, "y"), number_attribute(frame, "y"));
        EXPECT_LT(number_attribute(*text, "x") + 7.5 * text->text.size(),
                  number_attribute(frame, "x") + number_attribute(frame, "width"));
    }
    EXPECT_EQ(text_of_class(svg, "y-title"), "PSD (g\u00b2/Hz)");
    EXPECT_TRUE(elements_of_class(svg, "no-data").empty());
}

// The axes cover what every layer can show, and no more: a reference above the
// line and a marked band beyond it widen them; points a log axis cannot show break
// a curve and are left out.
TEST(PictureLayers, AxesCoverEveryLayer) {
    PictureInput input;
    Layer marked = layer_of(LayerKind::marked_bands, Tone::automatic, "");
    marked.spans = {{1500, 1800, ""}, {0, 10, "not drawable"}};
    input.layers = {
        marked,
        polyline_layer(LayerKind::narrowband_line, Tone::automatic, "", {{{100, 0.5}, {200, 0.4}}}),
        polyline_layer(LayerKind::reference_curve, Tone::automatic, "",
                       {{{50, 2.0}, {60, 0.0}, {70, 3.0}, {80, INFINITY}, {90, 4.0}}}),
    };
    const PictureModel model = build_picture(input);
    EXPECT_GE(model.psd_axis.range.log_high, std::log10(4.0));
    EXPECT_LE(model.psd_axis.range.log_low, std::log10(0.4));
    EXPECT_LE(model.frequency_axis.range.log_low, std::log10(50.0));
    EXPECT_GE(model.frequency_axis.range.log_high, std::log10(1800.0));
    EXPECT_LT(model.frequency_axis.range.log_high, std::log10(2000.0) + 1e-9);
    ASSERT_EQ(model.layers.size(), 3u);
    EXPECT_EQ(model.layers[0].spans.size(), 1u);
    EXPECT_EQ(model.layers[2].polylines.size(), 3u);  // 50; 70; 90 Hz: three dots
    EXPECT_EQ(model.layers[2].tone, Tone::reference);
    EXPECT_TRUE(model.has_data);
}

// The legend lists only what is drawn, and with nothing drawn the frame says so.
TEST(PictureLayers, LegendListsWhatIsDrawnAndEmptyFrameSaysNoData) {
    PictureInput input;
    input.layers = {
        polyline_layer(LayerKind::narrowband_line, Tone::automatic, "Left out", {{{100, 0.0}}}),
        staircase_layer(LayerKind::band_steps, Tone::automatic, "No bands", {{}}),
        polyline_layer(LayerKind::reference_curve, Tone::automatic, "", {{{100, 1}, {200, 1}}}),
        polyline_layer(LayerKind::limit_lines, Tone::abort, "Abort", {{{100, 2}, {200, 2}}}),
    };
    const XmlElement svg = parse_xml(svg_text(build_picture(input)));
    EXPECT_EQ(legend_texts(svg), std::vector<std::string>{"Abort"});
    EXPECT_TRUE(elements_of_class(svg, "no-data").empty());

    input.layers.resize(2);
    const XmlElement empty = parse_xml(svg_text(build_picture(input)));
    EXPECT_TRUE(only_element_of_class(empty, "legend").children.empty());
    const XmlElement& note = only_element_of_class(empty, "no-data");
    EXPECT_EQ(note.text, "No data");
    const XmlElement& frame = only_element_of_class(empty, "frame");
    const double left = number_attribute(frame, "x");
    const double top = number_attribute(frame, "y");
    EXPECT_GT(number_attribute(note, "x"), left);
    EXPECT_LT(number_attribute(note, "x"), left + number_attribute(frame, "width"));
    EXPECT_GT(number_attribute(note, "y"), top);
    EXPECT_LT(number_attribute(note, "y"), top + number_attribute(frame, "height"));
}

// Legend entries that do not fit one row take more, and the frame moves down below
// them with everything under it; the axes' labels still say where values lie.
TEST(PictureLayers, LegendRowsMoveTheFrameDown) {
    PictureInput input;
    const std::vector<std::vector<DataPoint>> line = {{{100, 0.5}, {200, 0.25}}};
    input.layers = {polyline_layer(LayerKind::narrowband_line, Tone::automatic, "Line", line)};
    const XmlElement one_row = parse_xml(svg_text(build_picture(input)));
    for (int k = 0; k < 6; ++k) {
        input.layers.push_back(polyline_layer(LayerKind::reference_curve, Tone::automatic,
                                              "A long legend text for reference " + std::to_string(k), line));
    }
    const XmlElement rows = parse_xml(svg_text(build_picture(input)));
    std::set<double> baselines;
    for (const XmlElement* text : elements_named(only_element_of_class(rows, "legend"), "text")) {
        baselines.insert(number_attribute(*text, "y"));
    }
    ASSERT_GT(baselines.size(), 1u);
    const double moved = number_attribute(only_element_of_class(rows, "frame"), "y") -
                         number_attribute(only_element_of_class(one_row, "frame"), "y");
    EXPECT_NEAR(moved, *baselines.rbegin() - *baselines.begin(), 1e-9);
    EXPECT_GT(*baselines.rbegin() + 10, 0.0);
    EXPECT_LT(*baselines.rbegin() + 10, number_attribute(only_element_of_class(rows, "frame"), "y"));
    EXPECT_EQ(number_attribute(rows, "height") - number_attribute(one_row, "height"), moved);
    EXPECT_NEAR(scale_of(rows, 'y').pixel(0.5), scale_of(one_row, 'y').pixel(0.5) + moved, PIXEL_SLACK);
}

// rsvg-convert draws every kind: the bold tones show as themselves, the marked
// band as its tone over white.
TEST(PictureLayers, RendererDrawsEveryKind) {
    test::RgbaImage image;
    ASSERT_NO_THROW(image = test::rendered(svg_text(build_picture(every_kind()))));
    const struct Tone {
        const char* name;
        const char* colour;
    } tones[] = {
        // clang-format off
        {"band steps",              "#d95f02"},
        {"maximum",                 "#7b3294"},
        {"statistical",             "#1b9e77"},
        {"abort limit",             "#d62728"},
        {"alarm limit",             "#e6a100"},
        {"reference",               "#222222"},
        {"marked band over white",  "#fbedb3"},
        // clang-format on
    };
    for (const Tone& tone : tones) {
        EXPECT_GT(test::pixels_near(image, tone.colour, 24), 20u) << tone.name;
    }
}

}  // namespace
}  // namespace psdbands
