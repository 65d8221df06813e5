// psdbands-envelope --partial, --merge and --files-from run as a user runs them:
// files split into partials in any way and merged in any order (by merges of
// merges too) give the bytes of one run; partials that are not whole, not this
// format, not these bands or not these units, lists that cannot be read, and
// outputs among the inputs are refused with nothing written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "partial_edits.h"
#include "test_support.h"

namespace psdbands {
namespace {

// Path of the program under test, from the PSDBANDS_ENVELOPE_EXE macro; every run below starts it
// inside a temporary folder, either directly or through /bin/sh.
const char* const envelope_program = PSDBANDS_ENVELOPE_EXE;

using Args = std::vector<std::string>;

// Band 29 means 2, 2, 4; band 37 0.25, 1, 0.5; band 44 1 (envelope_program_test).
const char* const R1 = "100 1\n105 3\n200 0.25\n";
const char* const R2 = "100 2\n200 1\n";
const char* const R3 = "100 4\n200 0.5\n300 1\n";
// The 'x' at the start of the second line is where reading stops, which is why PartialsOfNoFile
// expects the fault at stops.txt:2:1.
const char* const STOPS = "100 7\nx 200 9\n300 1\n";  // left out: reading stops (data after it: no footer)
// The frequencies go 200, 100, 150; runs given this file end with status 2, yet the reference
// run's caption does not list it among the files left out.
const char* const DOWN = "200 5\n100 6\n150 1\n";     // used, the stop rule leaving a band out

// std::getline keeps a last line that has no '\n' and yields nothing for an empty text, so an
// empty standard error compares equal to an empty list of expected lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// gone.txt is never written, so naming it gives the file that cannot be opened.
void write_spectra(const test::TempFolder& folder) {
    folder.write("r1.txt", R1);
    folder.write("r2.txt", R2);
    folder.write("r3.txt", R3);
    folder.write("stops.txt", STOPS);
    folder.write("down.txt", DOWN);
}

// The program with args, and text_in on its standard input when not empty.
test::ProgramResult run_envelope(const test::TempFolder& folder, const Args& args, const std::string& text_in = "") {
    // An empty text_in gives a standard input already at its end; otherwise the text goes into the
    // file "standard-input" and /bin/sh redirects it, with "$0" the program path and "$@" the
    // args, and exec makes the program's exit status the shell's.
    if (text_in.empty()) return test::run_in(folder, envelope_program, test::Stdin::at_end, args);
    folder.write("standard-input", text_in);
    Args shell = {"-c", "exec \"$0\" \"$@\" < standard-input", envelope_program};
    shell.insert(shell.end(), args.begin(), args.end());
    return test::run_in(folder, "/bin/sh", test::Stdin::at_end, shell);
}

// The three outputs of -o name, joined, for comparing runs byte for byte.
std::string outputs_of(const test::TempFolder& folder, const std::string& name) {
    // The separator lines keep a byte moved from the end of one output to the start of the next
    // from passing as equal.
    return folder.read(name + ".csv") + "\n--\n" + folder.read(name + ".svg") + "\n--\n" +
           folder.read(name + ".profile.txt");
}

// Every spectrum, one that cannot be opened and one whose reading stops among them.
const Args ALL = {"r3.txt", "gone.txt", "r1.txt", "stops.txt", "down.txt", "r2.txt"};

// The expected statuses follow each step's inputs: 1 whenever gone.txt is among them, 2 when
// stops.txt or down.txt is and gone.txt is not, 0 for every merge and for partials of r1, r2 and
// r3 alone.
TEST(EnvelopeMerge, PartialsMergedInAnyWayGiveTheBytesOfOneRun) {
    struct Step {
        Args args;
        int status;
        const char* text_in;  // on standard input, when not ""
    };
    // Steps run in order in one folder, later steps reading the .partial files earlier ones wrote;
    // only the last step's outputs are compared.
    const struct Case {
        const char* name;
        std::vector<Step> steps;  // the last writes -o merged
    } cases[] = {
        {"one partial of every file",
         {{{"--partial", "-o", "all", "r3.txt", "gone.txt", "r1.txt", "stops.txt", "down.txt", "r2.txt"}, 1, ""},
          {{"--merge", "-o", "merged", "all.partial"}, 0, ""}}},
        {"one partial per file, merged in another order",
         {{{"--partial", "-o", "p1", "r1.txt"}, 0, ""},
          {{"--partial", "-o", "p2", "r2.txt"}, 0, ""},
          {{"--partial", "-o", "p3", "r3.txt"}, 0, ""},
          {{"--partial", "-o", "p4", "stops.txt"}, 2, ""},
          {{"--partial", "-o", "p5", "down.txt"}, 2, ""},
          {{"--partial", "-o", "p6", "gone.txt"}, 1, ""},
          {{"--merge", "-o", "merged", "p5.partial", "p2.partial", "p6.partial", "p1.partial", "p4.partial",
            "p3.partial"},
           0,
           ""}}},
        {"a merge of merges",
         {{{"--partial", "-o", "a", "r1.txt", "stops.txt"}, 2, ""},
          {{"--partial", "-o", "b", "down.txt", "r2.txt"}, 2, ""},
          {{"--partial", "-o", "c", "gone.txt", "r3.txt"}, 1, ""},
          {{"--merge", "--partial", "-o", "ca", "c.partial", "a.partial"}, 0, ""},
          {{"--merge", "-o", "merged", "b.partial", "ca.partial"}, 0, ""}}},
        {"named and listed, blank lines passed over, partials listed on standard input",
         {{{"--partial", "-o", "a", "--files-from", "list.txt", "r1.txt"}, 2, ""},
          {{"--partial", "-o", "b", "--files-from", "-"}, 1, "gone.txt\n\nr2.txt\nr3.txt"},
          {{"--merge", "-o", "merged", "--files-from", "-"}, 0, "b.partial\na.partial\n"}}},
    };
    // The reference: all six names in one run, status 1 because gone.txt cannot be opened; its
    // three outputs are the bytes each case must reproduce.
    test::TempFolder one_run;
    write_spectra(one_run);
    Args one_run_args = {"-o", "merged"};
    one_run_args.insert(one_run_args.end(), ALL.begin(), ALL.end());
    const test::ProgramResult run = run_envelope(one_run, one_run_args);
    ASSERT_EQ(run.status, 1) << run.err;
    const std::string expected = outputs_of(one_run, "merged");
    // Checks that the reference recorded both left-out files, so the cases must carry the left-out
    // count and names through their partials too.
    ASSERT_NE(expected.find("2 files left out of the envelope: gone.txt, stops.txt."), std::string::npos);

    for (const Case& c : cases) {
        test::TempFolder folder;
        write_spectra(folder);
        // list.txt is written in every case though only the fourth reads it; its blank middle line
        // must be passed over.
        folder.write("list.txt", "stops.txt\n\ndown.txt\n");
        for (const Step& step : c.steps) {
            const test::ProgramResult done = run_envelope(folder, step.args, step.text_in);
            // args.at(2) is the -o name in most steps, and every step has at least three
            // arguments, so at() does not throw.
            EXPECT_EQ(done.status, step.status) << c.name << ": " << step.args.at(2) << ": " << done.err;
        }
        // Compared even after a wrong status, so one case can show both faults.
        EXPECT_EQ(outputs_of(folder, "merged"), expected) << c.name;
    }
}

// The profiles are made by the merge, of the statistic, margin and breakpoints it
// is given: the same bytes as one run given them.
TEST(EnvelopeMerge, ProfilesOfAMergeAreThoseOfOneRun) {
    test::TempFolder folder;
    write_spectra(folder);
    // These options go to the single run and to the merge, never to the --partial runs, so equal
    // outputs show the merge applies them itself.
    const Args profile_options = {"--statistic", "mean", "--margin", "3", "--breakpoints", "3"};
    Args one_run = {"-o", "one", "r1.txt", "r2.txt", "r3.txt"};
    one_run.insert(one_run.end(), profile_options.begin(), profile_options.end());
    ASSERT_EQ(run_envelope(folder, one_run).status, 0);
    ASSERT_EQ(run_envelope(folder, {"--partial", "-o", "a", "r3.txt", "r1.txt"}).status, 0);
    ASSERT_EQ(run_envelope(folder, {"--partial", "-o", "b", "r2.txt"}).status, 0);
    Args merge = {"--merge", "-o", "merged", "b.partial", "a.partial"};
    merge.insert(merge.end(), profile_options.begin(), profile_options.end());
    const test::ProgramResult merged = run_envelope(folder, merge);
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(outputs_of(folder, "merged"), outputs_of(folder, "one"));
    // A fourth output beside the three outputs_of reads, compared on its own.
    EXPECT_EQ(folder.read("merged.test-profile.txt"), folder.read("one.test-profile.txt"));
    // Shows the options took effect, so the comparison is not between two default profiles.
    EXPECT_NE(folder.read("one.profile.txt").find("# mean envelope of 3 files"), std::string::npos);
}

TEST(EnvelopeMerge, RefusedWithNothingWritten) {
    const struct Case {
        const char* name;
        Args args;
        std::vector<std::string> errors;  // standard error, line by line; a line ending in '*' is a start
    } cases[] = {
        {"another band table",
         {"--merge", "a.partial", "bands.partial"},
         {"psdbands-envelope: bands.partial:2:12: band table 'one-twelfth-octave' '77' '*"}},
        {"a later format",
         {"--merge", "a.partial", "later.partial"},
         {"psdbands-envelope: later.partial:1:27: partial format '2'; this psdbands-envelope reads format 1"}},
        {"cut short",
         {"--merge", "cut.partial"},
         {"psdbands-envelope: cut.partial:6:1: the file ends without its 'end' record: it is cut short"}},
        {"a spectrum where a partial is due",
         {"--merge", "r1.txt"},
         {"psdbands-envelope: r1.txt:1:1: not a partial envelope: it starts with '100 1'"}},
        {"a partial that is not there, every fault told",
         {"--merge", "gone.partial", "a.partial", "cut.partial"},
         {"psdbands-envelope: cannot open gone.partial: No such file or directory",
          "psdbands-envelope: cut.partial:6:1: the file ends without its 'end' record: it is cut short"}},
        // A file in two partials would count twice: overlapping partials, a copy, a name by another path.
        {"partials that overlap",
         {"--merge", "a.partial", "over.partial"},
         {"psdbands-envelope: over.partial holds r2.txt, as a.partial does: a file merged twice counts twice, so "
          "over.partial is not merged; nothing is written (--allow-same-names merges different files that share "
          "a name)"}},
        {"a partial beside its copy",
         {"--merge", "a.partial", "copy.partial"},
         {"psdbands-envelope: copy.partial holds r1.txt, as a.partial does, and 1 more name an earlier partial "
          "holds: a file merged twice counts twice, so copy.partial is not merged; nothing is written "
          "(--allow-same-names merges different files that share a name)"}},
        {"one name by another path",
         {"--merge", "dot.partial", "a.partial"},
         {"psdbands-envelope: a.partial holds r2.txt, as dot.partial does (as ./r2.txt): a file merged twice "
          "counts twice, so "
          "a.partial is not merged; nothing is written (--allow-same-names merges different files that share "
          "a name)"}},
        {"other units",
         {"--merge", "a.partial", "eu.partial"},
         {"psdbands-envelope: eu.partial holds PSD values in EU^2/Hz, a.partial in g^2/Hz; partials of "
          "different units are not merged"}},
        {"other units than --units",
         {"--merge", "--units", "mm", "a.partial"},
         {"psdbands-envelope: a.partial holds PSD values in g^2/Hz, --units gives mm^2/Hz; partials of "
          "different units are not merged"}},
        {"the merged partial would replace an input",
         {"--merge", "--partial", "-o", "a", "eu.partial", "a.partial"},
         {"psdbands-envelope: a.partial would replace the input file a.partial; nothing is read or written"}},
        {"the partial would replace a spectrum",
         {"--partial", "-o", "r1", "r2.txt", "r1.partial"},
         {"psdbands-envelope: r1.partial would replace the input file r1.partial; nothing is read or written"}},
        {"a listed input is an output",
         {"--files-from", "outputs.list"},
         {"psdbands-envelope: outputs.list:2:1: envelope.csv would replace the input file envelope.csv named "
          "there; nothing is written"}},
        {"the list would be replaced",
         {"--force", "--files-from", "envelope.csv"},
         {"psdbands-envelope: envelope.csv would replace the input file envelope.csv; nothing is read or written"}},
        {"a list that is not there",
         {"--files-from", "gone.list", "r1.txt"},
         {"psdbands-envelope: cannot open gone.list: No such file or directory; nothing is written"}},
        {"a NUL in the list",
         {"--files-from", "nul.list"},
         {"psdbands-envelope: nul.list:2:3: a name holds a NUL byte, which no file's name can; nothing is "
          "written"}},
    };
    // Every case starts from the same folder: a.partial of r1.txt and r2.txt in g, eu.partial of
    // r3.txt without --units, over.partial sharing r2.txt with a.partial, and dot.partial naming
    // r2.txt as ./r2.txt.
    for (const Case& c : cases) {
        test::TempFolder folder;
        write_spectra(folder);
        ASSERT_EQ(run_envelope(folder, {"--partial", "--units", "g", "-o", "a", "r1.txt", "r2.txt"}).status, 0);
        ASSERT_EQ(run_envelope(folder, {"--partial", "-o", "eu", "r3.txt"}).status, 0);
        ASSERT_EQ(run_envelope(folder, {"--partial", "--units", "g", "-o", "over", "r2.txt", "r3.txt"}).status, 0);
        ASSERT_EQ(run_envelope(folder, {"--partial", "--units", "g", "-o", "dot", "./r2.txt"}).status, 0);
        const std::string a = folder.read("a.partial");
        folder.write("copy.partial", a);
        // resealed makes the checksum match the edited text again, so the changed band table, not
        // the checksum, is what gets refused.
        folder.write("bands.partial", test::resealed(test::replaced(a, "octave 76 ", "octave 77 ")));
        folder.write("later.partial", test::replaced(a, "partial 1\n", "partial 2\n"));
        folder.write("cut.partial", a.substr(0, a.find("\nfile r2.txt\n") + 1));
        // r1.partial holds spectrum text: the case naming it as an input while -o r1 would write
        // r1.partial.
        folder.write("r1.partial", R1);
        // An earlier envelope's table, which a run may replace but must not read.
        folder.write("envelope.csv", "band,centre,lower,upper,files,minimum\r\n");
        // envelope.csv, on the second line, is the table a run without -o writes, so the list
        // names one of its outputs.
        folder.write("outputs.list", "r1.txt\nenvelope.csv\nr2.txt\n");
        folder.write("nul.list", std::string("r1.txt\nr2\0.txt\n", 15));
        // The four inputs a refused run could overwrite, read first so their bytes can be compared
        // afterwards.
        const std::vector<std::string> inputs_before = {folder.read("a.partial"), folder.read("eu.partial"),
                                                        folder.read("r1.partial"), folder.read("envelope.csv")};

        const test::ProgramResult run = run_envelope(folder, c.args);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        const std::vector<std::string> errors = lines_of(run.err);
        ASSERT_EQ(errors.size(), c.errors.size()) << c.name << ": " << run.err;
        for (std::size_t k = 0; k < errors.size(); ++k) {
            const std::string& want = c.errors[k];
            // A trailing '*' makes a prefix match: rfind(prefix, 0) returns 0 only when the line
            // starts with the prefix, and the rest of the line is not fixed here.
            if (want.back() == '*') {
                EXPECT_EQ(errors[k].rfind(want.substr(0, want.size() - 1), 0), 0u) << c.name << ": " << errors[k];
            } else {
                EXPECT_EQ(errors[k], want) << c.name;
            }
        }
        // envelope.csv is left out of this list because the folder already holds one; its bytes
        // are checked below instead, and a.csv would be the table of a run with -o a.
        for (const char* output : {"envelope.svg", "envelope.profile.txt", "envelope.partial", "a.csv"})
            EXPECT_FALSE(folder.exists(output)) << c.name << ": " << output;
        EXPECT_EQ((std::vector<std::string>{folder.read("a.partial"), folder.read("eu.partial"),
                                            folder.read("r1.partial"), folder.read("envelope.csv")}),
                  inputs_before)
            << c.name;
    }
}

// A listed file named before, on the command line or earlier in the list (by
// another path, a link), counts once, as a named one does, and the list's line
// says so; a partial named and listed is merged once.
TEST(EnvelopeMerge, ListedNamesCountOnce) {
    const struct Case {
        const char* name;
        Args args;
        const char* list;
        const char* summary_start;
        // The whole standard error, compared exactly.
        std::string err;
    } cases[] = {
        {"named, then listed",
         {"r1.txt", "--files-from", "list.txt"},
         "r1.txt\nr2.txt\n",
         "envelope of 2 files",
         "psdbands-envelope: list.txt:1:1: r1.txt is r1.txt named again; it is counted once\n"},
        {"listed twice, by another path",
         {"--files-from", "list.txt"},
         "r1.txt\n./r1.txt\nr2.txt\n",
         "envelope of 2 files",
         "psdbands-envelope: list.txt:2:1: ./r1.txt is the file named on line 1 again; it is counted once\n"},
        {"a link, after a blank line",
         {"--files-from", "list.txt"},
         "r1.txt\nr2.txt\n\nlink.txt\nr3.txt",
         "envelope of 3 files",
         "psdbands-envelope: list.txt:4:1: link.txt is the file named on line 1 again; it is counted once\n"},
        {"a partial named and listed",
         {"--merge", "a.partial", "--files-from", "list.txt"},
         "./a.partial\n",
         "envelope of 2 files",
         "psdbands-envelope: list.txt:1:1: ./a.partial is a.partial named again; it is counted once\n"},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        write_spectra(folder);
        // link.txt is a symbolic link to r1.txt, so the list's fourth line names r1.txt again; the
        // blank third line still counts in the numbering.
        ASSERT_EQ(symlink("r1.txt", folder.file("link.txt").c_str()), 0);
        // Only the last case names a.partial; its "envelope of 2 files" is r1.txt and r2.txt, the
        // listed ./a.partial adding nothing.
        ASSERT_EQ(run_envelope(folder, {"--partial", "-o", "a", "r1.txt", "r2.txt"}).status, 0);
        folder.write("list.txt", c.list);
        const test::ProgramResult run = run_envelope(folder, c.args);
        // A repeated name is told on standard error but leaves the status at 0.
        EXPECT_EQ(run.status, 0) << c.name;
        // The count at the start of the summary shows the repeat was counted once, e.g. r1, r2,
        // link and r3 give 3 files.
        EXPECT_EQ(run.out.rfind(c.summary_start, 0), 0u) << c.name << ": " << run.out;
        EXPECT_EQ(run.err, c.err) << c.name;
    }
}

// Partials of different files that share names merge with --allow-same-names,
// every file counted; the option belongs to --merge. A partial given where a
// spectrum is due is named as one, and left out.
TEST(EnvelopeMerge, SameNamesAndPartialsAsSpectra) {
    const struct Case {
        const char* name;
        Args args;
        int status;
        const char* summary_start;  // "": nothing on standard output
        std::vector<std::string> errors;
    } cases[] = {
        {"different files of one name, allowed",
         {"--merge", "--allow-same-names", "-o", "m", "a.partial", "b.partial"},
         0,
         "envelope of 4 files",
         {}},
        {"the option without --merge",
         {"--allow-same-names", "r1.txt"},
         64,
         "",
         {"psdbands-envelope: --allow-same-names is for --merge: the files of one run are told apart by what "
          "they are, not by name*"}},
        {"a partial as a spectrum",
         {"-o", "m", "a.partial", "r3.txt"},
         2,
         "envelope of 1 file",
         {"psdbands-envelope: a.partial is a partial envelope, not a spectrum: partials are merged with "
          "psdbands-envelope --merge; a.partial is left out of the envelope"}},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        write_spectra(folder);
        // a.partial holds r1.txt and r2.txt of this folder.
        ASSERT_EQ(run_envelope(folder, {"--partial", "-o", "a", "r1.txt", "r2.txt"}).status, 0);
        // Other files under the same names, in a folder of their own.
        ASSERT_EQ(mkdir(folder.file("other").c_str(), 0755), 0);
        // Same names, other bytes: other/r1.txt holds R3 and other/r2.txt holds R1.
        folder.write("other/r1.txt", R3);
        folder.write("other/r2.txt", R1);
        // Run from other/, so b.partial stores the bare names r1.txt and r2.txt, while ../b writes
        // it beside a.partial; exec passes the program's status through.
        const test::ProgramResult other =
            test::run_in(folder, "/bin/sh", test::Stdin::at_end,
                         {"-c", "cd other && exec \"$0\" --partial -o ../b r1.txt r2.txt", envelope_program});
        ASSERT_EQ(other.status, 0) << other.err;
        // Allowed, the four files of a.partial and b.partial all count; given as a spectrum,
        // a.partial is left out with status 2 and only r3.txt is counted; the option without
        // --merge ends with status 64.
        const test::ProgramResult run = run_envelope(folder, c.args);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_EQ(run.out.rfind(c.summary_start, 0), 0u) << c.name << ": " << run.out;
        const std::vector<std::string> errors = lines_of(run.err);
        ASSERT_EQ(errors.size(), c.errors.size()) << c.name << ": " << run.err;
        for (std::size_t k = 0; k < errors.size(); ++k) {
            const std::string& want = c.errors[k];
            // Prefix match, as in RefusedWithNothingWritten.
            if (want.back() == '*') {
                EXPECT_EQ(errors[k].rfind(want.substr(0, want.size() - 1), 0), 0u) << c.name << ": " << errors[k];
            } else {
                EXPECT_EQ(errors[k], want) << c.name;
            }
        }
    }
}

// An empty list, or a partial of files none of which could be used: a partial
// of no file is written (it merges as nothing, and counts the files left out);
// the envelope of no file is not.
TEST(EnvelopeMerge, PartialsOfNoFile) {
    test::TempFolder folder;
    write_spectra(folder);
    // Zero bytes: a list with no names at all.
    folder.write("empty.list", "");
    const struct Case {
        Args args;
        int status;
        const char* out;
        std::vector<std::string> errors;
    } cases[] = {
        {{"--partial", "-o", "none", "--files-from", "empty.list"},
         0,
         "partial of 0 files over 0 bands: wrote none.partial\n",
         {}},
        {{"--partial", "-o", "lost", "stops.txt"},
         2,
         "partial of 0 files over 0 bands: wrote lost.partial\n",
         {"psdbands-envelope: stops.txt:2:1: 'x' cannot begin a number; reading stopped there; stops.txt is "
          "left out of the envelope"}},
        {{"--files-from", "empty.list"}, 1, "", {"psdbands-envelope: no file could be used; nothing is written"}},
        {{"--merge", "none.partial", "lost.partial"},
         1,
         "",
         {"psdbands-envelope: no file could be used; nothing is written"}},
        {{"--merge", "-o", "merged", "none.partial", "lost.partial", "one.partial"},
         0,
         "envelope of 1 file over 2 bands: wrote merged.csv, merged.svg, merged.profile.txt; no P95/50 in 2 "
         "bands (2 with fewer than 3 files with data)\n",
         {}},
    };
    // The cases share one folder and run in order: the fourth and fifth merge none.partial and
    // lost.partial, written by the first two, and the fifth also needs this partial of r1.txt.
    ASSERT_EQ(run_envelope(folder, {"--partial", "-o", "one", "r1.txt"}).status, 0);
    for (const Case& c : cases) {
        // In the last case r1.txt is the only file, with data in two bands, so each band has fewer
        // than 3 files and neither gets a P95/50.
        const test::ProgramResult run = run_envelope(folder, c.args);
        EXPECT_EQ(run.status, c.status) << c.args.at(1);
        EXPECT_EQ(run.out, c.out) << c.args.at(1);
        EXPECT_EQ(lines_of(run.err), c.errors) << c.args.at(1);
    }
    // stops.txt reaches the merged picture's caption through lost.partial, though the merge read
    // only partials.
    EXPECT_NE(folder.read("merged.svg").find("1 file left out of the envelope: stops.txt."), std::string::npos);
    // Every run here without -o was refused, so no default table was written.
    EXPECT_FALSE(folder.exists("envelope.csv"));
}

}  // namespace
}  // namespace psdbands
