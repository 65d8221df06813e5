// psdbands-check's picture, run.check.svg, as the built program draws it: read back
// with libxml2 against the axes' own labels (the reference through its
// breakpoints, both pairs of lines, the marked bands in their tones, the legend and
// the caption with the result) and drawn by rsvg-convert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "check_spectra.h"
#include "svg_reading.h"
#include "svg_render.h"
#include "test_support.h"
#include "xml_document.h"

namespace psdbands {
namespace {

using test::captions_of;
using test::elements_named;
using test::elements_of_class;
using test::legend_texts;
using test::number_attribute;
using test::only_element_of_class;
using test::parse_xml;
using test::Pixel;
using test::PIXEL_SLACK;
using test::points_of;
using test::published_level;
using test::PUBLISHED_PROFILE;
using test::Scale;
using test::scale_of;
using test::spectrum_on_profile;
using test::XmlElement;

const char* const check_program = PSDBANDS_CHECK_EXE;

// The published profile's breakpoints, with the levels its slopes give.
const std::vector<double> BREAKPOINT_HZ = {20, 50, 800, 2000};

// The marked layer drawn in fill, which must be the only one.
const XmlElement& marked_layer(const XmlElement& svg, const std::string& fill) {
    const XmlElement* found = nullptr;
    for (const XmlElement* layer : elements_of_class(svg, "marked-bands")) {
        if (*layer->attribute("fill") != fill) continue;
        EXPECT_EQ(found, nullptr) << "two marked layers in " << fill;
        found = layer;
    }
    if (found == nullptr) throw std::runtime_error("no marked layer in " + fill);
    return *found;
}

// Checks the published profile with one band raised or left empty, --units g, and
// returns the picture's text.
std::string check_picture(const test::TempFolder& folder, const std::string& spectrum, int expected_status) {
    folder.write("profile.txt", PUBLISHED_PROFILE);
    folder.write("run1.txt", spectrum);
    const test::ProgramResult run =
        test::run_in(folder, check_program, test::Stdin::at_end,
                     {"--profile", "profile.txt", "--units", "g", "--title", "Run 7", "run1.txt"});
    EXPECT_EQ(run.status, expected_status) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << "one summary line: " << run.out;
    return folder.read("run1.check.svg");
}

// One band 4 dB high: the reference through the breakpoints, each line above and
// below it at 10^(±dB/10) times its level, that band marked beyond alarm and no
// other, and the result under the picture.
TEST(CheckPicture, ReferenceLinesAndTheBandFourDecibelsHigh) {
    const int raised = 60;  // 731.31..774.85 Hz
    test::TempFolder folder;
    const XmlElement svg = parse_xml(check_picture(folder, spectrum_on_profile(raised, std::pow(10.0, 0.4)), 3));
    const Scale x = scale_of(svg, 'x');
    const Scale y = scale_of(svg, 'y');
    EXPECT_EQ(test::text_of_class(svg, "title"), "Run 7");
    EXPECT_EQ(test::text_of_class(svg, "y-title"), "PSD (g\u00b2/Hz)");

    const std::vector<const XmlElement*> reference =
        elements_named(only_element_of_class(svg, "reference"), "polyline");
    ASSERT_EQ(reference.size(), 1u);
    const std::vector<Pixel> breakpoints = points_of(*reference[0]);
    ASSERT_EQ(breakpoints.size(), BREAKPOINT_HZ.size());
    for (std::size_t k = 0; k < breakpoints.size(); ++k) {
        EXPECT_NEAR(breakpoints[k].x, x.pixel(BREAKPOINT_HZ[k]), PIXEL_SLACK) << k;
        EXPECT_NEAR(breakpoints[k].y, y.pixel(published_level(BREAKPOINT_HZ[k])), PIXEL_SLACK) << k;
    }

    // Abort under alarm, each dashed, in its own tone, a line above and one below.
    const struct Limit {
        const char* name;
        double db;
        const char* colour;
    } limits[] = {
        {"abort", 6.0, "#d62728"},
        {"alarm", 3.0, "#e6a100"},
    };
    const std::vector<const XmlElement*> limit_layers = elements_of_class(svg, "limits");
    ASSERT_EQ(limit_layers.size(), 2u);
    for (std::size_t l = 0; l < 2; ++l) {
        const XmlElement& layer = *limit_layers[l];
        EXPECT_EQ(*layer.attribute("stroke"), limits[l].colour) << limits[l].name;
        EXPECT_NE(layer.attribute("stroke-dasharray"), nullptr) << limits[l].name;
        const std::vector<const XmlElement*> lines = elements_named(layer, "polyline");
        ASSERT_EQ(lines.size(), 2u) << limits[l].name;
        for (int side = 0; side < 2; ++side) {
            const double factor = std::pow(10.0, (side == 0 ? 1 : -1) * limits[l].db / 10);
            const std::vector<Pixel> points = points_of(*lines[side]);
            ASSERT_EQ(points.size(), BREAKPOINT_HZ.size());
            for (std::size_t k = 0; k < points.size(); ++k) {
                EXPECT_NEAR(points[k].x, x.pixel(BREAKPOINT_HZ[k]), PIXEL_SLACK);
                EXPECT_NEAR(points[k].y, y.pixel(published_level(BREAKPOINT_HZ[k]) * factor), PIXEL_SLACK)
                    << limits[l].name << " side " << side << " point " << k;
            }
        }
    }

    // The span is judged whole: one pale column over 20..2000 Hz under the rest.
    const XmlElement& judged = marked_layer(svg, "#b5e3b5");
    const std::vector<const XmlElement*> span = elements_named(judged, "rect");
    ASSERT_EQ(span.size(), 1u);
    EXPECT_NEAR(number_attribute(*span[0], "x"), x.pixel(20), PIXEL_SLACK);
    EXPECT_NEAR(number_attribute(*span[0], "x") + number_attribute(*span[0], "width"), x.pixel(2000), 2 * PIXEL_SLACK);

    // Only the raised band is marked: one column over its edges, in the alarm tone.
    const XmlElement& marked = marked_layer(svg, "#e6a100");
    const std::vector<const XmlElement*> columns = elements_named(marked, "rect");
    ASSERT_EQ(columns.size(), 1u);
    const double left = number_attribute(*columns[0], "x");
    EXPECT_NEAR(left, x.pixel(test::bands().lower_edge[raised]), PIXEL_SLACK);
    EXPECT_NEAR(left + number_attribute(*columns[0], "width"), x.pixel(test::bands().upper_edge[raised]),
                2 * PIXEL_SLACK);
    EXPECT_EQ(columns[0]->text, "Band 60, centre 753.62 Hz: +4.0 dB, beyond alarm");

    // The raised band's 24 lines, one run drawn over the narrowband line, beneath the
    // steps, in the alarm tone's light form.
    const std::vector<const XmlElement*> spectra = elements_of_class(svg, "spectrum");
    ASSERT_EQ(spectra.size(), 2u);
    EXPECT_EQ(*spectra[1]->attribute("stroke"), "#f5d999");  // the alarm tone's light form
    const std::vector<const XmlElement*> runs = elements_named(*spectra[1], "polyline");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(points_of(*runs[0]).size(), static_cast<std::size_t>(test::POINTS_PER_BAND));

    EXPECT_EQ(legend_texts(svg),
              (std::vector<std::string>{"Reference", "Alarm \u00b13 dB", "Abort \u00b16 dB",
                                        "Band means, one-twelfth octave (68 bands)", "Lines beyond alarm (24)",
                                        "Narrowband PSD (g\u00b2/Hz)", "Beyond alarm (1 band)",
                                        "Judged, of the span 20\u20132000 Hz"}));
    const std::vector<std::string> captions = captions_of(svg);
    ASSERT_EQ(captions.size(), 4u);
    EXPECT_EQ(captions[0], "Against profile.txt: alarm \u00b13 dB, abort \u00b16 dB");
    EXPECT_EQ(captions[1], "68 bands checked, 1 beyond alarm (largest +4.0 dB at 753.62 Hz), 0 beyond abort");
    EXPECT_EQ(captions[2].rfind("1656 lines checked, 24 beyond alarm (2.3 % of the span), 0 beyond abort, worst "
                                "+4.0 dB at ",
                                0),
              0u)
        << captions[2];
    EXPECT_EQ(captions[3], "14.5 against 14.1 g rms over 20\u20132000 Hz (+0.2 dB)");

    // Drawn: the reference, both lines and the marked column over white.
    test::RgbaImage image;
    ASSERT_NO_THROW(image = test::rendered(folder.read("run1.check.svg")));
    const struct Ink {
        const char* name;
        const char* colour;
    } inks[] = {
        // clang-format off
        {"reference",         "#222222"},
        {"abort lines",       "#d62728"},
        {"alarm lines",       "#e6a100"},
        {"alarm column",      "#f8e3b3"},  // #e6a100 at 0.3 over white
        // clang-format on
    };
    for (const Ink& ink : inks) {
        EXPECT_GT(test::pixels_near(image, ink.colour, 24), 40u) << ink.name;
    }
}

// A band beyond abort, and a band without any point, which leaves its span judged
// by nothing: each marked in a tone of its own, with its own legend entry.
TEST(CheckPicture, AbortAndNotJudgedMarkedApart) {
    const struct Case {
        const char* name;
        int band;
        std::string spectrum;
        int status;
        const char* fill;
        const char* legend;
        const char* note_start;
        const char* note_end;
    } cases[] = {
        {"beyond abort", 40, spectrum_on_profile(40, 0.2), 4, "#d62728", "Beyond abort (1 band)", "Band 40, centre ",
         "-7.0 dB, beyond abort"},
        {"not judged", 45, spectrum_on_profile(0, 1.0, 45), 5, "#7f7f7f", "Not judged (1 part)", "Not judged: ", " Hz"},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        const XmlElement svg = parse_xml(check_picture(folder, c.spectrum, c.status));
        const XmlElement& marked = marked_layer(svg, c.fill);
        const std::vector<const XmlElement*> columns = elements_named(marked, "rect");
        ASSERT_EQ(columns.size(), 1u) << c.name;
        const std::string& note = columns[0]->text;
        EXPECT_EQ(note.rfind(c.note_start, 0), 0u) << note;
        EXPECT_EQ(note.substr(note.size() - std::string(c.note_end).size()), c.note_end) << note;
        const std::vector<std::string> legend = legend_texts(svg);
        EXPECT_NE(std::find(legend.begin(), legend.end(), c.legend), legend.end()) << c.name;
        const Scale x = scale_of(svg, 'x');
        EXPECT_NEAR(number_attribute(*columns[0], "x"), x.pixel(test::bands().lower_edge[c.band]), PIXEL_SLACK);
        EXPECT_NEAR(number_attribute(*columns[0], "x") + number_attribute(*columns[0], "width"),
                    x.pixel(test::bands().upper_edge[c.band]), 2 * PIXEL_SLACK);
    }
}

}  // namespace
}  // namespace psdbands
