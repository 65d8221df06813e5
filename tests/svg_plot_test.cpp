// The picture as an SVG document, taken apart with libxml2: well-formed and
// self-contained whatever the texts in it, every part of the model written where
// its axes' own labels say it belongs, and the texts laid out to fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "plot_fixtures.h"
#include "svg_reading.h"
#include "xml_document.h"

namespace psdbands {
namespace {

using test::all_elements;
using test::BAND_1;
using test::BAND_29;
using test::BAND_37;
using test::BAND_76;
using test::captions_of;
using test::elements_named;
using test::elements_of_class;
using test::INF;
using test::number_attribute;
using test::only_element_of_class;
using test::parse_xml;
using test::Pixel;
using test::PIXEL_SLACK;
using test::Plot;
using test::Scale;
using test::scale_of;
using test::SMALLEST_SUBNORMAL;
using test::spectrum_dots;
using test::spectrum_lines;
using test::steps_of;
using test::text_of_class;
using test::XmlElement;

const char* const LONG_STOP = "a-rather-long-folder-name/with/several/levels/below/it/and/a/measurement/run_0042.txt:"
                              "19999:7: byte 0xC3 cannot begin a number; reading stopped there";

// The reader the tests rely on refuses what is not well-formed, or a well-formed
// picture would prove nothing.
TEST(SvgDocument, ParserRefusesWhatIsNotWellFormed) {
    const struct Case {
        const char* name;
        std::string document;
    } cases[] = {
        // clang-format off
        {"a tag closed out of turn",   "<svg><g></svg></g>"},
        {"a tag left open",            "<svg><g></svg>"},
        {"an unquoted attribute",      "<svg width=1/>"},
        {"a repeated attribute",       "<svg x=\"1\" x=\"2\"/>"},
        {"a bare ampersand",           "<svg>R&D</svg>"},
        {"an unknown reference",       "<svg>&nbsp;</svg>"},
        {"a byte that is not UTF-8",   "<svg>\xff</svg>"},
        {"a control character",        "<svg>\x01</svg>"},
        {"a comment",                  "<svg><!-- note --></svg>"},
        {"CDATA",                      "<svg><![CDATA[x]]></svg>"},
        {"a processing instruction",   "<svg><?pi x?></svg>"},
        {"a document type",            "<!DOCTYPE svg><svg/>"},
        {"two roots",                  "<svg/><svg/>"},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_THROW(parse_xml(c.document), std::runtime_error) << c.name;
    }
    EXPECT_EQ(parse_xml("<svg a=\"&lt;&amp;\">x<g>y</g></svg>").text, "xy");
}

// Every picture parses strictly and needs nothing from outside itself, whatever
// the file's name holds.
TEST(SvgPlotDocument, WellFormedAndSelfContained) {
    Plot hostile_name = test::typical_plot();
    hostile_name.source_name = "R&D <run> \"1\"\xff\xc3(\x01\xed\xa0\x80.txt";
    Plot long_stop = test::typical_plot();
    long_stop.read_stop = LONG_STOP;
    const struct Case {
        const char* name;
        Plot plot;
    } cases[] = {
        // clang-format off
        {"the typical run",        test::typical_plot()},
        {"no points",              {}},
        {"points left out",        {{0, 10, 20, 30}, {0, -1, 0.5, INF}, {BAND_1}}},
        {"bands not drawn",        {{100, 105}, {0, 0}, {{29, 100, 97.1532, 108.6206, 0.0}}}},
        // clang-format on
        {"a double's whole range", {{1e-300, 1e300}, {SMALLEST_SUBNORMAL, 1.7e308}, {}}},
        {"one point", {{100}, {1}, {}}},
        {"markup and bad bytes in the name", hostile_name},
        {"a long caption", long_stop},
    };
    for (const Case& c : cases) {
        const std::string svg = c.plot.svg();
        XmlElement root;
        ASSERT_NO_THROW(root = parse_xml(svg)) << c.name;
        EXPECT_EQ(root.name, "svg") << c.name;
        EXPECT_EQ(*root.attribute("xmlns"), "http://www.w3.org/2000/svg") << c.name;
        EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << c.name;
        for (const char* outside : {"url(", "@import", "@font-face"}) {
            EXPECT_EQ(svg.find(outside), std::string::npos) << c.name << ": " << outside;
        }
        for (const XmlElement* e : all_elements(root)) {
            for (const char* element : {"script", "image", "foreignObject", "style", "use", "a"}) {
                EXPECT_NE(e->name, element) << c.name;
            }
            for (const auto& [name, value] : e->attributes) {
                EXPECT_NE(name.compare(0, 2, "on"), 0) << c.name << ": handler " << name;
                EXPECT_EQ(name.find("href"), std::string::npos) << c.name << ": " << name;
            }
        }
        EXPECT_EQ(svg, c.plot.svg()) << c.name << ": the same input gives the same bytes";
    }
    // Markup in the name reads back as itself; bytes that are no character become
    // U+FFFD, one each (0xC3 lacks its second byte, 0xED 0xA0 0x80 is a surrogate).
    const XmlElement svg = parse_xml(hostile_name.svg());
    const std::string fffd = "\uFFFD";
    EXPECT_EQ(text_of_class(svg, "title"),
              "PSD of R&D <run> \"1\"" + fffd + fffd + "(" + fffd + fffd + fffd + fffd + ".txt");
}

TEST(SvgPlotDocument, StepsAtTheirEdgesAndMeansAsTheLabelsRead) {
    const Plot plot = {
        {9.8, 11, 100, 105, 200, 1900}, {2e-3, 2e-3, 0.5, 0.7, 0.25, 4e-4}, {BAND_1, BAND_29, BAND_37, BAND_76}};
    const XmlElement svg = parse_xml(plot.svg());
    const Scale x = scale_of(svg, 'x');
    const Scale y = scale_of(svg, 'y');
    const std::vector<const XmlElement*> steps = steps_of(svg);
    ASSERT_EQ(steps.size(), plot.bands.size());
    for (std::size_t b = 0; b < steps.size(); ++b) {
        const ReportedBand& band = plot.bands[b];
        const XmlElement& step = *steps[b];
        EXPECT_NEAR(number_attribute(step, "x1"), x.pixel(band.lower_edge), PIXEL_SLACK) << band.band;
        EXPECT_NEAR(number_attribute(step, "x2"), x.pixel(band.upper_edge), PIXEL_SLACK) << band.band;
        EXPECT_NEAR(number_attribute(step, "y1"), y.pixel(band.mean), PIXEL_SLACK) << band.band;
        EXPECT_EQ(number_attribute(step, "y1"), number_attribute(step, "y2")) << band.band;
        EXPECT_NE(step.text.find("Band " + std::to_string(band.band) + ","), std::string::npos);
    }
    EXPECT_NE(text_of_class(svg, "legend").find("(4 bands)"), std::string::npos);
}

// Each step sits on the points it averages: drawn from the same scale, the 100 Hz
// and 105 Hz points lie under band 29's edges and either side of its mean. The
// steps lie on the line, however dense it is, and the line is light.
TEST(SvgPlotDocument, StepsSitOnTheirPointsOverTheLine) {
    const XmlElement svg = parse_xml(test::typical_plot().svg());
    const std::vector<std::vector<Pixel>> lines = spectrum_lines(svg);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 3u);
    const std::vector<const XmlElement*> steps = steps_of(svg);
    ASSERT_EQ(steps.size(), 2u);
    const XmlElement& band_29 = *steps[0];
    for (const Pixel& p : {lines[0][0], lines[0][1]}) {
        EXPECT_GT(p.x, number_attribute(band_29, "x1"));
        EXPECT_LT(p.x, number_attribute(band_29, "x2"));
    }
    // Pixels grow downwards: 0.7 above the mean 0.6, 0.5 below it.
    EXPECT_LT(lines[0][1].y, number_attribute(band_29, "y1"));
    EXPECT_GT(lines[0][0].y, number_attribute(band_29, "y1"));
    // Band 37 holds one point: its step passes through it.
    EXPECT_NEAR(number_attribute(*steps[1], "y1"), lines[0][2].y, 0.011);

