// psdbands-plot: the picture built from small spectra set up here (well-formed,
// one step per band at its edges and mean, axes that cover the data, captions for
// what is left out), and the built program run in a scratch folder beside psdbands.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "plot/overall_rms.h"
#include "plot/plot_axes.h"
#include "plot/svg_plot.h"
#include "strict_xml.h"
#include "test_support.h"

namespace psdbands {
namespace {

using test::elements_named;
using test::elements_of_class;
using test::parse_strict_xml;
using test::XmlElement;

const char* const plot_program = PSDBANDS_PLOT_EXE;
const std::string example_input_path = PSDBANDS_EXAMPLES "/random_vibration.in";
const std::string shipped_picture_path = PSDBANDS_EXAMPLES "/../docs/example-plot.svg";

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double SMALLEST_SUBNORMAL = 4.9406564584124654e-324;

// Rounding to two decimals on both sides, and the fit through two rounded ticks.
constexpr double PIXEL_SLACK = 0.02;

// Edges of bands 29 and 37 and the first and last bands, as the band table holds them
// to four decimals; the picture is checked against whatever it was handed.
const ReportedBand BAND_1 = {1, 10.0, 9.7153, 11.5527, 2.0e-3};
const ReportedBand BAND_29 = {29, 100.0, 97.1532, 108.6206, 0.6};
const ReportedBand BAND_37 = {37, 200.0, 194.3064, 205.4555, 0.25};
const ReportedBand BAND_76 = {76, 1891.48, 1837.6341, 1946.9055, 4.0e-4};
// Band 29 holding -0.598 and 0.6: a mean far below its one drawable point.
const ReportedBand BAND_29_MEAN_1E_3 = {29, 100.0, 97.1532, 108.6206, 1e-3};

// A spectrum and its reported bands as the plot program hands them to the builder.
struct Plot {
    std::vector<double> frequency;
    std::vector<double> psd;
    std::vector<ReportedBand> bands;

    std::string svg() const {
        const PlotInput input = {"a.in", frequency.data(), psd.data(),
                                 static_cast<int>(frequency.size()), bands.data(),
                                 static_cast<int>(bands.size())};
        return build_svg_plot(input);
    }
};

// Points at 10, 20, 30, ... Hz with the given PSD values.
Plot points_with_psd(const std::vector<double>& psd) {
    Plot plot;
    for (std::size_t k = 0; k < psd.size(); ++k) plot.frequency.push_back(10.0 * (k + 1));
    plot.psd = psd;
    return plot;
}

// The typical run: 100 Hz and 105 Hz in band 29, 200 Hz in band 37.
Plot typical_plot() { return {{100, 105, 200}, {0.5, 0.7, 0.25}, {BAND_29, BAND_37}}; }

double number_attribute(const XmlElement& e, const char* name) {
    const std::string* value = e.attribute(name);
    if (value == nullptr) throw std::runtime_error(std::string("no attribute ") + name);
    return std::stod(*value);
}

const XmlElement& only_element_of_class(const XmlElement& svg, const std::string& cls) {
    const std::vector<const XmlElement*> found = elements_of_class(svg, cls);
    if (found.size() != 1) throw std::runtime_error("not one element of class " + cls);
    return *found.front();
}

std::string text_of_class(const XmlElement& svg, const std::string& cls) {
    return only_element_of_class(svg, cls).text;
}

std::vector<std::string> captions_of(const XmlElement& svg) {
    std::vector<std::string> lines;
    for (const XmlElement* caption : elements_of_class(svg, "caption")) {
        lines.push_back(caption->text);
    }
    return lines;
}

struct Frame {
    double left, top, right, bottom;
};

Frame frame_of(const XmlElement& svg) {
    const XmlElement& rect = only_element_of_class(svg, "frame");
    const double left = number_attribute(rect, "x");
    const double top = number_attribute(rect, "y");
    return {left, top, left + number_attribute(rect, "width"),
            top + number_attribute(rect, "height")};
}

// The power of ten a decade label names: "1000" is 3; "10" with "−3" raised in a
// tspan is -3 (U+2212 minus sign).
int decade_of_label(const XmlElement& label) {
    if (label.children.empty()) {
        const std::string& text = label.text;
        if (text.empty() || text[0] != '1' || text.find_first_not_of('0', 1) != std::string::npos) {
            throw std::runtime_error("not a decade label: " + text);
        }
        return static_cast<int>(text.size()) - 1;
    }
    if (label.children.size() != 1 || label.text.compare(0, 2, "10") != 0) {
        throw std::runtime_error("not a decade label: " + label.text);
    }
    std::string exponent = label.children.front().text;
    const std::string minus = "\u2212";
    const bool negative = exponent.compare(0, minus.size(), minus) == 0;
    if (negative) exponent.erase(0, minus.size());
    if (exponent.empty() || exponent.find_first_not_of("0123456789") != std::string::npos) {
        throw std::runtime_error("not an exponent: " + exponent);
    }
    return negative ? -std::stoi(exponent) : std::stoi(exponent);
}

// Where log10 values lie along one axis, as its ticks and their labels state it:
// fitted through the first and last labelled tick, each of the others checked on
// that line.
struct Scale {
    double first_pixel;
    int first_decade;
    double pixels_per_decade;
    std::vector<double> label_pixels;  // each labelled tick, in file order

