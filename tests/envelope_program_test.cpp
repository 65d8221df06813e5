// psdbands-envelope run as a user runs it, in a scratch folder: the envelope of
// small files worked out by hand and read back with Python's csv module, files
// that fail among files that do not, the statuses, the outputs it refuses to
// write, and its command line.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace psdbands {
namespace {

const char* const envelope_program = PSDBANDS_ENVELOPE_EXE;
const char* const python = "/usr/bin/python3";

// Three small files. Band 29 holds 97.15..108.62 Hz, band 37 194.31..205.46 Hz,
// band 44 288.85..306.03 Hz (docs/bands.md).
//                       band 29          band 37     band 44
//   r1.txt   100 1, 105 3: mean 2        0.25          -
//   r2.txt   100 2:        mean 2        1             -
//   r3.txt   100 4:        mean 4        0.5           1
const char* const R1 = "100 1\n105 3\n200 0.25\n";
const char* const R2 = "100 2\n200 1\n";
const char* const R3 = "100 4\n200 0.5\n300 1\n";

test::ProgramResult run_envelope(const test::TempFolder& folder, const std::vector<std::string>& args) {
    return test::run_in(folder, envelope_program, test::Stdin::at_end, args);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each CSV row as Python's csv module reads it, its fields joined by '|'.
std::vector<std::string> csv_rows_by_python(const test::TempFolder& folder, const std::string& name) {
    const test::ProgramResult read =
        test::run_in(folder, python, test::Stdin::at_end,
                     {"-c",
                      "import csv, sys\n"
                      "for row in csv.reader(open(sys.argv[1], newline='', encoding='utf-8')):\n"
                      "    print('|'.join(row))\n",
                      name});
    EXPECT_EQ(read.status, 0) << read.err;
    return lines_of(read.out);
}

TEST(EnvelopeProgram, ThreeFilesWorkedByHandReadBackByPython) {
    test::TempFolder folder;
    folder.write("r1.txt", R1);
    folder.write("r2.txt", R2);
    folder.write("r3.txt", R3);
    const test::ProgramResult run = run_envelope(folder, {"r1.txt", "r2.txt", "r3.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "envelope of 3 files over 3 bands: wrote envelope.csv, envelope.svg, envelope.profile.txt; "
                       "no P95/50 in 1 band (1 with fewer than 3 files with data)\n");

    // band 29: means 2, 2, 4: minimum 2, mean 8/3, maximum 4 from r3.txt;
    //   log10: L, L, 2L (L = log10 2): m = 4L/3, s = L/sqrt(3),
    //   P95/50 = 2^(4/3 + 1.938416/sqrt(3)) = 5.47356.
    // band 37: means 0.25, 1, 0.5: mean 7/12, maximum 1 from r2.txt;
    //   log10: -2L, 0, -L: m = -L, s = L, P95/50 = 2^(-1 + 1.938416) = 1.91642.
    const std::vector<std::string> rows = csv_rows_by_python(folder, "envelope.csv");
    const std::vector<std::string> expected = {
        "band|centre|lower|upper|files|minimum|mean|maximum|maximum_file|k|p95_50|note",
        "29|100|97.15319411536058|108.6205731365894|3|2|2.6666666666666665|4|r3.txt|"
        "1.9384162734038641|5.473556298357771|",
        "37|200|194.30638823072115|205.4554623555935|3|0.25|0.5833333333333334|1|r2.txt|"
        "1.9384162734038641|1.9164233190400932|",
        "44|297.3134709359803|288.8495335495491|306.03256146338583|1|1|1|1|r3.txt|||"
        "no P95/50: 1 file with data in this band; it needs 3",
    };
    EXPECT_EQ(rows, expected);

    // Flat at each band's maximum from its lower edge to its upper; a straight line
    // across the bands between, which hold no data.
    EXPECT_EQ(folder.read("envelope.profile.txt"),
              "# maximum envelope of 3 files over 3 one-twelfth-octave bands, by psdbands-envelope " +
                  std::string(PROGRAM_VERSION) +
                  "\n"
                  "# each band's level: the largest band mean\n"
                  "# flat across each band at its level, a step where two bands join, straight across bands "
                  "without one: frequency (Hz), then level\n"
                  "# file: r1.txt\n"
                  "# file: r2.txt\n"
                  "# file: r3.txt\n"
                  "# bands 30 to 36 and 38 to 43 bridged: no file has data in them\n"
                  "97.15319411536058 4\n"
                  "108.6205731365894 4\n"
                  "194.30638823072115 1\n"
                  "205.4554623555935 1\n"
                  "288.8495335495491 1\n"
                  "306.03256146338583 1\n");
}

// Files that fail among files that do not: each failure has its line, the
// envelope is made from the rest, and the status is that of the worst failure.
TEST(EnvelopeProgram, FilesThatFailAmongFilesThatDoNot) {
    const struct Case {
        const char* name;
        std::vector<std::string> files;
        int status;
        std::vector<std::string> errors;  // standard error, line by line
        const char* summary_start;        // "": no summary, nothing written
    } cases[] = {
        {"all read", {"r1.txt", "r2.txt", "r3.txt"}, 0, {}, "envelope of 3 files over 3 bands"},
        {"one missing",
         {"r1.txt", "gone.txt", "r3.txt"},
         1,
         {"psdbands-envelope: cannot open gone.txt: No such file or directory"},
         "envelope of 2 files over 3 bands"},
        {"a folder",
         {"r1.txt", "folder"},
         1,
         {"psdbands-envelope: cannot open folder: Is a directory"},
         "envelope of 1 file over 2 bands"},
        {"reading stopped",
         {"stops.txt", "r1.txt", "r2.txt", "r3.txt"},
         2,
         {"psdbands-envelope: stops.txt:2:1: 'x' cannot begin a number; reading stopped there; "
          "stops.txt is left out of the envelope"},
         "envelope of 3 files over 3 bands"},
        {"missing wins over stopped",
         {"stops.txt", "r1.txt", "gone.txt"},
         1,
         {"psdbands-envelope: stops.txt:2:1: 'x' cannot begin a number; reading stopped there; "
          "stops.txt is left out of the envelope",
          "psdbands-envelope: cannot open gone.txt: No such file or directory"},
         "envelope of 1 file over 2 bands"},
        // Used with the bands its report keeps; status 2, as that is not the whole file.
        {"frequencies go down: used, with its line",
         {"down.txt", "r1.txt"},
         2,
         {"psdbands-envelope: down.txt: frequencies go down at point 2 of 3 (counting from 1): "
          "100 Hz after 200 Hz; the report stops at the last point, 150 Hz, and leaves out "
          "1 point in 1 band above it (sort the pairs by frequency, sort -g, and keep only the "
          "first two columns if there are more)"},
         "envelope of 2 files over 3 bands"},  // 100 and 150 Hz of down.txt, 100 and 200 of r1.txt
        {"none usable",
         {"gone.txt", "stops.txt"},
         1,
         {"psdbands-envelope: cannot open gone.txt: No such file or directory",
          "psdbands-envelope: stops.txt:2:1: 'x' cannot begin a number; reading stopped there; "
          "stops.txt is left out of the envelope",
          "psdbands-envelope: no file could be used; nothing is written"},
         ""},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        folder.write("r1.txt", R1);
        folder.write("r2.txt", R2);
        folder.write("r3.txt", R3);
        folder.write("stops.txt", "100 7\nx\n200 9\n");  // data after the stray line: a stop, not a footer
        folder.write("down.txt", "200 5\n100 6\n150 1\n");
        ASSERT_EQ(mkdir(folder.file("folder").c_str(), 0755), 0);
        const test::ProgramResult run = run_envelope(folder, c.files);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(lines_of(run.err), c.errors) << c.name;
        const bool written = c.summary_start[0] != '\0';
        EXPECT_EQ(run.out.rfind(c.summary_start, 0), 0u) << c.name << ": " << run.out;
        EXPECT_EQ(folder.exists("envelope.csv"), written) << c.name;
        EXPECT_EQ(folder.exists("envelope.svg"), written) << c.name;
        EXPECT_EQ(folder.exists("envelope.profile.txt"), written) << c.name;
        if (written) {
            // The failed files are in no row and no comment of the outputs.
            const std::string outputs = folder.read("envelope.csv") + folder.read("envelope.profile.txt");
            EXPECT_EQ(outputs.find("stops.txt"), std::string::npos) << c.name;
            EXPECT_EQ(outputs.find("gone.txt"), std::string::npos) << c.name;
        }
    }
}

// An output that is one of the inputs (by name or by a link) is refused before
// anything is read or written; an output that cannot be created is status 1.
TEST(EnvelopeProgram, RefusesOutputsThatWouldReplaceAnInput) {
    const struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* link;  // made as a link to r1.txt first, when not ""
        int status;
        const char* error;
    } cases[] = {
        {"the CSV is an input",
         {"-o", "r1", "r2.txt", "r1.csv"},
         "",
         1,
         "psdbands-envelope: r1.csv would replace the input file r1.csv; nothing is read or written"},
        {"the profile links to an input",
         {"r1.txt", "r2.txt", "r3.txt"},
         "envelope.profile.txt",
         1,
         "psdbands-envelope: envelope.profile.txt would replace the input file r1.txt; nothing is read "
         "or written"},
        {"the picture links to an input",
         {"r1.txt", "r2.txt"},
         "envelope.svg",
         1,
         "psdbands-envelope: envelope.svg would replace the input file r1.txt; nothing is read "
         "or written"},
        {"no folder for the outputs",
         {"-o", "nowhere/env", "r1.txt"},
         "",
         1,
         "psdbands-envelope: cannot create nowhere/env.csv: No such file or directory"},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        folder.write("r1.txt", R1);
        folder.write("r1.csv", R1);
        folder.write("r2.txt", R2);
        folder.write("r3.txt", R3);
        if (c.link[0] != '\0') {
            ASSERT_EQ(symlink("r1.txt", folder.file(c.link).c_str()), 0);
        }
        const test::ProgramResult run = run_envelope(folder, c.args);
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(lines_of(run.err).at(0), c.error) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(folder.read("r1.txt"), R1) << c.name;
        EXPECT_EQ(folder.read("r1.csv"), R1) << c.name;
    }
}

// One file under two names (the same name, another path, a link, a hard link) is
// one file of the envelope: a line says so, and the table is that of the files
// named once. Two files that hold the same bytes are two files.
TEST(EnvelopeProgram, AFileNamedTwiceCountsOnce) {
    const struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* summary_start;
        std::string err;
    } cases[] = {
        {"the same name",
         {"r1.txt", "r1.txt", "r2.txt"},
         "envelope of 2 files",
         "psdbands-envelope: r1.txt is r1.txt named again; it is counted once\n"},
        {"another path",
         {"r1.txt", "./r1.txt", "r2.txt"},
         "envelope of 2 files",
         "psdbands-envelope: ./r1.txt is r1.txt named again; it is counted once\n"},
        {"a link",
         {"r1.txt", "r2.txt", "link.txt"},
         "envelope of 2 files",
         "psdbands-envelope: link.txt is r1.txt named again; it is counted once\n"},
        {"a hard link",
         {"hard.txt", "r2.txt", "r1.txt"},
         "envelope of 2 files",
         "psdbands-envelope: r1.txt is hard.txt named again; it is counted once\n"},
        {"a copy", {"r1.txt", "copy.txt", "r2.txt"}, "envelope of 3 files", ""},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        folder.write("r1.txt", R1);
        folder.write("r2.txt", R2);
        folder.write("copy.txt", R1);
        ASSERT_EQ(symlink("r1.txt", folder.file("link.txt").c_str()), 0);
        ASSERT_EQ(link(folder.file("r1.txt").c_str(), folder.file("hard.txt").c_str()), 0);
        const test::ProgramResult run = run_envelope(folder, c.args);
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.out.rfind(c.summary_start, 0), 0u) << c.name << ": " << run.out;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
}

TEST(EnvelopeProgram, CommandLine) {
    const struct Case {
        std::vector<std::string> args;
        int status;
        std::string out_start;  // "" when nothing goes to standard output
        bool usage_line;        // one "psdbands-envelope: ... usage: ..." line on stderr
        const char* written;    // the CSV expected, "" when none
    } cases[] = {
        // clang-format off
        {{},                                 64, "",                      true,  ""},
        {{"--bogus", "r1.txt"},              64, "",                      true,  ""},
        {{"-o"},                             64, "",                      true,  ""},
        {{"-o", "", "r1.txt"},               64, "",                      true,  ""},
        {{"--partial", "--title", "A", "r1.txt"}, 64, "",                 true,  ""},  // a partial keeps no title
        // nor what the profiles are made of: the merge makes them
        {{"--partial", "--breakpoints", "4", "r1.txt"}, 64, "",           true,  ""},
        {{"--partial", "--margin", "3", "r1.txt"}, 64, "",                true,  ""},
        {{"--partial", "--statistic", "mean", "r1.txt"}, 64, "",          true,  ""},
        {{"--files-from", ""},               64, "",                      true,  ""},
        // Names that leave no file's name: "-o ." would write ..csv, "-o sub/" sub/.csv.
        {{"-o", ".", "r1.txt"},              64, "",                      true,  ""},
        {{"-o", "sub/", "r1.txt"},           64, "",                      true,  ""},
        {{"-o", "sub/..", "r1.txt"},         64, "",                      true,  ""},
        {{"-o", "sub/run", "r1.txt"},         0, "envelope of 1 file",    false, "sub/run.csv"},
        {{"--version"},                       0, test::version_line("psdbands-envelope"), false, ""},
        {{"--help"},                          0, "Condenses many PSD",    false, ""},
        {{"-o", "flight", "r1.txt"},          0, "envelope of 1 file",    false, "flight.csv"},
        {{"--partial", "-o", "p", "r1.txt"},  0, "partial of 1 file",     false, "p.partial"},
        // clang-format on
        // A control character in the outputs' name is escaped when they are named.
        {{"--partial", "-o", "p\x1Bq", "r1.txt"},
         0,
         "partial of 1 file over 2 bands: wrote p\\x1Bq.partial\n",
         false,
         "p\x1Bq.partial"},
        {{"-o", "a\nb", "r1.txt"},
         0,
         "envelope of 1 file over 2 bands: wrote a\\nb.csv, a\\nb.svg, "
         "a\\nb.profile.txt",
         false,
         "a\nb.csv"},
        {{"--units", "g", "--title", "Run A", "r1.txt"}, 0, "envelope of 1 file", false, "envelope.csv"},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        folder.write("r1.txt", R1);
        mkdir(folder.file("sub").c_str(), 0755);
        const test::ProgramResult run = run_envelope(folder, c.args);
        const std::string shown = c.args.empty() ? "(none)" : c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(run.status, c.status) << shown;
        EXPECT_EQ(run.out.rfind(c.out_start, 0), 0u) << shown << ": " << run.out;
        if (c.usage_line) {
            const std::vector<std::string> lines = lines_of(run.err);
            ASSERT_EQ(lines.size(), 1u) << shown << ": " << run.err;
            EXPECT_EQ(lines[0].rfind("psdbands-envelope: ", 0), 0u) << lines[0];
            EXPECT_NE(lines[0].find("usage: psdbands-envelope [-o NAME]"), std::string::npos);
        } else {
            EXPECT_EQ(run.err, "") << shown;
        }
        if (c.written[0] != '\0') {
            EXPECT_TRUE(folder.exists(c.written)) << shown;
        }
    }
    test::TempFolder no_name;
    no_name.write("r1.txt", R1);
    EXPECT_EQ(run_envelope(no_name, {"-o", "sub/", "r1.txt"}).err,
              "psdbands-envelope: -o sub/ names no file to write; usage: psdbands-envelope [-o NAME] "
              "[--units TEXT] [--title TEXT] [--columns A,B] [--statistic maximum|p95_50|mean] [--margin DB] "
              "[--breakpoints K] [--partial] [--merge] [--allow-same-names] [--files-from LIST] [--force] [FILE...]\n");
    // Units (of the PSD's values, as psdbands-plot takes them) and title are named
    // in the profile's comments.
    test::TempFolder folder;
    folder.write("r1.txt", R1);
    ASSERT_EQ(run_envelope(folder, {"--units", "g", "--title", "Run A", "r1.txt"}).status, 0);
    const std::string profile = folder.read("envelope.profile.txt");
    EXPECT_NE(profile.find("# title: Run A\n"), std::string::npos) << profile;
    EXPECT_NE(profile.find("# each band's level: the largest band mean (g^2/Hz)\n"), std::string::npos) << profile;
}

}  // namespace
}  // namespace psdbands
