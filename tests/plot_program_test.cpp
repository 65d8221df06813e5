// psdbands-plot run as a user runs it, in a scratch folder: the files it reads and
// the pictures it names after them, its messages and statuses beside those of
// psdbands, the shipped example against the report, and the pictures a real
// renderer (rsvg-convert) draws from them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "measured/output_path.h"
#include "png_pixels.h"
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
using test::number_attribute;
using test::on_path;
using test::only_element_of_class;
using test::parse_xml;
using test::PIXEL_SLACK;
using test::Scale;
using test::scale_of;
using test::steps_of;
using test::text_of_class;
using test::XmlElement;

const char* const plot_program = PSDBANDS_PLOT_EXE;
const std::string example_input_path = PSDBANDS_EXAMPLES "/random_vibration.in";
const std::string shipped_picture_path = PSDBANDS_EXAMPLES "/../docs/example-plot.svg";

const std::string TYPICAL_INPUT = "100 0.5\n105 0.7\n200 0.25\n";

test::ProgramResult run_plot(const test::TempFolder& folder, const std::vector<std::string>& args = {}) {
    return test::run_in(folder, plot_program, test::Stdin::at_end, args);
}

TEST(PlotProgram, PictureNamedAfterItsInput) {
    const struct Case {
        const char* input;
        const char* picture;  // "": none
    } cases[] = {
        // clang-format off
        {"a.in",             "a.svg"},
        {"run1.txt",         "run1.svg"},
        {"run1.tar.gz",      "run1.tar.svg"},   // only the last extension changes
        {"run1",             "run1.svg"},
        {"run1.",            "run1.svg"},
        {"data.d/run1",      "data.d/run1.svg"},  // a dot in a folder's name is no extension
        {"/abs/path/x.dat",  "/abs/path/x.svg"},
        {".profile",         ".profile.svg"},   // a leading dot begins the name
        {"run1.svg",         "run1.svg"},       // the program refuses to write it over itself
        {"",                 ""},
        {".",                ""},
        {"..",               ""},
        {"data/",            ""},
        {"data/..",          ""},
        // clang-format on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(path_beside(c.input, ".svg"), c.picture) << c.input;
    }
}

// What a name in the scratch folder is made to be before a run.
enum class Entry { absent, file, link, folder };

// Makes name an entry of that kind: a file holding content, or a link to content.
bool make_entry(const test::TempFolder& folder, const char* name, Entry entry, const char* content) {
    switch (entry) {
    case Entry::absent: return true;
    case Entry::file: folder.write(name, content); return true;
    case Entry::link: return symlink(content, folder.file(name).c_str()) == 0;
    case Entry::folder: return mkdir(folder.file(name).c_str(), 0755) == 0;
    }
    return false;
}

// Standard error with the program's name taken off the start of each line.
std::string without_program_names(const std::string& err) {
    std::string lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        lines += line.substr(line.find(": ") == std::string::npos ? 0 : line.find(": ") + 2) + "\n";
    return lines;
}

// Missing or unreadable input: the same status and the same reasons as psdbands.
TEST(PlotProgram, InputFailuresMatchPsdbands) {
    const struct Case {
        const char* name;
        Entry input;
        const char* content;  // of the file, or where the link points
        int status;
        bool picture;  // whether a.svg is written all the same
    } cases[] = {
        // clang-format off
        {"no a.in",           Entry::absent, "",                   1, false},
        {"a dangling link",   Entry::link,   "gone",               1, false},
        {"a link loop",       Entry::link,   "a.in",               1, false},
        // A folder is no input file: "cannot open a.in: Is a directory".
        {"a folder",          Entry::folder, "",                   1, false},
        // Data after the stray line: a stop, where a footer would end the data whole.
        {"a stray character", Entry::file,   "100 0.5\nx 200 1\n300 2\n", 2, true},
        // clang-format on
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
        EXPECT_EQ(without_program_names(plot.err), without_program_names(psdbands.err)) << c.name;
        EXPECT_NE(plot.err, "") << c.name;
        EXPECT_EQ(plot_folder.exists("a.svg"), c.picture) << c.name;
        EXPECT_EQ(plot.out, c.picture ? "Wrote a.svg\n" : "") << c.name;
    }
}

