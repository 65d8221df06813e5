// The built program run as a user runs it: in a fresh folder, with "a.in" as
// given, checking standard output, standard error, "a.out" byte for byte and the
// exit status.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace psdbands {
namespace {

using test::run_in;
using test::Stdin;
using test::TempFolder;

const std::string BANNER_LINES =
    "\n"
    " psdbands 1.0.0\n"
    " One-twelfth octave band averaging of a PSD\n"
    "  Email:  psdbands@example.org \n"
    "\n"
    " This program converts a PSD with constant bandwidth\n"
    " to one-twelfth octave format.\n"
    "\n"
    " The input file must be frequency(Hz) and PSD(EU^2/Hz) \n"
    " The format is free. \n"
    "\n"
    " Please enter the input filename. \n";

// The 18 lines of every run in which "a.in" opens.
const std::string TRANSCRIPT = BANNER_LINES +
                               "\n"
                               "\n"
                               " File: a.in opened. \n"
                               "\n"
                               "\n"
                               " Enter the number of input file header lines to skip. \n";

// Lines 1 to 13 when "a.in" cannot be opened: no empty line before the last.
const std::string FAILED_TRANSCRIPT = BANNER_LINES + " Failed to open file: a.in \n";

// 100 Hz and 105 Hz fall in band 29, 200 Hz in band 37.
const std::string TYPICAL_INPUT = "100 0.5\n105 0.7\n200 0.25\n";
const std::string TYPICAL_REPORT =
    "\r\n \t     100.00 \t  6.0000e-001"
    "\r\n \t     200.00 \t  2.5000e-001";

TEST(EndToEnd, TranscriptLineCount) {
    int lines = 0;
    for (char c : TRANSCRIPT) lines += c == '\n';
    EXPECT_EQ(lines, 18);
}

TEST(EndToEnd, TypicalRunWritesTwoRecords) {
    TempFolder folder;
    folder.write("a.in", TYPICAL_INPUT);
    const test::ProgramResult run = run_in(folder, test::psdbands_program);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, TRANSCRIPT);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folder.read("a.out"), TYPICAL_REPORT);
    EXPECT_EQ(folder.read("a.out").size(), 60u);
    EXPECT_EQ(folder.read("a.in"), TYPICAL_INPUT);
}

// Nothing is read from the console, and arguments change nothing.
TEST(EndToEnd, IgnoresStandardInputAndArguments) {
    struct Case {
        const char* name;
        Stdin input;
        std::vector<std::string> args;
    } cases[] = {
        {"standard input closed",      Stdin::closed,       {}},
        {"standard input at its end",  Stdin::at_end,       {}},
        {"standard input with text",   Stdin::holding_text, {}},
        {"arguments naming files",     Stdin::at_end,       {"b.in", "b.out", "-h", "--help"}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.write("a.in", TYPICAL_INPUT);
        folder.write("b.in", "1000 9\n");
        const test::ProgramResult run = run_in(folder, test::psdbands_program, c.input, c.args);
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.out, TRANSCRIPT) << c.name;
        EXPECT_EQ(run.stdin_bytes_read, 0) << c.name;
        EXPECT_EQ(folder.read("a.out"), TYPICAL_REPORT) << c.name;
        EXPECT_FALSE(folder.exists("b.out")) << c.name;
    }
}

// Values beyond a double's range are read as infinities and reported as such.
TEST(EndToEnd, InfiniteValuesReachTheReport) {
    struct Case {
        const char* input;
        const char* report;
    } cases[] = {
        {"100 1e400\n",             "\r\n \t     100.00 \t  1.#INFe+000"},
        {"100 -1e400\n",            "\r\n \t     100.00 \t -1.#INFe+000"},
        {"100 1e400\n101 -1e400\n", "\r\n \t     100.00 \t -1.#INDe+000"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.write("a.in", c.input);
        const test::ProgramResult run = run_in(folder, test::psdbands_program);
        EXPECT_EQ(run.status, 0) << c.input;
        EXPECT_EQ(folder.read("a.out"), c.report) << c.input;
    }
}

TEST(EndToEnd, ReadsCrLfInputAlike) {
    TempFolder folder;
    folder.write("a.in", "100 0.5\r\n105 0.7\r\n200 0.25\r\n");
    const test::ProgramResult run = run_in(folder, test::psdbands_program);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(folder.read("a.out"), TYPICAL_REPORT);
}

// An earlier report is replaced even when the new one is empty.
TEST(EndToEnd, EmptyReportEmptiesAnEarlierOne) {
    for (const char* input : {"", " \r\n\t \n", "5 1\n2000 3\n"}) {
        TempFolder folder;
        folder.write("a.in", input);
        folder.write("a.out", TYPICAL_REPORT);
        const test::ProgramResult run = run_in(folder, test::psdbands_program);
        EXPECT_EQ(run.status, 0) << '"' << input << '"';
        EXPECT_EQ(run.out, TRANSCRIPT);
        EXPECT_TRUE(folder.exists("a.out"));
        EXPECT_EQ(folder.read("a.out"), "") << '"' << input << '"';
    }
}

TEST(EndToEnd, MissingInputLeavesAnEarlierReport) {
    TempFolder folder;
    folder.write("a.out", TYPICAL_REPORT);
    const test::ProgramResult run = run_in(folder, test::psdbands_program);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, FAILED_TRANSCRIPT);
    EXPECT_EQ(run.err, "psdbands: cannot open a.in: No such file or directory\n");
    EXPECT_EQ(folder.read("a.out"), TYPICAL_REPORT);

    TempFolder empty;
    EXPECT_EQ(run_in(empty, test::psdbands_program).status, 1);
    EXPECT_FALSE(empty.exists("a.out"));
}

