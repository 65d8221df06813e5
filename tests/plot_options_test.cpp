// psdbands-plot's command line as the programs' one command line parses it: the
// options and files taken, --help and --version answered, and every mistake one
// line and status 64.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/document_export.h"
#include "programs/plot_options.h"
#include "test_support.h"

namespace psdbands {
namespace {

// Puts the program's name in front as argv[0], so each case lists only what a user types after it;
// argc is the vector's size with that name counted, and the vector's data is passed as argv.
PlotCommandLine parse(std::vector<const char*> words) {
    words.insert(words.begin(), "psdbands-plot");
    return parse_plot_command_line(static_cast<int>(words.size()), words.data());
}

// Each case gives the words and the units, title and files they should produce. Where no file is
// named, the files are expected to be {"a.in"}, as in the nothing, units with = and title cases.
TEST(PlotOptions, OptionsAndFilesTaken) {
    const struct Case {
        const char* name;
        std::vector<const char*> words;
        std::string units;
        const char* title;  // nullptr: none given
        std::vector<std::string> files;
    } cases[] = {
        // No --units: empty, and the file's unit or EU stands for it.
        // clang-format off
        {"nothing",              {},                                  "",   nullptr, {"a.in"}},
        {"files",                {"run1.txt", "run2.dat"},            "",   nullptr,
         // clang-format on
         {"run1.txt", "run2.dat"}},
        // clang-format off
        {"units",                {"--units", "g", "a.in"},            "g",  nullptr, {"a.in"}},
        {"units with =",         {"--units=m/s\u00b2"},               "m/s\u00b2", nullptr, {"a.in"}},
        {"title",                {"--title", "Run 12: Z axis"},       "",   "Run 12: Z axis", {"a.in"}},
        {"an empty title",       {"--title", ""},                     "",   "",      {"a.in"}},
        {"options after files",  {"run1.txt", "--units", "g"},        "g",  nullptr, {"run1.txt"}},
        {"a file named like an option", {"--", "-x.txt", "--units"}, "",   nullptr,
         // clang-format on
         {"-x.txt", "--units"}},
    };
    // A case must both run and print nothing. out and err are joined, so one check covers both
    // streams.
    for (const Case& c : cases) {
        const PlotCommandLine parsed = parse(c.words);
        ASSERT_TRUE(parsed.run) << c.name << ": " << parsed.err;
        EXPECT_EQ(parsed.options.units, c.units) << c.name;
        // Whether a title is present is checked apart from its text, so --title "" must still
        // count as given. A null title in the case means none may be present.
        EXPECT_EQ(parsed.options.title.has_value(), c.title != nullptr) << c.name;
        // The title is read only when both sides have one, so a failed presence check never
        // dereferences an empty optional.
        if (c.title != nullptr && parsed.options.title) {
            EXPECT_EQ(*parsed.options.title, c.title) << c.name;
        }
        EXPECT_EQ(parsed.options.files, c.files) << c.name;
        EXPECT_EQ(parsed.out + parsed.err, "") << c.name;
    }
}

// Each mistake must stop the run with EXIT_USAGE and print nothing on out. Its err must be one
// line that begins with the program's name, holds the case's reason and ends with the usage line.
TEST(PlotOptions, MistakesGetOneLineAndStatus64) {
    const struct Case {
        const char* name;
        std::vector<const char*> words;
        const char* reason;  // part of the line
    } cases[] = {
        // clang-format off
        {"an unknown option",     {"--colour", "red"},            "--colour"},
        {"an unknown short one",  {"-x", "a.in"},                 "-x"},
        {"units without a value", {"--units"},                    "--units"},
        {"empty units",           {"--units", ""},                "must not be empty"},
        {"units twice",           {"--units", "g", "--units", "m"}, "--units"},
        {"a title without its value", {"a.in", "--title"},        "--title"},
        {"one column",            {"--columns", "2"},             "'2' does not choose two columns"},
        {"three columns",         {"--columns", "1,2,3"},         "does not choose two columns"},
        {"column 0",              {"--columns", "0,2"},           "each a number from 1 or a name"},
        {"an empty column",       {"--columns", "1,"},            "does not choose two columns"},
        {"columns without a value", {"--columns"},                "--columns"},
        {"-o without --overlay",  {"-o", "cmp", "a.in"},          "-o names the overlay's outputs: it needs --overlay"},
        {"--overlay without files", {"--overlay"},                "--overlay needs the files to draw"},
        {"an empty -o",           {"--overlay", "-o", "", "a.in"}, "-o must not be empty"},
        // clang-format on
    };
    for (const Case& c : cases) {
        const PlotCommandLine parsed = parse(c.words);
        EXPECT_FALSE(parsed.run) << c.name;
        EXPECT_EQ(parsed.status, EXIT_USAGE) << c.name;
        EXPECT_EQ(parsed.out, "") << c.name;
        // rfind with position 0 matches only at the very start, so the prefix cannot be found
        // later in the line.
        EXPECT_EQ(parsed.err.rfind("psdbands-plot: ", 0), 0u) << c.name << ": " << parsed.err;
        // The first newline must be the last character. For an empty err, size()-1 wraps to npos
        // and this check would pass, but the prefix check above fails in that case.
        EXPECT_EQ(parsed.err.find('\n'), parsed.err.size() - 1) << c.name << ": one line";
        EXPECT_NE(parsed.err.find(c.reason), std::string::npos) << c.name << ": " << parsed.err;
        // The usage follows the reason after "; " on the same line and carries the line's only
        // newline.
        EXPECT_NE(parsed.err.find("; usage: psdbands-plot [--units TEXT] [--title TEXT] [--columns A,B] [--force] "
                                  "[--overlay] [-o NAME] [--png] [--pdf] [FILE...]\n"),
                  std::string::npos)
            << c.name;
    }
}

// --columns reaches the options; what it takes is column_choice's (measured_text_test).
TEST(PlotOptions, ColumnsTaken) {
    // One column is chosen by number and the other by a name with a space in it, so both kinds
    // reach the options.
    const PlotCommandLine parsed = parse({"--columns", "2,Ch 3", "run.csv"});
    ASSERT_TRUE(parsed.run) << parsed.err;
    EXPECT_EQ(parsed.options.columns.frequency.number, 2);
    EXPECT_EQ(parsed.options.columns.psd.name, "Ch 3");
    // With no --columns, the choice is the first two columns.
    EXPECT_TRUE(is_first_two(parse({"run.csv"}).options.columns));
}

TEST(PlotOptions, OverlayAndDocumentsTaken) {
    // -o is taken only with --overlay. Its value is kept as the name, without .svg, and every file
    // after it is kept in order.
    const PlotCommandLine overlay = parse({"--overlay", "-o", "cmp", "run1.txt", "run2.txt"});
    ASSERT_TRUE(overlay.run) << overlay.err;
    EXPECT_TRUE(overlay.options.overlay);
    EXPECT_EQ(overlay.options.name, "cmp");
    EXPECT_EQ(overlay.options.files, (std::vector<std::string>{"run1.txt", "run2.txt"}));
    const PlotCommandLine unnamed = parse({"--overlay", "run1.txt"});
    ASSERT_TRUE(unnamed.run) << unnamed.err;
    EXPECT_FALSE(unnamed.options.name.has_value());  // overlay.svg
    // Taken where this build draws documents; otherwise refused with the command
    // that makes them (PlotDocuments runs both ways).
    const PlotCommandLine documents = parse({"--png", "--pdf", "run1.txt"});
    // run must match documents_available(), so this test passes in a build either with or without
    // librsvg.
    EXPECT_EQ(documents.run, documents_available()) << documents.err;
    if (documents.run) {
        EXPECT_TRUE(documents.options.png);
        EXPECT_TRUE(documents.options.pdf);
    } else {
        // The refusal names the rsvg-convert command for the first file, with the zoom of 2 for
        // the PNG.
        EXPECT_NE(documents.err.find("rsvg-convert --zoom 2 -o run1.png run1.svg"), std::string::npos);
    }
}

// --version does not run the program. It ends with status 0 and writes its line on out.
TEST(PlotOptions, HelpAndVersion) {
    const PlotCommandLine version = parse({"--version"});
    EXPECT_FALSE(version.run);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, test::version_line("psdbands-plot"));
    EXPECT_EQ(version.err, "");
    // A help word after a file still answers with help, and the file is not drawn.
    for (const char* help_word : {"--help", "-h"}) {
        const PlotCommandLine help = parse({"run1.txt", help_word});
        EXPECT_FALSE(help.run) << help_word;
        EXPECT_EQ(help.status, 0) << help_word;
        EXPECT_EQ(help.err, "") << help_word;
        // The help must mention every option, FILE and the status 64 that mistakes get.
        for (const char* part :
             {"--units TEXT", "--title TEXT", "--overlay", "-o NAME", "--png", "--pdf", "--version", "FILE", "64"}) {
            EXPECT_NE(help.out.find(part), std::string::npos) << help_word << ": " << part;
        }
    }
}

}  // namespace
}  // namespace psdbands