    // The steps are drawn after the line, opaque: they show on it.
    const std::vector<const XmlElement*> drawn = all_elements(svg);
    const auto position_of = [&](const std::string& cls) {
        const XmlElement* element = &only_element_of_class(svg, cls);
        return std::find(drawn.begin(), drawn.end(), element) - drawn.begin();
    };
    EXPECT_LT(position_of("spectrum"), position_of("bands"));
    EXPECT_EQ(only_element_of_class(svg, "bands").attribute("stroke-opacity"), nullptr);
    // The line's blue mixed with three fifths of white.
    EXPECT_EQ(*only_element_of_class(svg, "spectrum").attribute("stroke"), "#a5c9e1");
}

// Runs of points become lines, runs of one a dot, each point where the labels say.
TEST(SvgPlotDocument, RunsAreLinesAndDots) {
    const Plot plot = test::points_with_psd({1e-3, 2e-3, 0, 4e-3, 0, 6e-3, 7e-3, 8e-3});
    const XmlElement svg = parse_xml(plot.svg());
    const Scale x = scale_of(svg, 'x');
    const Scale y = scale_of(svg, 'y');
    const std::vector<std::vector<Pixel>> lines = spectrum_lines(svg);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 2u);
    EXPECT_EQ(lines[1].size(), 3u);
    EXPECT_NEAR(lines[1][2].x, x.pixel(80), PIXEL_SLACK);
    EXPECT_NEAR(lines[1][2].y, y.pixel(8e-3), PIXEL_SLACK);
    const std::vector<Pixel> dots = spectrum_dots(svg);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_NEAR(dots[0].x, x.pixel(40), PIXEL_SLACK);
    EXPECT_NEAR(dots[0].y, y.pixel(4e-3), PIXEL_SLACK);
}