TEST(PlotProgram, PictureThatCannotBeWritten) {
    const struct Case {
        const char* name;
        Entry picture;
        const char* link;
        int status;
        const char* err;
    } cases[] = {
        {"a full device", Entry::link, "/dev/full", 255,
         "psdbands-plot: cannot write a.svg: No space left on device\n"},
        {"a folder", Entry::folder, "", 1, "psdbands-plot: cannot create a.svg: Is a directory\n"},
        // Writing would replace the input with the picture.
        {"a link to a.in", Entry::link, "a.in", 1,
         "psdbands-plot: a.in is not drawn: its picture, a.svg, would replace it\n"},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        folder.write("a.in", TYPICAL_INPUT);
        ASSERT_TRUE(make_entry(folder, "a.svg", c.picture, c.link)) << c.name;
        const test::ProgramResult run = run_plot(folder);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(folder.read("a.in"), TYPICAL_INPUT) << c.name;
    }
}

// Many channels at once: a picture beside each file named, its title naming the
// file, every message naming the file it is about. The status is the one a script
// must hear of first: a failed write, then a file not drawn, then a stopped read.
TEST(PlotProgram, FilesNamedOnTheCommandLine) {
    const std::string long_name(300, 'n');
    // More than 300 bytes of path in nested folders, each name well within the
    // system's limit.
    std::string deep_path;
    for (int level = 0; level < 6; ++level) deep_path += std::string(60, static_cast<char>('a' + level)) + "/";
    const std::string deep_input = deep_path + "run.txt";
    const std::string deep_picture = deep_path + "run.svg";
    const struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // made before the run
        std::vector<std::string> args;
        std::vector<std::pair<std::string, std::string>> pictures;  // picture, input drawn
        std::string err;
        int status;
    } cases[] = {
        // clang-format off
        {"no file named",      {{"a.in", TYPICAL_INPUT}}, {}, {{"a.svg", "a.in"}}, "", 0},
        {"two channels",       {{"run1.txt", TYPICAL_INPUT}, {"run2.dat", TYPICAL_INPUT}},
         // clang-format on
         {"run1.txt", "run2.dat"},
         {{"run1.svg", "run1.txt"}, {"run2.svg", "run2.dat"}},
         "",
         0},
        {"in folders",
         {{"d.1/run", TYPICAL_INPUT}, {"d.1/.hidden", TYPICAL_INPUT}},
         {"d.1/run", "d.1/.hidden"},
         {{"d.1/run.svg", "d.1/run"}, {"d.1/.hidden.svg", "d.1/.hidden"}},
         "",
         0},
        {"a missing file among others",
         {{"run1.txt", TYPICAL_INPUT}, {"run3.txt", TYPICAL_INPUT}},
         {"run1.txt", "run2.txt", "run3.txt"},
         {{"run1.svg", "run1.txt"}, {"run3.svg", "run3.txt"}},
         "psdbands-plot: cannot open run2.txt: No such file or directory\n",
         1},
        {"a stopped read",
         {{"bad.txt", "100 0.5\nx\n200 1\n"}, {"good.txt", TYPICAL_INPUT}},
         {"bad.txt", "good.txt"},
         {{"bad.svg", "bad.txt"}, {"good.svg", "good.txt"}},
         "psdbands-plot: bad.txt:2:1: 'x' cannot begin a number; reading stopped there\n",
         2},
        {"a stopped read and a file not drawn",
         {{"bad.txt", "100 0.5\nx\n200 1\n"}},
         {"gone.txt", "bad.txt"},
         {{"bad.svg", "bad.txt"}},
         "psdbands-plot: cannot open gone.txt: No such file or directory\n"
         "psdbands-plot: bad.txt:2:1: 'x' cannot begin a number; reading stopped there\n",
         1},
        // The second would draw over the first picture.
        {"two inputs, one picture name",
         {{"run1.txt", TYPICAL_INPUT}, {"run1.dat", "x"}},
         {"run1.txt", "run1.dat"},
         {{"run1.svg", "run1.txt"}},
         "psdbands-plot: run1.svg holds the picture of an earlier file; run1.dat is not drawn\n",
         1},
        {"a picture named as input",
         {{"old.svg", TYPICAL_INPUT}},
         {"old.svg"},
         {},
         "psdbands-plot: old.svg is not drawn: its picture, old.svg, would replace it\n",
         1},
        {"a name too long to read",
         {},
         {long_name},
         {},
         "psdbands-plot: cannot open " + long_name + ": File name too long\n",
         1},
        {"a name of no file", {}, {"sub/"}, {}, "psdbands-plot: sub/ names no file to draw beside\n", 1},
        {"an empty name", {}, {""}, {}, "psdbands-plot: '' names no file to draw beside\n", 1},
        {"a path of 367 bytes", {{deep_input, TYPICAL_INPUT}}, {deep_input}, {{deep_picture, deep_input}}, "", 0},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        mkdir(folder.file("d.1").c_str(), 0755);
        for (const auto& [name, content] : c.files) {
            std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
            folder.write(name, content);
        }
        const test::ProgramResult run = run_plot(folder, c.args);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        std::string out;
        for (const auto& [picture, input] : c.pictures) {
            out += "Wrote " + picture + "\n";
            ASSERT_TRUE(folder.exists(picture)) << c.name << ": " << picture;
            const XmlElement svg = parse_xml(folder.read(picture));
            // A long name is shortened in the middle to fit the title.
            const std::string title = text_of_class(svg, "title");
            if (input.size() < 80)
                EXPECT_EQ(title, "PSD of " + input) << c.name;
            else
                EXPECT_EQ(title.substr(title.size() - 8), "/run.txt") << c.name;
        }
        EXPECT_EQ(run.out, out) << c.name;
        for (const auto& [name, content] : c.files) {
            EXPECT_EQ(folder.read(name), content) << c.name << ": inputs stay as they were";
        }
    }
}