// No report can be made: the whole transcript, a reason, status 1, input intact.
TEST(EndToEnd, OutputThatCannotBeWritten) {
    {
        TempFolder folder;
        folder.write("a.in", TYPICAL_INPUT);
        ASSERT_EQ(mkdir(folder.file("a.out").c_str(), 0755), 0);
        const test::ProgramResult run = run_in(folder, test::psdbands_program);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, TRANSCRIPT);
        EXPECT_EQ(run.err, "psdbands: cannot create a.out: Is a directory\n");
    }
    {
        TempFolder folder;
        folder.write("a.in", TYPICAL_INPUT);
        ASSERT_EQ(symlink("a.in", folder.file("a.out").c_str()), 0);
        const test::ProgramResult run = run_in(folder, test::psdbands_program);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, TRANSCRIPT);
        EXPECT_EQ(run.err, "psdbands: a.out is the same file as a.in; it is left as it is\n");
        EXPECT_EQ(folder.read("a.in"), TYPICAL_INPUT);
    }
}

// The report reaches "a.out" only when it is closed, so a full device shows there.
TEST(EndToEnd, FailedCloseGivesStatus255) {
    TempFolder folder;
    folder.write("a.in", TYPICAL_INPUT);
    ASSERT_EQ(symlink("/dev/full", folder.file("a.out").c_str()), 0);
    const test::ProgramResult run = run_in(folder, test::psdbands_program);
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.out, TRANSCRIPT);
    EXPECT_EQ(run.err, "psdbands: cannot write a.out: No space left on device\n");
}

// Reading stopped early: the points before the stop are reported, status 2.
TEST(EndToEnd, PartialInputGivesStatus2) {
    std::string too_many;
    for (int k = 0; k < 20000; ++k) too_many += "100 1\n";
    too_many += "200 1\n";
    // The 20,000th point has a number too long for the fast ways, and more
    // points follow that they would take.
    std::string last_point_long;
    for (int k = 0; k < 19999; ++k) last_point_long += "100 1\n";
    last_point_long += "100 123456789012.5\n";
    for (int k = 0; k < 100; ++k) last_point_long += "200 1\n";
    struct Case {
        const char* name;
        std::string input;
        std::string report;
        std::string err;
    } cases[] = {
        {"a letter",     TYPICAL_INPUT + "x300 1\n",   TYPICAL_REPORT,
         "psdbands: a.in:4:1: 'x' cannot begin a number; reading stopped there\n"},
        // The frequency before the comma makes a point without a PSD value.
        {"a comma",      "100 0.5\n105 0.7\n200 0,25\n", "\r\n \t     100.00 \t  6.0000e-001\r\n \t     200.00 \t  0.0000e+000",
         "psdbands: a.in:3:6: ',' cannot begin a number; reading stopped there\n"},
        {"a NUL byte",   TYPICAL_INPUT + std::string(1, '\0'), TYPICAL_REPORT,
         "psdbands: a.in:4:1: byte 0x00 cannot begin a number; reading stopped there\n"},
        {"end-of-file byte", TYPICAL_INPUT + "\x1A", TYPICAL_REPORT,
         "psdbands: a.in:4:1: byte 0x1A cannot begin a number; reading stopped there\n"},
        {"a high byte",  TYPICAL_INPUT + "\xB0", TYPICAL_REPORT,
         "psdbands: a.in:4:1: byte 0xB0 cannot begin a number; reading stopped there\n"},
        // Only the first 20000 points count; the 20000th frequency ends the report.
        {"too many points", too_many, "\r\n \t     100.00 \t  1.0000e+000",
         "psdbands: a.in:20001:1: more than 20000 points; only the first 20000 are used\n"},
        // (19,999 + 123,456,789,012.5) / 20,000 = 6,172,840.450575
        {"too many points, the last one long", last_point_long, "\r\n \t     100.00 \t  6.1728e+006",
         "psdbands: a.in:20001:1: more than 20000 points; only the first 20000 are used\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.write("a.in", c.input);
        const test::ProgramResult run = run_in(folder, test::psdbands_program);
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.out, TRANSCRIPT) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(folder.read("a.out"), c.report) << c.name;
    }
}

TEST(EndToEnd, UnreadableInputGivesStatus2) {
    TempFolder folder;
    ASSERT_EQ(mkdir(folder.file("a.in").c_str(), 0755), 0);
    const test::ProgramResult run = run_in(folder, test::psdbands_program);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, TRANSCRIPT);
    EXPECT_EQ(run.err, "psdbands: a.in:1:1: read error: Is a directory; reading stopped there\n");
    EXPECT_TRUE(folder.exists("a.out"));
    EXPECT_EQ(folder.read("a.out"), "");
}

TEST(EndToEnd, ByteOrderMarkIsSkipped) {
    TempFolder folder;
    folder.write("a.in", "\xEF\xBB\xBF" + TYPICAL_INPUT);
    const test::ProgramResult run = run_in(folder, test::psdbands_program);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folder.read("a.out"), TYPICAL_REPORT);
}

}  // namespace
}  // namespace psdbands
