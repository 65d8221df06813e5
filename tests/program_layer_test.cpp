// The layer every program beside psdbands goes through, run as a user runs each
// program: --version, --help and a mistake answered alike, numbers and empty
// values refused alike, an empty title taken alike, and a standard output that
// cannot be written told once and made status 255 by each of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_spectra.h"
#include "svg_reading.h"
#include "test_support.h"
#include "xml_document.h"

namespace psdbands {
namespace {

struct Program {
    const char* name;
    const char* path;
    std::vector<std::string> run_args;  // a run that writes its outputs from r.txt
    const char* picture;                // the picture that run draws
    const char* usage;
};

const Program PROGRAMS[] = {
    {"psdbands-plot",
     PSDBANDS_PLOT_EXE,
     {"r.txt"},
     "r.svg",
     "psdbands-plot [--units TEXT] [--title TEXT] [--columns A,B] [--force] [--overlay] [-o NAME] [--png] [--pdf] "
     "[FILE...]"},
    {"psdbands-check",
     PSDBANDS_CHECK_EXE,
     {"--profile", "p.txt", "r.txt"},
     "r.check.svg",
     "psdbands-check --profile FILE [--alarm DB] [--abort DB] [--rms-tolerance DB] [--dof N] [--units TEXT] [--title "
     "TEXT] "
     "[--columns A,B] [--force] [FILE...]"},
    {"psdbands-envelope",
     PSDBANDS_ENVELOPE_EXE,
     {"r.txt"},
     "envelope.svg",
     "psdbands-envelope [-o NAME] [--units TEXT] [--title TEXT] [--columns A,B] [--statistic maximum|p95_50|mean] "
     "[--margin DB] [--breakpoints K] [--partial] [--merge] [--allow-same-names] [--files-from LIST] [--force] "
     "[FILE...]"},
};

// A folder holding a spectrum r.txt on the published profile, and that profile as p.txt.
void fill(const test::TempFolder& folder) {
    folder.write("r.txt", test::spectrum_on_profile());
    folder.write("p.txt", test::PUBLISHED_PROFILE);
}

std::vector<std::string> with(std::vector<std::string> options, const std::vector<std::string>& run) {
    options.insert(options.end(), run.begin(), run.end());
    return options;
}

TEST(ProgramLayer, VersionHelpAndStandardOutputThatCannotBeWritten) {
    for (const Program& p : PROGRAMS) {
        test::TempFolder folder;
        const test::ProgramResult version = test::run_in(folder, p.path, test::Stdin::at_end, {"--version"});
        EXPECT_EQ(version.status, 0) << p.name;
        EXPECT_EQ(version.out, test::version_line(p.name));
        EXPECT_EQ(version.err, "") << p.name;
        const test::ProgramResult help = test::run_in(folder, p.path, test::Stdin::at_end, {"--help"});
        EXPECT_EQ(help.status, 0) << p.name;
        EXPECT_NE(help.out.find("Exit status:"), std::string::npos) << p.name << ": " << help.out;
        for (const char* asked : {"--help", "--version"}) {
            const test::ProgramResult lost =
                test::run_in(folder, p.path, test::Stdin::at_end, {asked}, test::Stdout::full);
            EXPECT_EQ(lost.status, 255) << p.name << " " << asked;
            EXPECT_EQ(lost.err, std::string(p.name) + ": cannot write standard output: No space left on device\n")
                << p.name << " " << asked;
        }
    }
}

// The summary lines are lost, the outputs are written whole, and the status says so.
TEST(ProgramLayer, RunsWithStandardOutputFull) {
    for (const Program& p : PROGRAMS) {
        test::TempFolder reference;
        fill(reference);
        ASSERT_EQ(test::run_in(reference, p.path, test::Stdin::at_end, p.run_args).status, 0) << p.name;
        test::TempFolder folder;
        fill(folder);
        const test::ProgramResult run =
            test::run_in(folder, p.path, test::Stdin::at_end, p.run_args, test::Stdout::full);
        EXPECT_EQ(run.status, 255) << p.name;
        EXPECT_EQ(run.err, std::string(p.name) + ": cannot write standard output: No space left on device\n") << p.name;
        EXPECT_EQ(folder.read(p.picture), reference.read(p.picture)) << p.name;
    }
}

// A mistake is one line naming it, with the usage, status 64, and nothing written.
TEST(ProgramLayer, MistakesRefusedAlike) {
    const struct Case {
        std::vector<std::string> options;
        const char* reason;
    } every_program[] = {
        // clang-format off
        {{"--units", ""},          "--units must not be empty"},
        {{"--units"},              "--units: 1 required TEXT missing"},
        {{"--bogus"},              "The following argument was not expected: --bogus"},
        // clang-format on
        {{"--title", "a", "--title", "b"}, "--title: At Most 1 required but received 2"},
    };
    for (const Program& p : PROGRAMS) {
        for (const Case& c : every_program) {
            test::TempFolder folder;
            fill(folder);
            // After the files, where a missing value is missing.
            std::vector<std::string> args = p.run_args;
            args.insert(args.end(), c.options.begin(), c.options.end());
            const test::ProgramResult run = test::run_in(folder, p.path, test::Stdin::at_end, args);
            EXPECT_EQ(run.status, 64) << p.name << " " << c.reason;
            EXPECT_EQ(run.err, std::string(p.name) + ": " + c.reason + "; usage: " + p.usage + "\n");
            EXPECT_EQ(run.out, "") << p.name << " " << c.reason;
            EXPECT_FALSE(folder.exists(p.picture)) << p.name << " " << c.reason;
        }
    }
}

// A number is the whole value, in the syntax of the spectra and nothing else.
TEST(ProgramLayer, NumbersRefusedAlike) {
    const Program& check = PROGRAMS[1];
    const struct Case {
        const char* value;
        const char* shown;  // in the reason
    } cases[] = {
        // clang-format off
        {"",        "''"},
        {"0x10",    "0x10"},     // hexadecimal: no
        {"1e",      "1e"},       // an exponent marker without digits
        {"inf",     "inf"},
        {"nan",     "nan"},
        {"1e999",   "1e999"},    // beyond a double
        {" 3",      " 3"},
        {"3 dB",    "3 dB"},
        {"3\n",     "3\\n"},     // shown escaped: the line stays one line
        // clang-format on
    };
    for (const char* option : {"--alarm", "--abort"}) {
        for (const Case& c : cases) {
            test::TempFolder folder;
            fill(folder);
            const test::ProgramResult run =
                test::run_in(folder, check.path, test::Stdin::at_end, with({option, c.value}, check.run_args));
            EXPECT_EQ(run.status, 64) << option << " '" << c.value << "'";
            EXPECT_EQ(run.err, std::string(check.name) + ": Could not convert: " + option + " = " + c.shown +
                                   "; usage: " + check.usage + "\n");
        }
    }
    // What is taken: a sign, no integer part, an exponent.
    for (const char* value : {"+3", ".5", "6e0"}) {
        test::TempFolder folder;
        fill(folder);
        const test::ProgramResult run =
            test::run_in(folder, check.path, test::Stdin::at_end, with({"--alarm", value}, check.run_args));
        EXPECT_EQ(run.status, 0) << value << ": " << run.err;
    }
}

// --units by one rule in every program: a PSD's own unit is read back to its
// amplitude and said once on standard error, a compound unit is bracketed before
// it is squared, and the picture's axis and rms values read right.
TEST(ProgramLayer, UnitsReadAlike) {
    const struct Case {
        const char* given;
        const char* said;  // after "<program>: ", or "" when taken as given
        const char* axis;
        const char* rms;
    } cases[] = {
        // clang-format off
        {"g",             "",                                                              "PSD (g\u00b2/Hz)",          " g rms over "},
        {"g^2/Hz",        "--units 'g^2/Hz' is read as the amplitude unit g: PSD in g\u00b2/Hz, rms in g rms",
                                                                                           "PSD (g\u00b2/Hz)",          " g rms over "},
        {"EU2/Hz",        "--units 'EU2/Hz' is read as the amplitude unit EU: PSD in EU\u00b2/Hz, rms in EU rms",
                                                                                           "PSD (EU\u00b2/Hz)",         " EU rms over "},
        {"m/s\u00b2",     "",                                                              "PSD ((m/s\u00b2)\u00b2/Hz)", " m/s\u00b2 rms over "},
        // clang-format on
    };
    for (const Program& p : PROGRAMS) {
        for (const Case& c : cases) {
            test::TempFolder folder;
            fill(folder);
            const test::ProgramResult run =
                test::run_in(folder, p.path, test::Stdin::at_end, with({"--units", c.given}, p.run_args));
            ASSERT_EQ(run.status, 0) << p.name << " " << c.given << ": " << run.err;
            EXPECT_EQ(run.err, *c.said == '\0' ? "" : std::string(p.name) + ": " + c.said + "\n")
                << p.name << " " << c.given;
            const test::XmlElement svg = test::parse_xml(folder.read(p.picture));
            EXPECT_EQ(test::text_of_class(svg, "y-title"), c.axis) << p.name << " " << c.given;
            EXPECT_NE(test::text_of_class(svg, "summary").find(c.rms), std::string::npos)
                << p.name << " " << c.given << ": " << test::text_of_class(svg, "summary");
            if (p.path == PROGRAMS[1].path) {
                EXPECT_NE(run.out.find(c.rms), std::string::npos) << c.given << ": " << run.out;
            }
        }
    }
}

// A last frequency without its PSD value counts as 0 in every program, and each
// says so; 3000 Hz lies above the bands, so nothing else changes.
TEST(ProgramLayer, ALastFrequencyWithoutItsValueIsSaidAlike) {
    for (const Program& p : PROGRAMS) {
        test::TempFolder folder;
        fill(folder);
        folder.write("r.txt", test::spectrum_on_profile() + "3000\n");
        const test::ProgramResult run = test::run_in(folder, p.path, test::Stdin::at_end, p.run_args);
        EXPECT_EQ(run.status, 0) << p.name;
        EXPECT_EQ(run.err,
                  std::string(p.name) + ": r.txt: the last frequency, 3000 Hz, has no PSD value and counts as 0\n");
    }
}

// --title '' is an empty title in every program, not the program's own title.
TEST(ProgramLayer, EmptyTitleTakenAlike) {
    for (const Program& p : PROGRAMS) {
        test::TempFolder folder;
        fill(folder);
        const test::ProgramResult run =
            test::run_in(folder, p.path, test::Stdin::at_end, with({"--title", ""}, p.run_args));
        ASSERT_EQ(run.status, 0) << p.name << ": " << run.err;
        EXPECT_EQ(test::text_of_class(test::parse_xml(folder.read(p.picture)), "title"), "") << p.name;
    }
}

}  // namespace
}  // namespace psdbands