// Control characters in a file's name are shown escaped, so that every message
// and every "Wrote" line stays one line.
TEST(PlotProgram, ControlCharactersInNamesAreEscaped) {
    test::TempFolder folder;
    folder.write("a\tb\x1b.txt", "100 0.5\nx\n200 1\n");
    const test::ProgramResult run = run_plot(folder, {"a\tb\x1b.txt"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "Wrote a\\tb\\x1B.svg\n");
    EXPECT_EQ(run.err, "psdbands-plot: a\\tb\\x1B.txt:2:1: 'x' cannot begin a number; reading stopped there\n");
    EXPECT_TRUE(folder.exists("a\tb\x1b.svg"));
}

// With standard output closed, no picture may take its descriptor and then the
// "Wrote" lines; with its reader gone, every file is still drawn, and the lost
// lines make the status 255.
TEST(PlotProgram, PicturesWithStandardOutputGone) {
    const std::vector<std::string> args = {"run1.txt", "run2.txt"};
    test::TempFolder reference;
    for (const std::string& name : args) reference.write(name, TYPICAL_INPUT);
    ASSERT_EQ(run_plot(reference, args).status, 0);
    // The failure is told once, however many lines were lost.
    const struct Case {
        test::Stdout output;
        const char* err;
    } cases[] = {
        {test::Stdout::closed, "psdbands-plot: cannot write standard output: Bad file descriptor\n"},
        {test::Stdout::broken_pipe, "psdbands-plot: cannot write standard output: Broken pipe\n"},
        {test::Stdout::full, "psdbands-plot: cannot write standard output: No space left on device\n"},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        for (const std::string& name : args) folder.write(name, TYPICAL_INPUT);
        const test::ProgramResult run = test::run_in(folder, plot_program, test::Stdin::closed, args, c.output);
        EXPECT_EQ(run.status, 255) << c.err;
        EXPECT_EQ(run.err, c.err);
        for (const char* picture : {"run1.svg", "run2.svg"})
            EXPECT_EQ(folder.read(picture), reference.read(picture)) << picture;
    }
}

// When the picture holds less than the file, or the report less than the picture,
// its captions say so in the words of the standard-error lines, in their order.
TEST(PlotProgram, CaptionsSayWhatStandardErrorSays) {
    const struct Case {
        const char* name;
        std::string input;
        std::size_t lines;  // on standard error
        int status;
    } cases[] = {
        // Bare pairs, then a comma: the line after holds data, so it is no footer.
        // clang-format off
        {"commas",                   "20 0.5\n30,0.6\n40 0.7\n",             1, 2},
        {"a stray byte late",        "100 0.5\n105 0.7\n200 0.25\n\x1a\n300 1\n", 1, 2},
        {"descending frequencies",   "2000 0.1\n1000 0.2\n100 0.3\n",       1, 2},
        {"all below the bands",      "1 0.5\n2 0.6\n",                      1, 0},
        {"descending, then a stray", "200 1\n100 2\nx\n300 1\n",           2, 2},
        // clang-format on
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        folder.write("run.txt", c.input);
        const test::ProgramResult run = run_plot(folder, {"run.txt"});
        EXPECT_EQ(run.status, c.status) << c.name;
        std::vector<std::string> said;
        std::istringstream err(run.err);
        const std::string prefix = "psdbands-plot: ";
        for (std::string line; std::getline(err, line);) {
            ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << c.name << ": " << line;
            said.push_back(line.substr(prefix.size()));
            EXPECT_NE(line.find("run.txt"), std::string::npos) << c.name << ": names the file";
        }
        ASSERT_EQ(said.size(), c.lines) << c.name << ": " << run.err;
        std::vector<std::string> captions = captions_of(parse_xml(folder.read("run.svg")));
        captions.resize(std::min(captions.size(), said.size()));
        EXPECT_EQ(captions, said) << c.name;
    }
}

TEST(PlotProgram, EmptyInputGivesAxesAndANote) {
    test::TempFolder folder;
    folder.write("a.in", "");
    const test::ProgramResult run = run_plot(folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Wrote a.svg\n");
    EXPECT_EQ(run.err, "psdbands-plot: a.in holds no numbers: the report is empty\n");
    const XmlElement svg = parse_xml(folder.read("a.svg"));
    scale_of(svg, 'x');
    scale_of(svg, 'y');
    EXPECT_EQ(captions_of(svg), std::vector<std::string>{"a.in holds no numbers: the report is empty"});
    EXPECT_EQ(text_of_class(svg, "no-data"), "No data");
    EXPECT_TRUE(only_element_of_class(svg, "legend").children.empty());
    EXPECT_FALSE(folder.exists("a.out"));
}

// --units and --title name every picture's unit and title; a bad option is one line
// and status 64 with nothing read or written; --help and --version answer alone.
TEST(PlotProgram, Options) {
    test::TempFolder folder;
    folder.write("run1.txt", TYPICAL_INPUT);
    folder.write("run2.txt", TYPICAL_INPUT);
    const test::ProgramResult run =
        run_plot(folder, {"--units", "g", "--title", "Run <12> & Z", "run1.txt", "run2.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Wrote run1.svg\nWrote run2.svg\n");
    for (const char* picture : {"run1.svg", "run2.svg"}) {
        const XmlElement svg = parse_xml(folder.read(picture));
        EXPECT_EQ(text_of_class(svg, "title"), "Run <12> & Z") << picture;
        EXPECT_EQ(text_of_class(svg, "y-title"), "PSD (g\u00b2/Hz)") << picture;
        const std::string summary = text_of_class(svg, "summary");
        EXPECT_NE(summary.find(" g rms over 100\u2013200 Hz; band means "), std::string::npos) << summary;
        EXPECT_EQ(summary.find("EU"), std::string::npos) << summary;
        EXPECT_NE(text_of_class(svg, "legend").find("(g\u00b2/Hz)"), std::string::npos);
        for (const XmlElement* step : test::steps_of(svg)) {
            EXPECT_NE(step->text.find(" g\u00b2/Hz"), std::string::npos) << step->text;
        }
    }

    const struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
        std::string out_part;   // "": nothing on standard output
        const char* err_start;  // "": nothing on standard error
    } cases[] = {
        // clang-format off
        {"an unknown option",  {"--colour", "red", "run1.txt"}, 64, "", "psdbands-plot: "},
        {"units missing",      {"run1.txt", "--units"},         64, "", "psdbands-plot: "},
        {"empty units",        {"--units", "", "run1.txt"},     64, "", "psdbands-plot: "},
        {"help",               {"--help", "run1.txt"},          0,  "--units TEXT", ""},
        {"version",            {"--version"},                   0,  test::version_line("psdbands-plot"), ""},
        {"-o without --overlay", {"-o", "cmp", "run1.txt"},     64, "", "psdbands-plot: -o names the overlay's"},
        {"--overlay alone",    {"--overlay"},                   64, "", "psdbands-plot: --overlay needs the files"},
        {"empty -o",           {"--overlay", "-o", "", "run1.txt"}, 64, "", "psdbands-plot: -o must not be empty"},
        // clang-format on
    };
    for (const Case& c : cases) {
        test::TempFolder fresh;
        fresh.write("run1.txt", TYPICAL_INPUT);
        fresh.write("a.in", TYPICAL_INPUT);
        const test::ProgramResult answer = run_plot(fresh, c.args);
        EXPECT_EQ(answer.status, c.status) << c.name;
        if (c.out_part.empty()) {
            EXPECT_EQ(answer.out, "") << c.name;
        } else {
            EXPECT_NE(answer.out.find(c.out_part), std::string::npos) << c.name;
        }
        if (*c.err_start == '\0') {
            EXPECT_EQ(answer.err, "") << c.name;
        } else {
            EXPECT_EQ(answer.err.rfind(c.err_start, 0), 0u) << c.name << ": " << answer.err;
            EXPECT_EQ(answer.err.find('\n'), answer.err.size() - 1) << c.name << ": one line";
        }
        EXPECT_FALSE(fresh.exists("run1.svg")) << c.name;
        EXPECT_FALSE(fresh.exists("a.svg")) << c.name;
    }
}

// The shipped example, drawn and reported: one step per record of "a.out", over
// the record's centre and at its mean.
TEST(PlotProgram, ExampleStepsMatchTheReport) {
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

    const XmlElement svg = parse_xml(folder.read("a.svg"));
    const std::string summary = text_of_class(svg, "summary");
    EXPECT_EQ(summary.rfind("3991 points: overall 8.11 EU rms over 5\u20132000 Hz; band means ", 0), 0u) << summary;
    EXPECT_NE(summary.find(" EU rms over 9.715\u20131947 Hz"), std::string::npos) << summary;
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
}

// A million points, as psdbands-check reads them: all drawn (the line condensed),
// nothing said, the highest spike at its level, and the picture under 2 MB; a
// point more stops the reading there, with no word of other programs.
TEST(PlotProgram, MillionPointsDrawn) {
    constexpr int POINTS = 1000000;
    std::string text;
    text.reserve(std::size_t{POINTS} * 24);
    char line[64];
    for (int k = 0; k < POINTS; ++k) {
        const double psd = k == 654321 ? 2.5 : 0.04 * (1.0 + 0.5 * std::sin(k * 0.001));
        text.append(line,
                    static_cast<std::size_t>(std::snprintf(line, sizeof line, "%.3f %.6e\n", 5.0 + 0.002 * k, psd)));
    }
    test::TempFolder folder;
    folder.write("big.txt", text);
    const test::ProgramResult run = run_plot(folder, {"big.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Wrote big.svg\n");
    EXPECT_EQ(run.err, "");
    const std::string picture = folder.read("big.svg");
    EXPECT_LT(picture.size(), 2u * 1000 * 1000);
    const XmlElement svg = parse_xml(picture);
    EXPECT_EQ(text_of_class(svg, "summary").rfind("1000000 points: overall ", 0), 0u);
    EXPECT_TRUE(captions_of(svg).empty());
    double top = INFINITY;
    for (const std::vector<test::Pixel>& polyline : test::spectrum_lines(svg)) {
        for (const test::Pixel& p : polyline) top = std::min(top, p.y);
    }
    EXPECT_NEAR(top, scale_of(svg, 'y').pixel(2.5), PIXEL_SLACK);

    folder.write("more.txt", text + "2005 0.04\n");
    const test::ProgramResult more = run_plot(folder, {"more.txt"});
    EXPECT_EQ(more.status, 2);
    EXPECT_EQ(more.err, "psdbands-plot: more.txt:1000001:1: more than 1000000 points; only the first 1000000 "
                        "are used: the report ends with the band at 1891.48 Hz, which may hold only part of "
                        "its points\n");
}

// --- A real renderer -------------------------------------------------------

// What a rendered picture holds, counted by pixel: anything drawn at all, and the
// two data colours (the spectrum's light blue, the steps' orange) even where
// blended with white or with each other.
struct Ink {
    std::uint32_t width = 0, height = 0;
    std::size_t drawn = 0, blue = 0, orange = 0;
};

Ink ink_of(const test::RgbaImage& image) {
    Ink ink = {image.width, image.height, 0, 0, 0};
    for (std::size_t k = 0; k + 3 < image.rgba.size(); k += 4) {
        const int r = image.rgba[k], g = image.rgba[k + 1], b = image.rgba[k + 2];
        const int alpha = image.rgba[k + 3];
        if (alpha < 128 || (r > 245 && g > 245 && b > 245)) continue;  // nothing, or white
        ++ink.drawn;
        ink.blue += b > r + 40;
        ink.orange += r > b + 60 && r > g;
    }
    return ink;
}

// rsvg-convert accepts the shipped picture and a picture of a stopped read, and
// draws them at their size with the data on them: not an empty or blank image.
TEST(PlotRender, RsvgConvertDrawsThePictures) {
    const std::string renderer = on_path("rsvg-convert");
    ASSERT_NE(renderer, "") << "rsvg-convert not found: apt-get install librsvg2-bin";
    test::TempFolder folder;
    folder.write("example.svg", read_file(shipped_picture_path));
    folder.write("stopped.txt", "100 0.5\n105 0.7\n200 0.25\n300 0.1\nx\n400 0.1\n");
    ASSERT_EQ(run_plot(folder, {"stopped.txt"}).status, 2);

    for (const char* picture : {"example.svg", "stopped.svg"}) {
        const test::ProgramResult render =
            test::run_in(folder, renderer, test::Stdin::at_end, {"-o", "drawn.png", picture});
        ASSERT_EQ(render.status, 0) << picture << ": " << render.err;
        test::RgbaImage image;
        ASSERT_NO_THROW(image = test::decode_png(folder.read("drawn.png"))) << picture;
        const XmlElement svg = parse_xml(folder.read(picture));
        EXPECT_EQ(image.width, number_attribute(svg, "width")) << picture;
        EXPECT_EQ(image.height, number_attribute(svg, "height")) << picture;
        const Ink ink = ink_of(image);
        const std::size_t pixels = std::size_t{image.width} * image.height;
        // Frame, grid and texts alone cover some per cent of the picture; a blank or
        // transparent image has no ink at all.
        EXPECT_GT(ink.drawn, pixels / 50) << picture;
        EXPECT_LT(ink.drawn, pixels / 2) << picture << ": not a filled area";
        EXPECT_GT(ink.blue, 200u) << picture << ": the spectrum line";
        EXPECT_GT(ink.orange, 100u) << picture << ": the band steps";
    }
}

// The log of the nearest label's value to `value` on the y axis, as its labels read.
double nearest_y_label_log(const XmlElement& svg, double value) {
    const Scale y = scale_of(svg, 'y');
    double nearest = INFINITY;
    for (const XmlElement* tick : elements_named(only_element_of_class(svg, "y-ticks"), "line")) {
        const double log_value = y.first_log + (number_attribute(*tick, "y1") - y.first_pixel) / y.pixels_per_decade;
        if (std::fabs(log_value - std::log10(value)) < std::fabs(nearest - std::log10(value))) {
            nearest = log_value;
        }
    }
    return nearest;
}

// A test profile's plateau at 0.04 g²/Hz, drawn with --units g: a label lies within
// a factor of 1.25 of the plateau, the axis reads g²/Hz, and the renderer draws the
// step along the plateau.
TEST(PlotRender, PlateauLevelReadOffTheAxisInG) {
    std::string input;
    for (double f = 20; f <= 2000; f += 5) {
        const double psd = f < 80 ? 0.04 * (f / 80) * (f / 80) : f <= 350 ? 0.04 : 0.04 * (350 / f);
        input += std::to_string(f) + " " + std::to_string(psd) + "\n";
    }
    test::TempFolder folder;
    folder.write("profile.txt", input);
    ASSERT_EQ(run_plot(folder, {"--units", "g", "profile.txt"}).status, 0);
    const std::string picture = folder.read("profile.svg");
    const XmlElement svg = parse_xml(picture);
    EXPECT_LE(std::fabs(nearest_y_label_log(svg, 0.04) - std::log10(0.04)), std::log10(1.25) + 1e-9);
    EXPECT_EQ(text_of_class(svg, "y-title"), "PSD (g\u00b2/Hz)");

    test::RgbaImage image;
    ASSERT_NO_THROW(image = test::rendered(picture));
    const Scale x = scale_of(svg, 'x');
    const Scale y = scale_of(svg, 'y');
    const auto column = static_cast<std::uint32_t>(x.pixel(200));
    const double row = y.pixel(0.04);
    // The step along the plateau lies on the line, which runs at its level: the
    // steps' orange (#d95f02) at its row; the light line shows where it leaves the
    // steps, on the slopes.
    std::string seen;
    bool orange = false;
    for (auto r = static_cast<std::uint32_t>(row) - 2; r <= row + 2; ++r) {
        const std::string colour = test::colour_at(image, column, r);
        seen += colour + " ";
        orange = orange || colour == "#d95f02";
    }
    EXPECT_TRUE(orange) << "the step along the plateau: " << seen;
    EXPECT_GT(test::pixels_near(image, "#a5c9e1", 24), 50u) << "the line beside the steps";
}

// Band means drawn as a staircase: on a steep spectrum each riser stands where two
// bands meet, and the renderer draws it in the steps' orange from one mean to the
// next.
TEST(PlotRender, StaircaseWithRisers) {
    std::string input;
    for (double f = 90; f <= 140; f += 0.25) {
        input += std::to_string(f) + " " + std::to_string(0.01 * std::pow(f / 100, 12)) + "\n";
    }
    test::TempFolder folder;
    folder.write("a.in", input);
    ASSERT_EQ(run_plot(folder).status, 0);
    const std::string picture = folder.read("a.svg");
    const XmlElement svg = parse_xml(picture);
    const std::vector<const XmlElement*> treads = test::steps_of(svg);
    const std::vector<const XmlElement*> risers = test::risers_of(only_element_of_class(svg, "bands"));
    ASSERT_GE(treads.size(), 4u);
    ASSERT_EQ(risers.size(), treads.size() - 1);

    test::RgbaImage image;
    ASSERT_NO_THROW(image = test::rendered(picture));
    for (std::size_t r = 0; r < risers.size(); ++r) {
        const XmlElement& riser = *risers[r];
        EXPECT_EQ(number_attribute(riser, "x1"), number_attribute(*treads[r], "x2"));
        EXPECT_EQ(number_attribute(riser, "y1"), number_attribute(*treads[r], "y1"));
        EXPECT_EQ(number_attribute(riser, "y2"), number_attribute(*treads[r + 1], "y1"));
        const auto column = static_cast<std::uint32_t>(std::lround(number_attribute(riser, "x1")));
        const double top = std::min(number_attribute(riser, "y1"), number_attribute(riser, "y2"));
        const double bottom = std::max(number_attribute(riser, "y1"), number_attribute(riser, "y2"));
        std::size_t rows = 0, orange = 0;
        for (auto row = static_cast<std::uint32_t>(top + 3); row + 3 < bottom; ++row, ++rows) {
            orange += test::colour_at(image, column, row) == "#d95f02";
        }
        EXPECT_GT(rows, 5u) << "riser " << r;
        EXPECT_GE(orange * 10, rows * 8) << "riser " << r << ": drawn in the steps' tone";
    }
}

// An empty input renders with "No data" inside the frame and nothing in the data's
// tones, the legend empty.
TEST(PlotRender, EmptyInputSaysNoDataInTheFrame) {
    test::TempFolder folder;
    folder.write("a.in", "");
    ASSERT_EQ(run_plot(folder).status, 0);
    const std::string picture = folder.read("a.svg");
    const XmlElement svg = parse_xml(picture);
    test::RgbaImage image;
    ASSERT_NO_THROW(image = test::rendered(picture));
    const Ink ink = ink_of(image);
    EXPECT_EQ(ink.blue, 0u);
    EXPECT_EQ(ink.orange, 0u);
    const XmlElement& note = only_element_of_class(svg, "no-data");
    const auto x = static_cast<std::uint32_t>(number_attribute(note, "x"));
    const auto y = static_cast<std::uint32_t>(number_attribute(note, "y"));
    std::size_t dark = 0;  // text pixels around the note's anchor
    for (std::uint32_t row = y - 14; row <= y; ++row) {
        for (std::uint32_t column = x - 40; column <= x + 40; ++column) {
            dark += test::colour_at(image, column, row) < "#a0a0a0";
        }
    }
    EXPECT_GT(dark, 50u);
    const XmlElement& frame = only_element_of_class(svg, "frame");
    EXPECT_GT(y, number_attribute(frame, "y"));
    EXPECT_LT(y, number_attribute(frame, "y") + number_attribute(frame, "height"));
}

}  // namespace
}  // namespace psdbands
