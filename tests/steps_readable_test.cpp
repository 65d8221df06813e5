// The band means stay readable on a dense, noisy spectrum: in every picture that
// draws both (psdbands-plot's, psdbands-check's, an overlay), rendered by
// rsvg-convert, the steps' colour shows along every tread over the whole band
// range, the narrowband line beneath it; the same picture with the line drawn over
// the steps hides them, which shows the spectrum is dense enough to tell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "svg_reading.h"
#include "svg_render.h"
#include "test_support.h"
#include "xml_document.h"

namespace psdbands {
namespace {

using test::elements_of_class;
using test::parse_xml;
using test::XmlElement;

// A control spectrum at 0.25 Hz from 5 to 2000 Hz, 0.04 units²/Hz above 40 Hz and
// rising 6 dB an octave below, each value scattered as an estimate with 120
// degrees of freedom: chi-squared over 120 times the level.
std::string noisy_spectrum(double level) {
    std::mt19937_64 random(120);
    std::chi_squared_distribution<double> estimate(120.0);
    std::string text;
    char line[64];
    for (int k = 0; k <= 7980; ++k) {
        const double f = 5.0 + 0.25 * k;
        const double base = f < 40 ? level * (f / 40) * (f / 40) : level;
        std::snprintf(line, sizeof line, "%.2f %.6e\n", f, base * estimate(random) / 120.0);
        text += line;
    }
    return text;
}

// The columns along the treads of one staircase layer in which no pixel within
// the tread's three rows shows the layer's colour (a tread's ends aside).
std::size_t hidden_columns(const test::RgbaImage& image, const XmlElement& layer) {
    const std::string colour = *layer.attribute("stroke");
    const long value = std::strtol(colour.c_str() + 1, nullptr, 16);
    const int want[3] = {static_cast<int>(value >> 16 & 0xff), static_cast<int>(value >> 8 & 0xff),
                         static_cast<int>(value & 0xff)};
    std::size_t hidden = 0;
    for (const test::Tread& tread : test::staircases_of(layer).treads) {
        const auto row = static_cast<std::uint32_t>(std::lround(tread.y));
        for (auto x = static_cast<std::uint32_t>(std::ceil(tread.x1)) + 1; x + 1 < tread.x2; ++x) {
            bool seen = false;
            for (std::uint32_t y = row - 1; y <= row + 1 && !seen; ++y) {
                const std::size_t k = (std::size_t{y} * image.width + x) * 4;
                bool near = true;
                for (int c = 0; c < 3; ++c) near = near && std::abs(image.rgba[k + c] - want[c]) <= 30;
                seen = near;
            }
            hidden += !seen;
        }
    }
    return hidden;
}

std::size_t hidden_columns(const std::string& picture) {
    const XmlElement svg = parse_xml(picture);
    const test::RgbaImage image = test::rendered(picture);
    std::size_t hidden = 0;
    for (const XmlElement* layer : elements_of_class(svg, "bands")) hidden += hidden_columns(image, *layer);
    return hidden;
}

// The picture with its narrowband line drawn last, over everything.
std::string line_on_top(std::string picture) {
    const std::size_t start = picture.find("<g class=\"spectrum\"");
    const std::size_t end = picture.find("</g>\n", start) + 5;
    const std::string line = picture.substr(start, end - start);
    picture.erase(start, end - start);
    picture.insert(picture.find("<rect class=\"frame\""), line);
    return picture;
}

TEST(StepsReadable, AlongEveryTreadOnADenseSpectrum) {
    test::TempFolder folder;
    folder.write("control.txt", noisy_spectrum(0.04));
    folder.write("response.txt", noisy_spectrum(0.0004));
    // Far above the spectrum, so that no reference or limit line crosses a tread.
    folder.write("profile.txt", "5 4\n2000 4\n");
    const struct Case {
        const char* name;
        const char* program;
        std::vector<std::string> args;
        const char* picture;
    } cases[] = {
        {"psdbands-plot", PSDBANDS_PLOT_EXE, {"control.txt"}, "control.svg"},
        {"psdbands-check", PSDBANDS_CHECK_EXE, {"--profile", "profile.txt", "control.txt"}, "control.check.svg"},
        {"an overlay", PSDBANDS_PLOT_EXE, {"--overlay", "control.txt", "response.txt"}, "overlay.svg"},
    };
    for (const Case& c : cases) {
        const test::ProgramResult run = test::run_in(folder, c.program, test::Stdin::at_end, c.args);
        ASSERT_NE(run.status, 64) << c.name << ": " << run.err;
        const std::string picture = folder.read(c.picture);
        ASSERT_FALSE(picture.empty()) << c.name;
        EXPECT_EQ(hidden_columns(picture), 0u) << c.name;
    }
    // The line over the steps hides them in many columns: the test can tell.
    EXPECT_GT(hidden_columns(line_on_top(folder.read("control.svg"))), 100u);
}

}  // namespace
}  // namespace psdbands
