// psdbands-plot --overlay run as a user runs it: the files' staircases in one
// picture with a legend of each file's rms and span, files that cannot be read
// left out with their line, and eight series apart in colour and in grey.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "svg_reading.h"
#include "svg_render.h"
#include "test_support.h"
#include "xml_document.h"

namespace psdbands {
namespace {

using test::captions_of;
using test::elements_of_class;
using test::legend_texts;
using test::parse_xml;
using test::XmlElement;

const char* const plot_program = PSDBANDS_PLOT_EXE;

test::ProgramResult run_plot(const test::TempFolder& folder, const std::vector<std::string>& args) {
    return test::run_in(folder, plot_program, test::Stdin::at_end, args);
}

// run1.txt: the trapezoids 10 and 154.375 give 12.8; run2.txt 150 gives 12.2;
// run3.txt 225 and 75 give 17.3, over 100 to 300 Hz.
void write_runs(const test::TempFolder& folder) {
    folder.write("run1.txt", "100 1\n105 3\n200 0.25\n");
    folder.write("run2.txt", "100 2\n200 1\n");
    folder.write("run3.txt", "100 4\n200 0.5\n300 1\n");
    folder.write("stops.txt", "100 1\n200 2\nx\n300 3\n");  // data after the stop: no footer
}

const char* const RUN1 = "run1.txt: 12.8 EU rms over 100\u2013200 Hz";
const char* const RUN2 = "run2.txt: 12.2 EU rms over 100\u2013200 Hz";
const char* const RUN3 = "run3.txt: 17.3 EU rms over 100\u2013300 Hz";

TEST(PlotOverlay, FilesInOnePictureAndThoseLeftOut) {
    const struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        const char* picture;  // "": none written
        std::string err;
        std::vector<std::string> legend;
        std::vector<std::string> captions;
    } cases[] = {
        {"three files",
         {"--overlay", "run1.txt", "run2.txt", "run3.txt"},
         0,
         "overlay.svg",
         "",
         {RUN1, RUN2, RUN3},
         {}},
        {"one of three cannot be opened",
         {"--overlay", "-o", "cmp", "run1.txt", "gone.txt", "run3.txt"},
         1,
         "cmp.svg",
         "psdbands-plot: cannot open gone.txt: No such file or directory\n",
         {RUN1, RUN3},
         {"1 file left out of the overlay: gone.txt."}},
        {"one stops early",
         {"--overlay", "run1.txt", "stops.txt", "run3.txt"},
         2,
         "overlay.svg",
         "psdbands-plot: stops.txt:3:1: 'x' cannot begin a number; reading stopped there; stops.txt is "
         "left out of the overlay\n",
         {RUN1, RUN3},
         {"1 file left out of the overlay: stops.txt."}},
        {"none can be used",
         {"--overlay", "gone.txt", "stops.txt"},
         1,
         "",
         "psdbands-plot: cannot open gone.txt: No such file or directory\n"
         "psdbands-plot: stops.txt:3:1: 'x' cannot begin a number; reading stopped there; stops.txt is "
         "left out of the overlay\n"
         "psdbands-plot: no file could be used; nothing is written\n",
         {},
         {}},
        {"its picture would replace an input",
         {"--overlay", "-o", "run1", "run2.txt", "run1.svg"},
         1,
         "",
         "psdbands-plot: run1.svg would replace the input file run1.svg; nothing is read or written\n",
         {},
         {}},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        write_runs(folder);
        folder.write("run1.svg", "an earlier picture\n");
        const test::ProgramResult run = run_plot(folder, c.args);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        if (*c.picture == '\0') {
            EXPECT_EQ(run.out, "") << c.name;
            EXPECT_FALSE(folder.exists("overlay.svg")) << c.name;
            EXPECT_EQ(folder.read("run1.svg"), "an earlier picture\n") << c.name;
            continue;
        }
        EXPECT_EQ(run.out, std::string("Wrote ") + c.picture + "\n") << c.name;
        const XmlElement svg = parse_xml(folder.read(c.picture));
        EXPECT_EQ(legend_texts(svg), c.legend) << c.name;
        EXPECT_EQ(captions_of(svg), c.captions) << c.name;
        EXPECT_EQ(test::text_of_class(svg, "title"), "PSD of " + std::to_string(c.legend.size()) + " files") << c.name;
        // One staircase and one line per file, each file in a tone of its own.
        const std::vector<const XmlElement*> steps = elements_of_class(svg, "bands");
        const std::vector<const XmlElement*> lines = elements_of_class(svg, "spectrum");
        EXPECT_EQ(steps.size(), c.legend.size()) << c.name;
        EXPECT_EQ(lines.size(), c.legend.size()) << c.name;
        std::set<std::string> tones;
        for (const XmlElement* layer : steps) tones.insert(*layer->attribute("stroke"));
        EXPECT_EQ(tones.size(), c.legend.size()) << c.name;
    }
}

struct Rgb {
    int r, g, b;
};

Rgb rgb_of(const std::string& colour) {
    const long value = std::stol(colour.substr(1), nullptr, 16);
    return {static_cast<int>(value >> 16 & 0xff), static_cast<int>(value >> 8 & 0xff), static_cast<int>(value & 0xff)};
}

// Lightness as grey print gives it.
double luma(const Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// Eight files a factor of two apart: each staircase in a colour of its own, those
// drawn alike (solid, or dashed) apart in lightness for grey print, every staircase
// darker than every light line, and each colour in the rendered pixels. A ninth
// file takes the first colour again, and a caption says so.
TEST(PlotOverlay, EightSeriesApartInColourAndGrey) {
    test::TempFolder folder;
    std::vector<std::string> args = {"--overlay"};
    for (int k = 0; k < 9; ++k) {
        const double level = std::pow(2.0, k) * 1e-3;
        const std::string name = "run" + std::to_string(k + 1) + ".txt";
        folder.write(name, "100 " + std::to_string(level) + "\n105 " + std::to_string(level) + "\n200 " +
                               std::to_string(level / 2) + "\n");
        if (k < 8) args.push_back(name);
    }
    ASSERT_EQ(run_plot(folder, args).status, 0);
    const std::string picture = folder.read("overlay.svg");
    const XmlElement svg = parse_xml(picture);
    const std::vector<const XmlElement*> steps = elements_of_class(svg, "bands");
    const std::vector<const XmlElement*> lines = elements_of_class(svg, "spectrum");
    ASSERT_EQ(steps.size(), 8u);
    ASSERT_EQ(lines.size(), 8u);
    double lightest_step = 0;
    double darkest_line = 255;
    for (const XmlElement* line : lines)
        darkest_line = std::min(darkest_line, luma(rgb_of(*line->attribute("stroke"))));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Rgb a = rgb_of(*steps[i]->attribute("stroke"));
        lightest_step = std::max(lightest_step, luma(a));
        for (std::size_t j = i + 1; j < steps.size(); ++j) {
            const Rgb b = rgb_of(*steps[j]->attribute("stroke"));
            const double distance =
                std::sqrt(double((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)));
            EXPECT_GT(distance, 90.0) << i << " and " << j << ": colours apart";
            const std::string* dashes_i = steps[i]->attribute("stroke-dasharray");
            const std::string* dashes_j = steps[j]->attribute("stroke-dasharray");
            const bool drawn_alike = (dashes_i == nullptr) == (dashes_j == nullptr);
            if (drawn_alike) {
                EXPECT_GE(std::fabs(luma(a) - luma(b)), 28.0) << i << " and " << j << ": apart in grey";
            }
        }
    }
    EXPECT_LT(lightest_step, darkest_line) << "every staircase darker than every light line";

    test::RgbaImage image;
    ASSERT_NO_THROW(image = test::rendered(picture));
    for (const XmlElement* layer : steps) {
        EXPECT_GT(test::pixels_near(image, layer->attribute("stroke")->c_str(), 6), 60u) << *layer->attribute("stroke");
    }

    args.push_back("run9.txt");
    ASSERT_EQ(run_plot(folder, args).status, 0);
    const XmlElement nine = parse_xml(folder.read("overlay.svg"));
    const std::vector<const XmlElement*> nine_steps = elements_of_class(nine, "bands");
    ASSERT_EQ(nine_steps.size(), 9u);
    // Drawn last file first: the ninth file lowest, in the first file's tone.
    EXPECT_EQ(*nine_steps.front()->attribute("stroke"), *nine_steps.back()->attribute("stroke"));
    EXPECT_EQ(captions_of(nine),
              std::vector<std::string>{"Colours repeat after 8 files; the legend names each file in its colour."});
}

}  // namespace
}  // namespace psdbands
