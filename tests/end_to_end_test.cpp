// The built program run as a user runs it: in a fresh folder, with "a.in" as
// given, checking standard output, standard error, "a.out" byte for byte and the
// exit status.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "test_support.h"

namespace psdbands {
namespace {

using test::run_in;
using test::Stdin;
using test::Stdout;
using test::TempFolder;

using test::STRACE;
using test::strace_works;
using test::traced;

const std::string BANNER_LINES = "\n psdbands " + std::string(PROGRAM_VERSION) +
                                 "\n"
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
const std::string TRANSCRIPT = BANNER_LINES + "\n"
                                              "\n"
                                              " File: a.in opened. \n"
                                              "\n"
                                              "\n"
                                              " Enter the number of input file header lines to skip. \n";

// Lines 1 to 13 when "a.in" cannot be opened: no empty line before the last.
const std::string FAILED_TRANSCRIPT = BANNER_LINES + " Failed to open file: a.in \n";

// 100 Hz and 105 Hz fall in band 29, 200 Hz in band 37.
const std::string TYPICAL_INPUT = "100 0.5\n105 0.7\n200 0.25\n";
const std::string TYPICAL_REPORT = "\r\n \t     100.00 \t  6.0000e-001"
                                   "\r\n \t     200.00 \t  2.5000e-001";

// A run on input as "a.in" in a fresh folder, and what it should give besides
// the status: the whole transcript, standard error, and "a.out" byte for byte.
struct RunCase {
    const char* name;
    std::string input;
    std::string report;
    std::string err;
};

void expect_run(const RunCase& c, int status) {
    TempFolder folder;
    folder.write("a.in", c.input);
    const test::ProgramResult run = run_in(folder, test::psdbands_program);
    EXPECT_EQ(run.status, status) << c.name;
    EXPECT_EQ(run.out, TRANSCRIPT) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(folder.read("a.out"), c.report) << c.name;
}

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
TEST(EndToEnd, IgnoresStandardInput) {
    struct Case {
        const char* name;
        Stdin input;
    } cases[] = {
        // clang-format off
        {"standard input closed",      Stdin::closed},
        {"standard input at its end",  Stdin::at_end},
        {"standard input with text",   Stdin::holding_text},
        // clang-format on
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.write("a.in", TYPICAL_INPUT);
        const test::ProgramResult run = run_in(folder, test::psdbands_program, c.input);
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.out, TRANSCRIPT) << c.name;
        EXPECT_EQ(run.stdin_bytes_read, 0) << c.name;
        EXPECT_EQ(folder.read("a.out"), TYPICAL_REPORT) << c.name;
    }
}

// psdbands reads a.in whatever it is given: a file named on its command line is
// not what it reports on, so it says what to do instead and makes no report; the
// earlier a.out stays. --help and --version are answered on standard output.
TEST(EndToEnd, ArgumentsAreAnsweredNotRun) {
    const std::string instead =
        "psdbands: takes no arguments: it reads a.in and writes a.out; to use new_run.txt, cp "
        "new_run.txt a.in and run psdbands again, or run psdbands-plot new_run.txt or psdbands-check "
        "--profile FILE new_run.txt\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        Stdout output;
        int status;
        std::string out;  // "" or the start of standard output
        std::string err;
    } cases[] = {
        // clang-format off
        {"a file named",        {"new_run.txt"},                       Stdout::to_file, 64, "", instead},
        {"files and options",   {"new_run.txt", "b.out", "--help"},   Stdout::to_file, 64, "", instead},
        {"a.in itself",         {"a.in"},                              Stdout::to_file, 64, "",
         // clang-format on
         "psdbands: takes no arguments: it reads a.in and writes a.out; run psdbands alone, without a.in\n"},
        {"an option",
         {"-v"},
         Stdout::to_file,
         64,
         "",
         "psdbands: takes no options (-v): it reads a.in and writes a.out; psdbands --help says more\n"},
        {"an empty argument",
         {""},
         Stdout::to_file,
         64,
         "",
         "psdbands: takes no arguments: it reads a.in and writes a.out; to use '', cp '' a.in and run "
         "psdbands again, or run psdbands-plot '' or psdbands-check --profile FILE ''\n"},
        {"--version", {"--version"}, Stdout::to_file, 0, test::version_line("psdbands"), ""},
        {"--help", {"--help"}, Stdout::to_file, 0, "Condenses the PSD in a.in", ""},
        {"-h", {"-h"}, Stdout::to_file, 0, "Condenses the PSD in a.in", ""},
        {"--help, output full",
         {"--help"},
         Stdout::full,
         255,
         "",
         "psdbands: cannot write standard output: No space left on device\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.write("a.in", TYPICAL_INPUT);
        folder.write("new_run.txt", "1000 9\n");
        folder.write("a.out", "earlier report");
        const test::ProgramResult run = run_in(folder, test::psdbands_program, Stdin::at_end, c.args, c.output);
        EXPECT_EQ(run.status, c.status) << c.name;
        if (c.out.empty()) {
            EXPECT_EQ(run.out, "") << c.name;
        } else {
            EXPECT_EQ(run.out.substr(0, c.out.size()), c.out) << c.name;
        }
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(folder.read("a.out"), "earlier report") << c.name;
        EXPECT_FALSE(folder.exists("b.out")) << c.name;
    }
}

// Values beyond a double's range are read as infinities and reported as such.
TEST(EndToEnd, InfiniteValuesReachTheReport) {
    struct Case {
        const char* input;
        const char* report;
    } cases[] = {
        // clang-format off
        {"100 1e400\n",             "\r\n \t     100.00 \t  1.#INFe+000"},
        {"100 -1e400\n",            "\r\n \t     100.00 \t -1.#INFe+000"},
        // clang-format on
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

// "a.in" that cannot be opened, or is a directory, which holds no input: the
// failure line ends the transcript, status 1, and "a.out" is neither created nor
// emptied.
TEST(EndToEnd, InputThatCannotBeOpenedLeavesAnEarlierReport) {
    const struct Case {
        const char* name;
        bool input_is_directory;
        const char* err;
    } cases[] = {
        {"no a.in", false, "psdbands: cannot open a.in: No such file or directory\n"},
        {"a.in is a directory", true, "psdbands: cannot open a.in: Is a directory\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        if (c.input_is_directory) {
            ASSERT_EQ(mkdir(folder.file("a.in").c_str(), 0755), 0);
        }
        folder.write("a.out", TYPICAL_REPORT);
        const test::ProgramResult run = run_in(folder, test::psdbands_program);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.out, FAILED_TRANSCRIPT) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(folder.read("a.out"), TYPICAL_REPORT) << c.name;

        TempFolder empty;
        if (c.input_is_directory) {
            ASSERT_EQ(mkdir(empty.file("a.in").c_str(), 0755), 0);
        }
        EXPECT_EQ(run_in(empty, test::psdbands_program).status, 1) << c.name;
        EXPECT_FALSE(empty.exists("a.out")) << c.name;
    }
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
    // The 20,000th point is too wide for the fast way, which takes the points
    // before it and would take those after it.
    std::string last_point_long;
    for (int k = 0; k < 19999; ++k) last_point_long += "100 1\n";
    last_point_long += "100 123456789012345678901234567890123456789.5\n";
    for (int k = 0; k < 100; ++k) last_point_long += "200 1\n";
    std::string nan_on_line_2001;
    for (int k = 0; k < 2000; ++k) nan_on_line_2001 += "100 0.5\n";
    nan_on_line_2001 += "105 NaN\n";
    // 100 Hz and 105 Hz in band 29, and 200 Hz without a PSD value in band 37.
    const std::string report_without_psd_at_200 =
        "\r\n \t     100.00 \t  6.0000e-001\r\n \t     200.00 \t  0.0000e+000";
    const RunCase cases[] = {
        {"a letter", TYPICAL_INPUT + "x300 1\n", TYPICAL_REPORT,
         "psdbands: a.in:4:1: 'x' cannot begin a number; reading stopped there\n"},
        // A comma between digits is a decimal comma: "0" is the PSD value.
        {"a decimal comma", "100 0.5\n105 0.7\n200 0,25\n", report_without_psd_at_200,
         "psdbands: a.in:3:6: ',' cannot begin a number; reading stopped there"
         " (a decimal comma: numbers take '.', and whitespace between them: tr ',;' '. ')\n"},
        // After tr ';' ' ', the hint still names the decimal comma.
        {"decimal commas and semicolons", "5,0;0,04\n", "",
         "psdbands: a.in:1:2: ',' cannot begin a number; reading stopped there"
         " (a decimal comma: numbers take '.', and whitespace between them: tr ',;' '. ');"
         " the frequency before it, 5 Hz, has no PSD value and counts as 0\n"
         "psdbands: a.in: the report is empty: the bands cover 9.7153 Hz up to 1946.9055 Hz,"
         " and of the 1 point read 1 lies below them and 0 at or above\n"},
        {"decimal commas, spaces", "20,5 0,04\n", "\r\n \t      20.00 \t  0.0000e+000",
         "psdbands: a.in:1:3: ',' cannot begin a number; reading stopped there"
         " (a decimal comma: numbers take '.', and whitespace between them: tr ',;' '. ');"
         " the frequency before it, 20 Hz, has no PSD value and counts as 0\n"},
        {"a NUL byte", TYPICAL_INPUT + std::string(1, '\0'), TYPICAL_REPORT,
         "psdbands: a.in:4:1: byte 0x00 cannot begin a number; reading stopped there\n"},
        {"end-of-file byte", TYPICAL_INPUT + "\x1A", TYPICAL_REPORT,
         "psdbands: a.in:4:1: byte 0x1A cannot begin a number; reading stopped there\n"},
        {"a high byte", TYPICAL_INPUT + "\xB0", TYPICAL_REPORT,
         "psdbands: a.in:4:1: byte 0xB0 cannot begin a number; reading stopped there\n"},
        // Where the byte's place makes the cause plain, the line says what to do.
        {"a header line", "Frequency (Hz)  PSD (g^2/Hz)\n" + TYPICAL_INPUT, "",
         "psdbands: a.in:1:1: 'F' cannot begin a number; reading stopped there"
         " (the file must start with numbers: remove the header lines)\n"},
        {"a comment line", "# exported PSD\n" + TYPICAL_INPUT, "",
         "psdbands: a.in:1:1: '#' cannot begin a number; reading stopped there"
         " (the file must start with numbers: remove the header lines)\n"},
        // Where a PSD value was due, the frequency before the stop counts with 0.
        {"commas between numbers", "100,0.5\n105,0.7\n", "\r\n \t     100.00 \t  0.0000e+000",
         "psdbands: a.in:1:4: ',' cannot begin a number; reading stopped there"
         " (numbers are separated by whitespace, not ','); the frequency before it, 100 Hz,"
         " has no PSD value and counts as 0\n"},
        {"semicolons between numbers", "100;0.5\n105;0.7\n", "\r\n \t     100.00 \t  0.0000e+000",
         "psdbands: a.in:1:4: ';' cannot begin a number; reading stopped there"
         " (numbers are separated by whitespace, not ';'); the frequency before it, 100 Hz,"
         " has no PSD value and counts as 0\n"},
        // 2,000 points of 0.5 and one of 0 in band 29: 1000 / 2001 = 0.49975...
        {"not a number on line 2001", nan_on_line_2001, "\r\n \t     100.00 \t  4.9975e-001",
         "psdbands: a.in:2001:5: 'N' cannot begin a number; reading stopped there;"
         " the frequency before it, 105 Hz, has no PSD value and counts as 0\n"},
        // Not stuck to a number: the comma's purpose is not plain.
        {"a comma after a space", "100 0.5 ,105 0.7\n", "\r\n \t     100.00 \t  5.0000e-001",
         "psdbands: a.in:1:9: ',' cannot begin a number; reading stopped there\n"},
        // The line of a stray byte, whichever line ends the file has.
        {"a letter on line 3, LF ends", "100 0.5\n105 0.7\n200 x\n", report_without_psd_at_200,
         "psdbands: a.in:3:5: 'x' cannot begin a number; reading stopped there; the frequency"
         " before it, 200 Hz, has no PSD value and counts as 0\n"},
        {"a letter on line 3, CR LF ends", "100 0.5\r\n105 0.7\r\n200 x\r\n", report_without_psd_at_200,
         "psdbands: a.in:3:5: 'x' cannot begin a number; reading stopped there; the frequency"
         " before it, 200 Hz, has no PSD value and counts as 0\n"},
        {"a letter on line 3, CR ends", "100 0.5\r105 0.7\r200 x\r", report_without_psd_at_200,
         "psdbands: a.in:3:5: 'x' cannot begin a number; reading stopped there; the frequency"
         " before it, 200 Hz, has no PSD value and counts as 0\n"},
        // Only the first 20000 points count; the 20000th frequency ends the report.
        {"too many points", too_many, "\r\n \t     100.00 \t  1.0000e+000",
         "psdbands: a.in:20001:1: more than 20000 points; only the first 20000 are used: the"
         " report ends with the band at 100.00 Hz, which may hold only part of its points"
         " (psdbands-plot, psdbands-check and psdbands-envelope read up to 1000000 points)\n"},
        // (19,999 + 1.2345678901234568e38) / 20,000 = 6.172839450617284e33
        {"too many points, the last one long", last_point_long, "\r\n \t     100.00 \t  6.1728e+033",
         "psdbands: a.in:20001:1: more than 20000 points; only the first 20000 are used: the"
         " report ends with the band at 100.00 Hz, which may hold only part of its points"
         " (psdbands-plot, psdbands-check and psdbands-envelope read up to 1000000 points)\n"},
    };
    for (const RunCase& c : cases) expect_run(c, 2);
}

// Failures of the system that no folder set-up makes, injected with strace into
// one system call on one file: a full disk under the write of "a.out" (the only
// write on a file system with 4 KiB blocks: the close alone would not tell of it),
// an I/O error at its close, and one at the read of "a.in".
TEST(EndToEnd, InjectedFailuresOfTheFiles) {
    if (!strace_works()) GTEST_SKIP() << STRACE << " is missing or may not trace here";
    const std::string stopped = TYPICAL_INPUT + "x\n";
    const struct Case {
        const char* name;
        const char* file;   // the one whose system call fails
        const char* fault;  // strace's inject= set
        const std::string& input;
        int status;
        const char* report;
        const char* err;
    } cases[] = {
        {"a.out's write, disk full", "a.out", "write:error=ENOSPC:when=1", TYPICAL_INPUT, 255, "",
         "psdbands: cannot write a.out: No space left on device\n"},
        {"a.out's close", "a.out", "close:error=EIO:when=1", TYPICAL_INPUT, 255, TYPICAL_REPORT.c_str(),
         "psdbands: cannot write a.out: Input/output error\n"},
        // A failed write wins over reading that stopped early.
        {"a.out's write after a stray byte", "a.out", "write:error=ENOSPC:when=1", stopped, 255, "",
         "psdbands: a.in:4:1: 'x' cannot begin a number; reading stopped there\n"
         "psdbands: cannot write a.out: No space left on device\n"},
        // Other read errors than a directory keep status 2; "a.out" is still made.
        {"a.in's read", "a.in", "read:error=EIO:when=1", TYPICAL_INPUT, 2, "",
         "psdbands: a.in:1:1: read error: Input/output error; reading stopped there\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.write("a.in", c.input);
        const std::vector<std::string> args =
            traced({"-o", "/dev/null", "-P", folder.file(c.file), "-e", std::string("inject=") + c.fault},
                   test::psdbands_program);
        const test::ProgramResult run = run_in(folder, STRACE, Stdin::at_end, args);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.out, TRANSCRIPT) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_TRUE(folder.exists("a.out")) << c.name;
        EXPECT_EQ(folder.read("a.out"), c.report) << c.name;
    }
}

// An I/O error in the middle of a number: only pairs read whole count. The second
// read of "a.in" fails, so the bytes end inside line N + 1 (each line one pair of
// the example); the report is that of the first N lines, and the line says where
// the points end.
TEST(EndToEnd, AReadErrorKeepsWholePairsOnly) {
    if (!strace_works()) GTEST_SKIP() << STRACE << " is missing or may not trace here";
    const std::string example = test::read_file(std::string(PSDBANDS_EXAMPLES) + "/random_vibration.in");
    ASSERT_GT(example.size(), std::size_t{70000});
    constexpr std::size_t FIRST_READ = 64 * 1024;  // the reader's first read takes this much
    const struct Case {
        const char* name;
        std::string input;
    } cases[] = {
        // clang-format off
        {"the example: a frequency cut",           example},
        // Shifted by 16 bytes, the cut falls in a PSD value: 2.5853e-001 in band 1250 before.
        {"shifted by 16 bytes: a PSD value cut",   std::string(16, ' ') + example},
        // clang-format on
    };
    for (const Case& c : cases) {
        const std::string read = c.input.substr(0, FIRST_READ);
        const std::size_t whole_lines = static_cast<std::size_t>(std::count(read.begin(), read.end(), '\n'));
        const std::size_t cut_line_start = read.rfind('\n') + 1;
        const std::string whole = c.input.substr(0, cut_line_start);
        // The last whole pair's frequency, as the line gives it ("%g").
        const std::size_t last_line = whole.rfind('\n', whole.size() - 2) + 1;
        char frequency[32];
        std::snprintf(frequency, sizeof frequency, "%g", std::strtod(whole.c_str() + last_line, nullptr));

        TempFolder reference;
        reference.write("a.in", whole);
        ASSERT_EQ(run_in(reference, test::psdbands_program).status, 0) << c.name;

        TempFolder folder;
        folder.write("a.in", c.input);
        const test::ProgramResult run =
            run_in(folder, STRACE, Stdin::at_end,
                   traced({"-o", "/dev/null", "-P", folder.file("a.in"), "-e", "inject=read:error=EIO:when=2"},
                          test::psdbands_program));
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_EQ(run.err, "psdbands: a.in:" + std::to_string(whole_lines + 1) + ":" +
                               std::to_string(FIRST_READ - cut_line_start + 1) +
                               ": read error: Input/output error; reading stopped there; the pair it"
                               " cut short is left out, so the points end at point " +
                               std::to_string(whole_lines) + ", " + frequency + " Hz\n")
            << c.name;
        EXPECT_EQ(folder.read("a.out"), reference.read("a.out")) << c.name;
    }
}

// A transcript that cannot be written is said once on standard error; the status
// and "a.out" stay what the run made of the files.
TEST(EndToEnd, StandardOutputThatCannotBeWritten) {
    const std::string stopped = TYPICAL_INPUT + "x\n";
    const std::string full = "psdbands: cannot write standard output: No space left on device\n";
    const std::string closed = "psdbands: cannot write standard output: Bad file descriptor\n";
    const struct Case {
        const char* name;
        Stdin input;
        Stdout output;
        const std::string* a_in;  // null: none
        int status;
        const std::string* report;  // null: no "a.out"
        std::string err;
    } cases[] = {
        // clang-format off
        {"the full device",          Stdin::at_end, Stdout::full,        &TYPICAL_INPUT, 0, &TYPICAL_REPORT, full},
        {"a pipe without a reader",  Stdin::at_end, Stdout::broken_pipe, &TYPICAL_INPUT, 0, &TYPICAL_REPORT,
         // clang-format on
         "psdbands: cannot write standard output: Broken pipe\n"},
        {"closed", Stdin::at_end, Stdout::closed, &TYPICAL_INPUT, 0, &TYPICAL_REPORT, closed},
        // "a.in" would take descriptor 0 and "a.out" descriptor 1, where the
        // transcript still waiting to be written would land.
        // clang-format off
        {"closed, standard input too", Stdin::closed, Stdout::closed,    &TYPICAL_INPUT, 0, &TYPICAL_REPORT, closed},
        {"closed, reading stopped early", Stdin::at_end, Stdout::closed, &stopped,       2, &TYPICAL_REPORT,
         // clang-format on
         closed + "psdbands: a.in:4:1: 'x' cannot begin a number; reading stopped there\n"},
        {"full, and no a.in", Stdin::at_end, Stdout::full, nullptr, 1, nullptr,
         full + "psdbands: cannot open a.in: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        if (c.a_in != nullptr) folder.write("a.in", *c.a_in);
        const test::ProgramResult run = run_in(folder, test::psdbands_program, c.input, {}, c.output);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(folder.exists("a.out"), c.report != nullptr) << c.name;
        if (c.report != nullptr) {
            EXPECT_EQ(folder.read("a.out"), *c.report) << c.name;
        }
    }
}

// Frequencies that go down end the report early, as they always have (stored
// results rely on those bytes); one line on standard error says where they first go
// down, what the report leaves out and how to mend the file, and status 2 says the
// report is not made from the whole input. A report empty for other reasons is said
// as well, with status 0: the whole input was read.
TEST(EndToEnd, WhatTheReportLeavesOutIsSaid) {
    // An analyser's spectrum sorted high to low: 2000 Hz down to 20 Hz in 0.5 Hz
    // steps. Only band 9 (19.4306 Hz to 20.5451 Hz), which holds 20 Hz, is reported;
    // bands 10 to 76 hold the points from 21 Hz to 1946.5 Hz: (1946.5 - 21) / 0.5 + 1.
    std::string descending;
    for (int k = 0; k <= 3960; ++k) descending += std::to_string(2000 - 0.5 * k) + " 1e-3\n";
    const std::string sort_hint =
        " (sort the pairs by frequency, sort -g, and keep only the first two columns if there are more)\n";
    const struct Case {
        RunCase run;
        int status;
    } cases[] = {
        {{"two points, high then low", "200 1\n100 2\n", "\r\n \t     100.00 \t  2.0000e+000",
          "psdbands: a.in: frequencies go down at point 2 of 2 (counting from 1): 100 Hz after "
          "200 Hz; the report stops at the last point, 100 Hz, and leaves out 1 point in 1 band "
          "above it" +
              sort_hint},
         2},
        {{"sorted high to low", descending, "\r\n \t      20.00 \t  1.0000e-003",
          "psdbands: a.in: frequencies go down at point 2 of 3961 (counting from 1): 1999.5 Hz "
          "after 2000 Hz; the report stops at the last point, 20 Hz, and leaves out 3852 points "
          "in 67 bands above it" +
              sort_hint},
         2},
        // Pairs (100, 1) (0.1, 105) (2, 0.2) (200, 3) (0.3, 0): the last frequency is below band 1.
        {{"three columns", "100 1 0.1\n105 2 0.2\n200 3 0.3\n", "",
          "psdbands: a.in: the last frequency, 0.3 Hz, has no PSD value and counts as 0\n"
          "psdbands: a.in: frequencies go down at point 2 of 5 (counting from 1): 0.1 Hz after "
          "100 Hz; the report stops at the last point, 0.3 Hz, and leaves out 2 points in 2 bands "
          "above it, so it is empty" +
              sort_hint},
         2},
        // A point count before the data: pairs (3, 100) (0.5, 105) (0.7, 200) (0.25, 0).
        {{"one number before the data", "3\n" + TYPICAL_INPUT, "",
          "psdbands: a.in: the last frequency, 0.25 Hz, has no PSD value and counts as 0\n"
          "psdbands: a.in: the report is empty: the bands cover 9.7153 Hz up to 1946.9055 Hz, "
          "and of the 4 points read 4 lie below them and 0 at or above\n"},
         0},
        {{"points only outside the bands", "5 1\n2000 3\n", "",
          "psdbands: a.in: the report is empty: the bands cover 9.7153 Hz up to 1946.9055 Hz, "
          "and of the 2 points read 1 lies below them and 1 at or above\n"},
         0},
        // clang-format off
        {{"no points",                  "", "", "psdbands: a.in holds no numbers: the report is empty\n"}, 0},
        {{"whitespace alone",           " \r\n\t\n", "",
          // clang-format on
          "psdbands: a.in holds no numbers: the report is empty\n"},
         0},
        // Nothing said: no band that holds points is left out.
        // clang-format off
        {{"ascending",                  TYPICAL_INPUT, TYPICAL_REPORT, ""}, 0},
        {{"down within one band",       "105 1\n100 2\n", "\r\n \t     100.00 \t  1.5000e+000", ""}, 0},
        {{"down from above the bands",  "3000 1\n100 2\n", "\r\n \t     100.00 \t  2.0000e+000", ""}, 0},
        // clang-format on
    };
    for (const Case& c : cases) expect_run(c.run, c.status);
}

// What the reader does without stopping is said, and changes neither the report
// nor the status: a number cut at 349 characters, whose characters from there on
// begin the next number, and a last frequency whose PSD value the file lacks.
TEST(EndToEnd, WhatTheReaderDidSilentlyIsSaid) {
    // 0.5 and 346 zeros: 349 characters, as many as a number takes.
    const std::string longest = "0.5" + std::string(346, '0');
    const std::string split =
        "psdbands: a.in:1:354: a number longer than 349 characters is split here: its characters from "
        "here on begin the next number";
    const std::string zero_at_300 = TYPICAL_REPORT + "\r\n \t     297.31 \t  0.0000e+000";
    const struct Case {
        RunCase run;
        int status;
    } cases[] = {
        // "105" runs on from the long PSD value and is read as the next frequency.
        {{"a number split", "100 " + longest + "105 0.7\n200 0.25\n", TYPICAL_REPORT, split + "\n"}, 0},
        {{"two numbers split", "100 " + longest + "105 0.7\n200 0.25" + std::string(345, '0') + "300 1\n",
          TYPICAL_REPORT + "\r\n \t     297.31 \t  1.0000e+000", split + " (and 1 more number further on)\n"},
         0},
        {{"349 characters, not split", "100 " + longest + " 105 0.7\n200 0.25\n", TYPICAL_REPORT, ""}, 0},
        {{"a last frequency alone", TYPICAL_INPUT + "300\n", zero_at_300,
          "psdbands: a.in: the last frequency, 300 Hz, has no PSD value and counts as 0\n"},
         0},
        {{"a last frequency and a lone sign", TYPICAL_INPUT + "300 -", zero_at_300,
          "psdbands: a.in: the last frequency, 300 Hz, has no PSD value and counts as 0\n"},
         0},
        // A stop is said first; the split before it still counts.
        {{"a split, then a stop", "100 " + longest + "105 0.7\n200 0.25\nx", TYPICAL_REPORT,
          "psdbands: a.in:3:1: 'x' cannot begin a number; reading stopped there\n" + split + "\n"},
         2},
    };
    for (const Case& c : cases) expect_run(c.run, c.status);
}

TEST(EndToEnd, ByteOrderMarkIsSkipped) {
    TempFolder folder;
    folder.write("a.in", "\xEF\xBB\xBF" + TYPICAL_INPUT);
    const test::ProgramResult run = run_in(folder, test::psdbands_program);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folder.read("a.out"), TYPICAL_REPORT);
    // Columns on its line count from the character after it, as an editor shows them.
    expect_run({"a mark, then a header",
                "\xEF\xBB\xBF"
                "Hz PSD\n" +
                    TYPICAL_INPUT,
                "",
                "psdbands: a.in:1:1: 'H' cannot begin a number; reading stopped there"
                " (the file must start with numbers: remove the header lines)\n"},
               2);
    expect_run({"a mark, then a stray byte",
                "\xEF\xBB\xBF"
                "100 0.5 x\n",
                "\r\n \t     100.00 \t  5.0000e-001",
                "psdbands: a.in:1:9: 'x' cannot begin a number; reading stopped there\n"},
               2);
}

}  // namespace
}  // namespace psdbands
