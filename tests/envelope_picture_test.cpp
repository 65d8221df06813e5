// psdbands-envelope's picture and profile as the built programs see them: NAME.svg
// read back with libxml2 (every file's staircase faint, maximum and P95/50 bold at
// the values worked out by hand, the legend) and drawn by rsvg-convert; the
// profile read back by psdbands-check; the shipped example.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/band_table.h"
#include "svg_reading.h"
#include "svg_render.h"
#include "test_support.h"
#include "xml_document.h"

namespace psdbands {
namespace {

using test::read_file;

using test::captions_of;
using test::elements_named;
using test::elements_of_class;
using test::legend_texts;
using test::number_attribute;
using test::only_element_of_class;
using test::parse_xml;
using test::PIXEL_SLACK;
using test::points_of;
using test::Scale;
using test::scale_of;
using test::XmlElement;

const char* const envelope_program = PSDBANDS_ENVELOPE_EXE;
const char* const check_program = PSDBANDS_CHECK_EXE;
const std::string example_dir = PSDBANDS_EXAMPLES;

// The treads' levels read off the picture's own axis, in file order.
std::vector<double> tread_levels(const XmlElement& layer, const Scale& y) {
    std::vector<double> levels;
    for (const test::Tread& tread : test::staircases_of(layer).treads) {
        levels.push_back(std::pow(10.0, y.first_log + (tread.y - y.first_pixel) / y.pixels_per_decade));
    }
    return levels;
}

// Three small files, band means by hand (bands 29, 37, 44):
//   r1.txt  2 (100 1, 105 3), 0.25     r2.txt  2, 1     r3.txt  4, 0.5, 1
// maximum 4, 1, 1; P95/50 5.47356 and 1.91642 in bands 29 and 37 (three files),
// none in band 44 (one file).
TEST(EnvelopePicture, EveryFileFaintBothEnvelopesBoldWithLegend) {
    test::TempFolder folder;
    folder.write("r1.txt", "100 1\n105 3\n200 0.25\n");
    folder.write("r2.txt", "100 2\n200 1\n");
    folder.write("r3.txt", "100 4\n200 0.5\n300 1\n");
    const test::ProgramResult run =
        test::run_in(folder, envelope_program, test::Stdin::at_end, {"--units", "g", "r1.txt", "r2.txt", "r3.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = folder.read("envelope.svg");
    const XmlElement svg = parse_xml(text);
    const Scale y = scale_of(svg, 'y');
    const double relative = 0.002;  // two decimals of a pixel on a few decades
    // Each envelope's rms over its bands' edges: the maximum sqrt(4 × 11.4674 + 1 ×
    // 11.1491 + 1 × 17.1830) over bands 29 to 44, P95/50 sqrt(5.4736 × 11.4674 +
    // 1.9164 × 11.1491) over bands 29 and 37 alone.
    EXPECT_EQ(test::text_of_class(svg, "summary"),
              "3 files over 3 bands, maximum 8.61 g rms over 97.15\u2013306 Hz, P95/50 9.17 g rms over "
              "97.15\u2013205.5 Hz (its bands only)");

    const struct Layer {
        const char* cls;
        std::size_t index;  // among the layers of that class
        std::vector<double> levels;
    } layers[] = {
        {"family", 0, {2, 0.25, 2, 1, 4, 0.5, 1}},
        {"envelope", 0, {5.473556298357772, 1.9164233190400932}},  // P95/50
        {"envelope", 1, {4, 1, 1}},                                // maximum
    };
    for (const Layer& layer : layers) {
        const std::vector<const XmlElement*> found = elements_of_class(svg, layer.cls);
        ASSERT_GT(found.size(), layer.index) << layer.cls;
        const std::vector<double> levels = tread_levels(*found[layer.index], y);
        ASSERT_EQ(levels.size(), layer.levels.size()) << layer.cls << layer.index;
        for (std::size_t k = 0; k < levels.size(); ++k) {
            EXPECT_NEAR(levels[k] / layer.levels[k], 1.0, relative) << layer.cls << layer.index << k;
        }
    }
    const std::vector<const XmlElement*> envelopes = elements_of_class(svg, "envelope");
    ASSERT_EQ(envelopes.size(), 2u);
    EXPECT_EQ(*envelopes[0]->attribute("stroke"), "#1b9e77");  // statistical
    EXPECT_EQ(*envelopes[1]->attribute("stroke"), "#7b3294");  // maximum
    const XmlElement& family = only_element_of_class(svg, "family");
    for (const XmlElement* envelope : envelopes) {
        EXPECT_GT(number_attribute(*envelope, "stroke-width"), 2 * number_attribute(family, "stroke-width"));
    }
    EXPECT_EQ(legend_texts(svg), (std::vector<std::string>{"Maximum", "P95/50", "Band means of each file (3 files)"}));
    EXPECT_EQ(test::text_of_class(svg, "title"), "Envelope of 3 files");
    EXPECT_EQ(test::text_of_class(svg, "y-title"), "PSD (g\u00b2/Hz)");
    EXPECT_EQ(captions_of(svg),
              (std::vector<std::string>{"No P95/50 in 1 band (1 with fewer than 3 files with data)."}));

    test::RgbaImage image;
    ASSERT_NO_THROW(image = test::rendered(text));
    const struct Ink {
        const char* name;
        const char* colour;
        std::size_t at_least;
    } inks[] = {
        {"maximum", "#7b3294", 100},
        {"statistical", "#1b9e77", 100},
        {"files", "#a9bfd6", 50},
    };
    for (const Ink& ink : inks) {
        EXPECT_GT(test::pixels_near(image, ink.colour, 24), ink.at_least) << ink.name;
    }
}

// Files left out are named under the picture; --title replaces the title.
TEST(EnvelopePicture, FilesLeftOutAndTitle) {
    test::TempFolder folder;
    folder.write("r1.txt", "100 1\n200 2\n");
    folder.write("stops.txt", "100 7\nx\n200 9\n");
    const test::ProgramResult run = test::run_in(folder, envelope_program, test::Stdin::at_end,
                                                 {"--title", "Flight 3", "r1.txt", "gone.txt", "stops.txt"});
    ASSERT_EQ(run.status, 1) << run.err;
    const XmlElement svg = parse_xml(folder.read("envelope.svg"));
    EXPECT_EQ(test::text_of_class(svg, "title"), "Flight 3");
    EXPECT_EQ(captions_of(svg),
              (std::vector<std::string>{"2 files left out of the envelope: gone.txt, stops.txt.",
                                        "No P95/50 in 2 bands (2 with fewer than 3 files with data)."}));
    EXPECT_EQ(legend_texts(svg).back(), "Band means of each file (1 file)");
}

// Runs scaled from the example spectrum by examples/scaled_run.awk into the
// folder, as the docs target makes them.
void write_scaled_runs(const test::TempFolder& folder) {
    const struct Run {
        const char* name;
        const char* s;
        const char* e;
    } runs[] = {{"run_a.txt", "s=1", "e=0"}, {"run_b.txt", "s=0.8", "e=0.1"}, {"run_c.txt", "s=1.25", "e=-0.12"}};
    for (const Run& run : runs) {
        const test::ProgramResult made = test::run_in(
            folder, AWK_PROGRAM, test::Stdin::at_end,
            {"-v", run.s, "-v", run.e, "-f", example_dir + "/scaled_run.awk", example_dir + "/random_vibration.in"});
        ASSERT_EQ(made.status, 0) << made.err;
        folder.write(run.name, made.out);
    }
}

// Deviations of each band from run<n>.check.csv: band -> (measured, deviation).
std::map<int, std::pair<double, double>> deviations(const test::TempFolder& folder, const std::string& table) {
    std::map<int, std::pair<double, double>> rows;
    std::istringstream in(folder.read(table));
    std::string line;
    std::map<std::string, std::size_t> column;  // by the header's names
    std::getline(in, line);
    std::istringstream header(line);
    for (std::string name; std::getline(header, name, ',');) column.emplace(name, column.size());
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream row(line);
        for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
        if (fields.size() > column.at("deviation_db") && !fields[column.at("deviation_db")].empty()) {
            rows[std::stoi(fields[0])] = {std::stod(fields[column.at("measured")]),
                                          std::stod(fields[column.at("deviation_db")])};
        }
    }
    return rows;
}

// NAME.profile.txt is a profile psdbands-check reads. Its band means are the
// maximum of each band, so the file holding a band's maximum deviates by 0 dB
// there (to 1e-9 dB, and never above), and every other file lies below by its
// ratio to the maximum.
TEST(EnvelopePicture, ProfileReadBackByCheck) {
    const struct Case {
        const char* name;
        std::vector<std::pair<std::string, double>> flat;  // file, level; empty: scaled runs
    } cases[] = {
        {"flat levels", {{"low.txt", 0.5}, {"mid.txt", 1.0}, {"high.txt", 2.0}}},
        {"runs of the example", {}},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        std::vector<std::string> files;
        if (c.flat.empty()) {
            write_scaled_runs(folder);
            files = {"run_a.txt", "run_b.txt", "run_c.txt"};
        } else {
            for (const auto& [name, level] : c.flat) {
                std::string text;
                for (int f = 20; f <= 1900; ++f) text += std::to_string(f) + ' ' + std::to_string(level) + '\n';
                folder.write(name, text);
                files.push_back(name);
            }
        }
        std::vector<std::string> args = {"-o", "env"};
        args.insert(args.end(), files.begin(), files.end());
        ASSERT_EQ(test::run_in(folder, envelope_program, test::Stdin::at_end, args).status, 0) << c.name;
        std::vector<std::string> check = {"--profile", "env.profile.txt"};
        check.insert(check.end(), files.begin(), files.end());
        const test::ProgramResult checked = test::run_in(folder, check_program, test::Stdin::at_end, check);
        ASSERT_NE(checked.status, 64) << c.name << ": " << checked.err;
        ASSERT_NE(checked.status, 1) << c.name << ": " << checked.err;

        // Per band, the largest measured mean has the largest deviation, and the
        // others lie below it by their ratio to it.
        std::vector<std::map<int, std::pair<double, double>>> tables;
        for (const std::string& file : files) {
            tables.push_back(deviations(folder, file.substr(0, file.size() - 4) + ".check.csv"));
            ASSERT_GT(tables.back().size(), 40u) << c.name << file;
        }
        for (const auto& [band, top] : tables[0]) {
            std::pair<double, double> highest = top;
            for (const auto& table : tables) {
                if (table.at(band).first > highest.first) highest = table.at(band);
            }
            EXPECT_LE(highest.second, 0.0) << c.name << " band " << band;
            EXPECT_NEAR(highest.second, 0.0, 1e-9) << c.name << " band " << band;
            for (const auto& table : tables) {
                const auto& [measured, deviation] = table.at(band);
                EXPECT_NEAR(deviation - highest.second, 10 * std::log10(measured / highest.first), 1e-9)
                    << c.name << " band " << band;
            }
        }
        if (!c.flat.empty()) {
            for (std::size_t f = 0; f < files.size(); ++f) {
                for (const auto& [band, row] : tables[f]) {
                    EXPECT_NEAR(row.second, 10 * std::log10(c.flat[f].second / 2.0), 1e-9)
                        << files[f] << " band " << band;
                }
            }
        }
    }
}

// With --breakpoints the test profile is drawn over everything: a line through
// its breakpoints, a dot at each where the file puts it, labelled with the
// frequency and level the file gives; with a margin the levels it covers are
// drawn dashed. The legend and summary name both.
TEST(EnvelopePicture, TestProfileDrawnWithItsBreakpointsLabelled) {
    test::TempFolder folder;
    write_scaled_runs(folder);
    const test::ProgramResult run =
        test::run_in(folder, envelope_program, test::Stdin::at_end,
                     {"--units", "g", "--margin", "3", "--breakpoints", "8", "run_a.txt", "run_b.txt", "run_c.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    const XmlElement svg = parse_xml(folder.read("envelope.svg"));
    EXPECT_EQ(legend_texts(svg),
              (std::vector<std::string>{"Test profile, 8 breakpoints: 13.6 g rms over 9.71\u20131950 Hz",
                                        "Maximum +3 dB", "Maximum", "P95/50", "Band means of each file (3 files)"}));

    // The file's breakpoints: frequency, and the level the line gives or its comment.
    std::vector<std::pair<std::string, std::string>> breakpoints;
    std::istringstream lines(folder.read("envelope.test-profile.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        // "9.71  0.00577", or "121  +3.43 dB/oct  # 0.103": the level is the last word.
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        breakpoints.emplace_back(words.front(), words.back());
    }
    ASSERT_EQ(breakpoints.size(), 8u) << folder.read("envelope.test-profile.txt");

    const Scale x = scale_of(svg, 'x');
    const Scale y = scale_of(svg, 'y');
    const std::vector<const XmlElement*> dots = test::elements_named_in(svg, "marks", "circle");
    const std::vector<const XmlElement*> labels = test::elements_named_in(svg, "mark-labels", "text");
    ASSERT_EQ(dots.size(), 8u);
    ASSERT_EQ(labels.size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) {
        const double frequency = std::stod(breakpoints[k].first);
        EXPECT_NEAR(number_attribute(*dots[k], "cx"), x.pixel(frequency), PIXEL_SLACK) << k;
        // The level as the label shows it, three digits rounded up: within 1 %.
        EXPECT_NEAR(number_attribute(*dots[k], "cy"), y.pixel(std::stod(breakpoints[k].second)),
                    0.01 * std::fabs(y.pixels_per_decade))
            << k;
        const std::vector<const XmlElement*> parts = elements_named(*labels[k], "tspan");
        ASSERT_EQ(parts.size(), 2u) << k;
        EXPECT_EQ(parts[0]->text, breakpoints[k].first + " Hz") << k;
        EXPECT_EQ(parts[1]->text, breakpoints[k].second) << k;
    }
    const std::vector<const XmlElement*> line = test::elements_named_in(svg, "reference", "polyline");
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(points_of(*line[0]).size(), 8u);
    EXPECT_FALSE(test::elements_named_in(svg, "limits", "polyline").empty()) << "the levels, dashed";
}

}  // namespace
}  // namespace psdbands