    double pixel_at_log(double log_value) const {
        return first_pixel + (log_value - first_decade) * pixels_per_decade;
    }
    double pixel(double value) const { return pixel_at_log(std::log10(value)); }
    double log_at(double pixel) const {
        return first_decade + (pixel - first_pixel) / pixels_per_decade;
    }
};

Scale scale_of(const XmlElement& svg, char axis) {
    const std::string prefix(1, axis);
    const XmlElement& ticks = only_element_of_class(svg, prefix + "-ticks");
    const XmlElement& labels = only_element_of_class(svg, prefix + "-labels");
    if (ticks.children.size() != labels.children.size() || ticks.children.size() < 2) {
        throw std::runtime_error("ticks and labels do not pair up on " + prefix);
    }
    std::vector<double> pixels;
    std::vector<int> decades;
    for (std::size_t k = 0; k < ticks.children.size(); ++k) {
        pixels.push_back(number_attribute(ticks.children[k], axis == 'x' ? "x1" : "y1"));
        decades.push_back(decade_of_label(labels.children[k]));
    }
    Scale scale = {pixels.front(), decades.front(),
                   (pixels.back() - pixels.front()) / (decades.back() - decades.front()), pixels};
    for (std::size_t k = 0; k < pixels.size(); ++k) {
        EXPECT_NEAR(scale.pixel_at_log(decades[k]), pixels[k], PIXEL_SLACK)
            << axis << " label 10^" << decades[k] << " off its place";
    }
    return scale;
}

struct Pixel {
    double x, y;
};

// Every polyline of the spectrum as its list of points.
std::vector<std::vector<Pixel>> spectrum_lines(const XmlElement& svg) {
    std::vector<std::vector<Pixel>> lines;
    const XmlElement& spectrum = only_element_of_class(svg, "spectrum");
    for (const XmlElement* line : elements_named(spectrum, "polyline")) {
        std::istringstream points(*line->attribute("points"));
        std::vector<Pixel> pixels;
        Pixel p;
        char comma;
        while (points >> p.x >> comma >> p.y) pixels.push_back(p);
        lines.push_back(pixels);
    }
    return lines;
}

std::vector<Pixel> spectrum_dots(const XmlElement& svg) {
    std::vector<Pixel> dots;
    for (const XmlElement* dot : elements_named(only_element_of_class(svg, "spectrum"), "circle")) {
        dots.push_back({number_attribute(*dot, "cx"), number_attribute(*dot, "cy")});
    }
    return dots;
}

std::vector<const XmlElement*> all_elements(const XmlElement& root) {
    std::vector<const XmlElement*> out = {&root};
    for (const XmlElement& child : root.children) {
        const std::vector<const XmlElement*> below = all_elements(child);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

std::vector<const XmlElement*> steps_of(const XmlElement& svg) {
    return elements_named(only_element_of_class(svg, "bands"), "line");
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// --- Axes ------------------------------------------------------------------

TEST(SvgPlotAxes, EndsSnapToOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        double low, high;
        double axis_low, axis_high;  // as values, not log10
    } cases[] = {
        {5,       2000,       5,      2000},     // the shipped example's frequencies
        {2.44e-4, 0.5015,     2e-4,   1},        // and its PSD values
        {0.001,   0.1,        0.001,  0.1},      // neither is exact in binary, yet both stay
        {12,      1500,       10,     2000},
        {1.9,     21,         1,      50},
        {300,     400,        100,    1000},     // 200 to 500 would hold no power of ten
        {120,     180,        100,    1000},     // 100 to 200 would hold only one
        {100,     100,        10,     1000},     // one power of ten: a decade either side
        {300,     300,        100,    1000},
        {1e-300,  1e300,      1e-300, 1e300},
    };
    for (const Case& c : cases) {
        const LogAxis axis = choose_log_axis(c.low, c.high);
        EXPECT_NEAR(axis.log_low, std::log10(c.axis_low), 1e-12) << c.low << " to " << c.high;
        EXPECT_NEAR(axis.log_high, std::log10(c.axis_high), 1e-12) << c.low << " to " << c.high;
    }
    // The smallest subnormal has no power of ten that a double holds below it.
    const LogAxis tiny = choose_log_axis(SMALLEST_SUBNORMAL, 1.0);
    EXPECT_NEAR(tiny.log_low, -324 + std::log10(2.0), 1e-12);
    EXPECT_EQ(tiny.log_high, 0.0);
}

TEST(SvgPlotAxes, LabelsStayApart) {
    struct Case {
        LogAxis axis;
        double length, min_spacing;
        DecadeTicks ticks;
    } cases[] = {
        // 5 Hz to 2000 Hz over the frame's width: 320 pixels a decade.
        {{std::log10(5.0), std::log10(2000.0)}, 834, 64, {1, 3, 1, true}},
        {{-4, 0},          460, 26, {-4, 0, 1, true}},
        {{-20, 10},        460, 26, {-20, 10, 2, false}},    // 15 pixels a decade
        {{-300, 300},      834, 64, {-300, 300, 50, false}},
        {{-323.7, 308.3},  834, 64, {-300, 300, 50, false}},  // a double's whole range
        {{-7.5, 1.7},      200, 26, {-6, 0, 2, false}},       // labels on even powers only
    };
    for (const Case& c : cases) {
        const DecadeTicks ticks = plan_decade_ticks(c.axis, c.length, c.min_spacing);
        EXPECT_EQ(ticks.first, c.ticks.first) << c.axis.log_low << " to " << c.axis.log_high;
        EXPECT_EQ(ticks.last, c.ticks.last) << c.axis.log_low << " to " << c.axis.log_high;
        EXPECT_EQ(ticks.step, c.ticks.step) << c.axis.log_low << " to " << c.axis.log_high;
        EXPECT_EQ(ticks.minor, c.ticks.minor) << c.axis.log_low << " to " << c.axis.log_high;
    }
}

TEST(SvgPlotRms, TrapezoidsInAscendingFrequency) {
    struct Case {
        const char* name;
        std::vector<double> frequency, psd;
        double rms;  // NaN: no value
    } cases[] = {
        {"no points",              {},           {},           NOT_A_NUMBER},
        {"one point",              {100},        {2},          0.0},
        {"flat",                   {10, 20},     {1, 1},       std::sqrt(10.0)},
        {"a triangle",             {10, 20, 30}, {0, 2, 0},    std::sqrt(20.0)},
        {"the triangle shuffled",  {30, 10, 20}, {0, 0, 2},    std::sqrt(20.0)},
        // Equal frequencies keep file order: 1 then 5 at 10 Hz, so 5 meets 20 Hz.
        {"a repeated frequency",   {10, 10, 20}, {1, 5, 1},    std::sqrt(30.0)},
        {"negative area",          {10, 20},     {-1, -1},     NOT_A_NUMBER},
        {"an infinite PSD",        {10, 20},     {INF, 1},     NOT_A_NUMBER},
        {"an infinite frequency",  {10, INF},    {1, 1},       NOT_A_NUMBER},
        {"a not-a-number",         {NOT_A_NUMBER, 20}, {1, 1}, NOT_A_NUMBER},
    };
    for (const Case& c : cases) {
        const std::optional<double> rms =
            overall_rms(c.frequency.data(), c.psd.data(), static_cast<int>(c.frequency.size()));
        if (std::isnan(c.rms)) {
            EXPECT_FALSE(rms.has_value()) << c.name;
        } else {
            ASSERT_TRUE(rms.has_value()) << c.name;
            EXPECT_DOUBLE_EQ(*rms, c.rms) << c.name;
        }
    }
}

// --- The picture -----------------------------------------------------------

// Every picture parses strictly and needs nothing from outside itself.
TEST(SvgPlotPicture, WellFormedAndSelfContained) {
    const struct Case {
        const char* name;
        Plot plot;
    } cases[] = {
        {"the typical run",       typical_plot()},
        {"no points",             {}},
        {"points left out",       {{0, 10, 20, 30}, {0, -1, 0.5, INF}, {BAND_1}}},
        {"bands not drawn",       {{100, 105}, {0, 0}, {{29, 100, 97.1532, 108.6206, 0.0}}}},
        {"a double's whole range", {{1e-300, 1e300}, {SMALLEST_SUBNORMAL, 1.7e308}, {}}},
        {"one point",             {{100}, {1}, {}}},
    };
    for (const Case& c : cases) {
        const std::string svg = c.plot.svg();
        XmlElement root;
        ASSERT_NO_THROW(root = parse_strict_xml(svg)) << c.name;
        EXPECT_EQ(root.name, "svg") << c.name;
        EXPECT_EQ(*root.attribute("xmlns"), "http://www.w3.org/2000/svg") << c.name;
        EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << c.name;
        for (const char* outside : {"<script", "href", "url(", "@import", "@font-face", "<image",
                                    "<foreignObject", "<style"}) {
            EXPECT_EQ(svg.find(outside), std::string::npos) << c.name << ": " << outside;
        }
        for (const XmlElement* e : all_elements(root)) {
            for (const auto& [name, value] : e->attributes) {
                EXPECT_NE(name.compare(0, 2, "on"), 0) << c.name << ": handler " << name;
            }
        }
        EXPECT_EQ(svg, c.plot.svg()) << c.name << ": the same input gives the same bytes";
    }
}

TEST(SvgPlotPicture, OneStepPerBandAtItsEdgesAndMean) {
    Plot plot = {{9.8, 11, 100, 105, 200, 1900}, {2e-3, 2e-3, 0.5, 0.7, 0.25, 4e-4},
                 {BAND_1, BAND_29, BAND_37, BAND_76}};
    const XmlElement svg = parse_strict_xml(plot.svg());
    const Scale x = scale_of(svg, 'x');
    const Scale y = scale_of(svg, 'y');
    const std::vector<const XmlElement*> steps = steps_of(svg);
    ASSERT_EQ(steps.size(), plot.bands.size());
    for (std::size_t b = 0; b < steps.size(); ++b) {
        const ReportedBand& band = plot.bands[b];
        const XmlElement& step = *steps[b];
        EXPECT_NEAR(number_attribute(step, "x1"), x.pixel(band.lower_edge), PIXEL_SLACK)
            << band.band;
        EXPECT_NEAR(number_attribute(step, "x2"), x.pixel(band.upper_edge), PIXEL_SLACK)
            << band.band;
        EXPECT_NEAR(number_attribute(step, "y1"), y.pixel(band.mean), PIXEL_SLACK) << band.band;
        EXPECT_EQ(number_attribute(step, "y1"), number_attribute(step, "y2")) << band.band;
        EXPECT_NE(step.text.find("Band " + std::to_string(band.band) + ","), std::string::npos);
    }
    EXPECT_NE(text_of_class(svg, "legend").find("(4 bands)"), std::string::npos);
}

// Each step sits on the points it averages: drawn from the same scale, the 100 Hz
// and 105 Hz points lie under band 29's edges and either side of its mean.
TEST(SvgPlotPicture, StepsSitOnTheirPoints) {
    const XmlElement svg = parse_strict_xml(typical_plot().svg());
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
}

TEST(SvgPlotPicture, AxesCoverTheData) {
    const struct Case {
        const char* name;
        Plot plot;
    } cases[] = {
        {"the typical run",          typical_plot()},
        {"a narrow range",           {{100, 101, 102}, {0.51, 0.5, 0.52}, {}}},
        {"one point",                {{100}, {1e-3}, {}}},
        // The band's lower edge, 9.7153 Hz, lies below every point.
        {"a band edge beyond the points", {{10, 11}, {2e-3, 2e-3}, {BAND_1}}},
        {"a band mean below the points",  {{100, 105}, {-0.598, 0.6}, {BAND_29_MEAN_1E_3}}},
        {"a double's whole range",   {{1e-300, 1, 1e300}, {SMALLEST_SUBNORMAL, 1, 1.7e308}, {}}},
        {"no points",                {}},
    };
    for (const Case& c : cases) {
        const XmlElement svg = parse_strict_xml(c.plot.svg());
        const Frame frame = frame_of(svg);
        const Scale x = scale_of(svg, 'x');
        const Scale y = scale_of(svg, 'y');
        const auto inside = [&](double px, double py) {
            return px >= frame.left - PIXEL_SLACK && px <= frame.right + PIXEL_SLACK &&
                   py >= frame.top - PIXEL_SLACK && py <= frame.bottom + PIXEL_SLACK;
        };
        for (const std::vector<Pixel>& line : spectrum_lines(svg)) {
            for (const Pixel& p : line) EXPECT_TRUE(inside(p.x, p.y)) << c.name;
        }
        for (const Pixel& p : spectrum_dots(svg)) EXPECT_TRUE(inside(p.x, p.y)) << c.name;
        for (const XmlElement* step : steps_of(svg)) {
            for (const char* end : {"1", "2"}) {
                const double px = number_attribute(*step, (std::string("x") + end).c_str());
                const double py = number_attribute(*step, (std::string("y") + end).c_str());
                EXPECT_TRUE(inside(px, py)) << c.name;
            }
        }
        // Read through the labels, the frame spans at least the data.
        for (std::size_t k = 0; k < c.plot.frequency.size(); ++k) {
            if (!(c.plot.psd[k] > 0)) continue;  // left out of the line
            const double f = std::log10(c.plot.frequency[k]);
            const double p = std::log10(c.plot.psd[k]);
            EXPECT_LE(x.log_at(frame.left), f + 1e-9) << c.name;
            EXPECT_GE(x.log_at(frame.right), f - 1e-9) << c.name;
            EXPECT_LE(y.log_at(frame.bottom), p + 1e-9) << c.name;
            EXPECT_GE(y.log_at(frame.top), p - 1e-9) << c.name;
        }
        // Labels lie on the frame's edge and clear of each other.
        for (std::size_t k = 0; k < x.label_pixels.size(); ++k) {
            EXPECT_GE(x.label_pixels[k], frame.left - PIXEL_SLACK) << c.name;
            EXPECT_LE(x.label_pixels[k], frame.right + PIXEL_SLACK) << c.name;
            if (k > 0) {
                EXPECT_GE(x.label_pixels[k] - x.label_pixels[k - 1], 60) << c.name;
            }
        }
        for (std::size_t k = 0; k < y.label_pixels.size(); ++k) {
            EXPECT_GE(y.label_pixels[k], frame.top - PIXEL_SLACK) << c.name;
            EXPECT_LE(y.label_pixels[k], frame.bottom + PIXEL_SLACK) << c.name;
            if (k > 0) {
                EXPECT_GE(y.label_pixels[k - 1] - y.label_pixels[k], 24) << c.name;
            }
        }
    }
}

TEST(SvgPlotPicture, TitleGivesPointsRangeAndRms) {
    const struct Case {
        Plot plot;
        const char* title;
    } cases[] = {
        {{},                            "no points"},
        {{{100}, {0.5}, {}},            "1 point, at 100 Hz, overall 0 EU rms"},
        {{{10, 20}, {1, 1}, {}},        "2 points, 10 Hz to 20 Hz, overall 3.162 EU rms"},
        {{{20, 10}, {1, 1}, {}},        "2 points, 10 Hz to 20 Hz, overall 3.162 EU rms"},
        {{{10, 20}, {-1, -1}, {}},      "2 points, 10 Hz to 20 Hz, overall rms undefined"},
        // Frequencies to five significant digits, then as an exponent; the rms to four.
        {{{0.5, 1e5}, {1, 1}, {}},      "2 points, 0.5 Hz to 1e+05 Hz, overall 316.2 EU rms"},
        {{{0, 12.345678}, {0, 0}, {}},  "2 points, 0 Hz to 12.346 Hz, overall 0 EU rms"},
    };
    for (const Case& c : cases) {
        const XmlElement svg = parse_strict_xml(c.plot.svg());
        const std::string title = std::string("PSD of a.in: ") + c.title;
        EXPECT_EQ(text_of_class(svg, "title"), title);
        EXPECT_EQ(elements_named(svg, "title").front()->text, title);
    }
}

TEST(SvgPlotPicture, CaptionsCountWhatIsLeftOut) {
    const std::string psd_line = " with a PSD of zero or below left out of the line: a log axis"
                                 " cannot show them.";
    const std::string other_line = " with a frequency of zero or below, or a value that is not"
                                   " finite, left out of the line.";
    const std::string band_line = " with a mean of zero or below, or not finite, not drawn.";
    const ReportedBand band_mean_0 = {29, 100, 97.1532, 108.6206, 0.0};
    const ReportedBand band_mean_inf = {37, 200, 194.3064, 205.4555, INF};
    const struct Case {
        const char* name;
        Plot plot;
        std::vector<std::string> captions;
    } cases[] = {
        {"everything drawn",   {{10, 20}, {1, 2}, {BAND_1}},         {}},
        {"a zero",             {{10, 20}, {0, 2}, {}},               {"1 point" + psd_line}},
        {"zeros of both signs and a negative",
                               {{10, 20, 30, 40}, {0.0, -0.0, -1e-300, 2}, {}},
                                                                     {"3 points" + psd_line}},
        {"minus infinity",     {{10, 20}, {-INF, 2}, {}},            {"1 point" + psd_line}},
        {"plus infinity",      {{10, 20}, {INF, 2}, {}},             {"1 point" + other_line}},
        {"frequency zero",     {{0, 20}, {1, 2}, {}},                {"1 point" + other_line}},
        {"negative frequency", {{-10, 20}, {1, 2}, {}},              {"1 point" + other_line}},
        // A lone sign in the input makes the point (0, 0): its PSD decides.
        {"the point (0, 0)",   {{0, 20}, {0, 2}, {}},                {"1 point" + psd_line}},
        {"all three kinds",    {{0, 10, 20, 30}, {0, INF, -2, 1}, {band_mean_0, band_mean_inf}},
                               {"2 points" + psd_line,
                                "1 point" + other_line,
                                "2 bands" + band_line}},
        {"no points",          {},                        {"No data: a.in holds no points."}},
    };
    for (const Case& c : cases) {
        const XmlElement svg = parse_strict_xml(c.plot.svg());
        EXPECT_EQ(captions_of(svg), c.captions) << c.name;
    }
}

// The line joins drawable points in file order and breaks at each point left out;
// a drawable point with no drawable neighbour is a dot.
TEST(SvgPlotPicture, LineBreaksWherePointsAreLeftOut) {
    const struct Case {
        std::vector<double> psd;
        std::vector<std::size_t> line_lengths;
        std::size_t dots;
    } cases[] = {
        {{1, 2, 3},           {3},    0},
        {{1, 2, 0, 3, 4},     {2, 2}, 0},
        {{1, 0, 3},           {},     2},
        {{0, 1, 0},           {},     1},
        {{0, 0},              {},     0},
        {{-1, 2, 3, 0, 5},    {2},    1},
    };
    for (const Case& c : cases) {
        const XmlElement svg = parse_strict_xml(points_with_psd(c.psd).svg());
        std::vector<std::size_t> lengths;
        for (const std::vector<Pixel>& line : spectrum_lines(svg)) lengths.push_back(line.size());
        EXPECT_EQ(lengths, c.line_lengths) << ::testing::PrintToString(c.psd);
        EXPECT_EQ(spectrum_dots(svg).size(), c.dots) << ::testing::PrintToString(c.psd);
    }
}

TEST(SvgPlotPicture, NoPointsStillDrawsAxes) {
    const XmlElement svg = parse_strict_xml(Plot{}.svg());
    const Frame frame = frame_of(svg);
    EXPECT_LT(frame.left, frame.right);
    EXPECT_LT(frame.top, frame.bottom);
    EXPECT_GE(scale_of(svg, 'x').label_pixels.size(), 2u);
    EXPECT_GE(scale_of(svg, 'y').label_pixels.size(), 2u);
    EXPECT_EQ(text_of_class(svg, "x-title"), "Frequency (Hz)");
    EXPECT_EQ(text_of_class(svg, "y-title"), "PSD (EU\u00b2/Hz)");
    EXPECT_TRUE(spectrum_lines(svg).empty());
    EXPECT_TRUE(spectrum_dots(svg).empty());
    EXPECT_TRUE(steps_of(svg).empty());
    EXPECT_EQ(captions_of(svg), std::vector<std::string>{"No data: a.in holds no points."});
}

// --- The program -----------------------------------------------------------

test::ProgramResult run_plot(const test::TempFolder& folder) {
    return test::run_in(folder, plot_program);
}

// What a name in the scratch folder is made to be before a run.
enum class Entry { absent, file, link, folder };

// Makes name an entry of that kind: a file holding content, or a link to content.
bool make_entry(const test::TempFolder& folder, const char* name, Entry entry,
                const char* content) {
    switch (entry) {
    case Entry::absent:
        return true;
    case Entry::file:
        folder.write(name, content);
        return true;
    case Entry::link:
        return symlink(content, folder.file(name).c_str()) == 0;
    case Entry::folder:
        return mkdir(folder.file(name).c_str(), 0755) == 0;
    }
    return false;
}

// Missing or unreadable input: the same status and the same reasons as psdbands.
TEST(SvgPlotProgram, InputFailuresMatchPsdbands) {
    const struct Case {
        const char* name;
        Entry input;
        const char* content;  // of the file, or where the link points
        int status;
        bool picture;  // whether a.svg is written all the same
    } cases[] = {
        {"no a.in",           Entry::absent, "",                   1, false},
        {"a dangling link",   Entry::link,   "gone",               1, false},
        {"a link loop",       Entry::link,   "a.in",               1, false},
        // A folder is no input file: "cannot open a.in: Is a directory".
        {"a folder",          Entry::folder, "",                   1, false},
        {"a stray character", Entry::file,   "100 0.5\nx 200 1\n", 2, true},
    };
    for (const Case& c : cases) {
        test::TempFolder plot_folder;
        test::TempFolder psdbands_folder;
        ASSERT_TRUE(make_entry(plot_folder, "a.in", c.input, c.content)) << c.name;
        ASSERT_TRUE(make_entry(psdbands_folder, "a.in", c.input, c.content)) << c.name;
        const test::ProgramResult plot = run_plot(plot_folder);
        const test::ProgramResult psdbands = test::run_in(psdbands_folder, test::psdbands_program);
        EXPECT_EQ(plot.status, c.status) << c.name;
        EXPECT_EQ(psdbands.status, c.status) << c.name;
        EXPECT_EQ(plot.err, psdbands.err) << c.name;
        EXPECT_NE(plot.err, "") << c.name;
        EXPECT_EQ(plot_folder.exists("a.svg"), c.picture) << c.name;
        EXPECT_EQ(plot.out, c.picture ? "Wrote a.svg\n" : "") << c.name;
    }
}

TEST(SvgPlotProgram, PictureThatCannotBeWritten) {
    const std::string input = "100 0.5\n105 0.7\n200 0.25\n";
    const struct Case {
        const char* name;
        Entry picture;
        const char* link;
        int status;
        const char* err;
    } cases[] = {
        {"a full device",  Entry::link,   "/dev/full", 255,
         "psdbands: cannot write a.svg: No space left on device\n"},
        {"a folder",       Entry::folder, "",          1,
         "psdbands: cannot create a.svg: Is a directory\n"},
        // Writing would replace the input with the picture.
        {"a link to a.in", Entry::link,   "a.in",      1,
         "psdbands: a.svg is the same file as a.in; it is left as it is\n"},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        folder.write("a.in", input);
        ASSERT_TRUE(make_entry(folder, "a.svg", c.picture, c.link)) << c.name;
        const test::ProgramResult run = run_plot(folder);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(folder.read("a.in"), input) << c.name;
    }
}

TEST(SvgPlotProgram, EmptyInputGivesAxesAndANote) {
    test::TempFolder folder;
    folder.write("a.in", "");
    const test::ProgramResult run = run_plot(folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Wrote a.svg\n");
    EXPECT_EQ(run.err, "");
    const XmlElement svg = parse_strict_xml(folder.read("a.svg"));
    EXPECT_GE(scale_of(svg, 'x').label_pixels.size(), 2u);
    EXPECT_GE(scale_of(svg, 'y').label_pixels.size(), 2u);
    EXPECT_EQ(captions_of(svg), std::vector<std::string>{"No data: a.in holds no points."});
    EXPECT_FALSE(folder.exists("a.out"));
}

// The shipped example, drawn and reported: one step per record of "a.out", over
// the record's centre and at its mean.
TEST(SvgPlotProgram, ExampleStepsMatchTheReport) {
    const std::string example = read_file(example_input_path);
    ASSERT_FALSE(example.empty());
    test::TempFolder folder;
    folder.write("a.in", example);
    const test::ProgramResult plot = run_plot(folder);
    ASSERT_EQ(plot.status, 0) << plot.err;
    EXPECT_EQ(plot.out, "Wrote a.svg\n");
    EXPECT_EQ(plot.err, "");
    const test::ProgramResult report = test::run_in(folder, test::psdbands_program);
    ASSERT_EQ(report.status, 0) << report.err;
    const std::string records = folder.read("a.out");
    ASSERT_EQ(records.size() % 30, 0u);

    const XmlElement svg = parse_strict_xml(folder.read("a.svg"));
    const std::string title = text_of_class(svg, "title");
    EXPECT_EQ(title.rfind("PSD of a.in: 3991 points, 5 Hz to 2000 Hz, overall ", 0), 0u) << title;
    EXPECT_TRUE(captions_of(svg).empty());
    const Scale x = scale_of(svg, 'x');
    const Scale y = scale_of(svg, 'y');
    const std::vector<const XmlElement*> steps = steps_of(svg);
    ASSERT_EQ(steps.size(), records.size() / 30);
    for (std::size_t b = 0; b < steps.size(); ++b) {
        const double centre = std::stod(records.substr(30 * b + 5, 10));
        const double mean = std::stod(records.substr(30 * b + 18, 12));  // five digits
        const XmlElement& step = *steps[b];
        EXPECT_LT(number_attribute(step, "x1"), x.pixel(centre)) << centre;
        EXPECT_GT(number_attribute(step, "x2"), x.pixel(centre)) << centre;
        EXPECT_NEAR(number_attribute(step, "y1"), y.pixel(mean), PIXEL_SLACK) << centre;
    }
    if (access("/usr/bin/xmllint", X_OK) == 0) {
        const test::ProgramResult lint =
            test::run_in(folder, "/usr/bin/xmllint", test::Stdin::at_end, {"--noout", "a.svg"});
        EXPECT_EQ(lint.status, 0) << lint.err;
    }
}

// The picture in docs/ is what the program draws from the shipped example today.
TEST(SvgPlotProgram, ShippedPictureIsCurrent) {
    test::TempFolder folder;
    folder.write("a.in", read_file(example_input_path));
    ASSERT_EQ(run_plot(folder).status, 0);
    EXPECT_TRUE(folder.read("a.svg") == read_file(shipped_picture_path))
        << "docs/example-plot.svg is out of date: run psdbands-plot on examples/random_vibration.in";
}

}  // namespace
}  // namespace psdbands