TEST(SvgPlotDocument, TextsOfTheModel) {
    Plot plot = test::typical_plot();
    plot.read_stop = "a.in:4:1: 'x' cannot begin a number; reading stopped there";
    const PictureModel model = plot.model();
    const XmlElement svg = parse_xml(svg_text(model));
    EXPECT_EQ(text_of_class(svg, "title"), model.title);
    EXPECT_EQ(text_of_class(svg, "summary"), model.summary);
    EXPECT_EQ(elements_named(svg, "title").front()->text, model.title + ": " + model.summary);
    EXPECT_EQ(captions_of(svg), model.captions);
    EXPECT_EQ(text_of_class(svg, "x-title"), "Frequency (Hz)");
    EXPECT_EQ(text_of_class(svg, "y-title"), "PSD (EU\u00b2/Hz)");

    const XmlElement empty = parse_xml(Plot{}.svg());
    const XmlElement& frame = only_element_of_class(empty, "frame");
    EXPECT_GT(number_attribute(frame, "width"), 0.0);
    EXPECT_GT(number_attribute(frame, "height"), 0.0);
    EXPECT_GT(scale_of(empty, 'x').pixels_per_decade, 0.0);
    EXPECT_LT(scale_of(empty, 'y').pixels_per_decade, 0.0);  // pixels grow downwards
    EXPECT_TRUE(spectrum_lines(empty).empty());
    EXPECT_TRUE(spectrum_dots(empty).empty());
    EXPECT_TRUE(steps_of(empty).empty());
    EXPECT_EQ(captions_of(empty), std::vector<std::string>{"a.in holds no points."});
}

// A caption too long for one line wraps at spaces, one line below the other, and
// the picture grows to hold them; a title too long for the picture is shortened in
// the middle, whole in the document's own title.
TEST(SvgPlotDocument, LongTextsFitThePicture) {
    Plot plot = test::typical_plot();
    const double height_without = number_attribute(parse_xml(plot.svg()), "height");
    plot.read_stop = LONG_STOP;
    const std::string long_name(300, 'n');
    plot.source_name = long_name.c_str();
    const XmlElement svg = parse_xml(plot.svg());

    const XmlElement& caption = only_element_of_class(svg, "caption");
    EXPECT_EQ(caption.text, LONG_STOP);
    ASSERT_EQ(caption.children.size(), 2u);
    const XmlElement& first = caption.children[0];
    const XmlElement& second = caption.children[1];
    EXPECT_EQ(first.text.back(), ' ');                                       // broken after a space
    EXPECT_GT(number_attribute(second, "x"), number_attribute(first, "x"));  // indented
    const double line = number_attribute(second, "y") - number_attribute(first, "y");
    EXPECT_GT(line, 13.0);  // below it, clear of a 13-pixel line
    EXPECT_EQ(number_attribute(svg, "height"), height_without + 2 * line);
    EXPECT_LT(number_attribute(svg, "height"), number_attribute(second, "y") + line);

    const std::string title = text_of_class(svg, "title");
    EXPECT_LT(title.size(), 100u);
    EXPECT_EQ(title.rfind("PSD of nnn", 0), 0u);
    EXPECT_NE(title.find("n\u2026n"), std::string::npos);
    EXPECT_EQ(elements_named(svg, "title").front()->text.find("PSD of " + long_name + ": "), 0u);

    // A summary too long for the picture keeps every word, drawn narrower to fit it;
    // one that fits is drawn as it is.
    const XmlElement& usual = only_element_of_class(svg, "summary");
    EXPECT_FALSE(usual.attribute("textLength"));
    PictureModel model = test::typical_plot().model();
    model.summary = std::string(130, 's');
    const XmlElement narrowed = parse_xml(svg_text(model));
    const XmlElement& summary = only_element_of_class(narrowed, "summary");
    EXPECT_EQ(summary.text, model.summary);
    EXPECT_LT(number_attribute(summary, "textLength"), number_attribute(narrowed, "width"));
    EXPECT_EQ(*summary.attribute("lengthAdjust"), "spacingAndGlyphs");
}

}  // namespace
}  // namespace psdbands
