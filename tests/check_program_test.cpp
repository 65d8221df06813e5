// psdbands-check run as a user runs it, in a scratch folder: spectra built on the
// published profile, one band raised, the CSV read back by Python's csv module,
// the statuses and which wins, and profiles refused before anything is written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/band_table.h"
#include "check_spectra.h"
#include "test_support.h"

namespace psdbands {
namespace {

using test::bands;
using test::covered;
using test::Excess;
using test::PUBLISHED_PROFILE;
using test::spectrum_at_spacing;
using test::spectrum_on_profile;

// Path of the built psdbands-check program, supplied at build time through the PSDBANDS_CHECK_EXE
// macro; each test starts it as a separate process.
const char* const check_program = PSDBANDS_CHECK_EXE;
// The CSV tables are read back with the python3 at this fixed path, so these tests need it there.
const char* const python = "/usr/bin/python3";

// One row of the band table as the Python script prints it, kept as text: state comes from column
// 8 and deviation from column 7 of the CSV.
struct CsvRow {
    std::string state;
    std::string deviation;  // as written; "" where none
};

// The CSV read back by Python's csv module: the header, then band -> row.
std::pair<std::string, std::map<int, CsvRow>> read_csv(const test::TempFolder& folder, const std::string& name) {
    // The script reads with strict=True, so bad quoting raises an error. It asserts that every row
    // has 12 fields and that columns 1 to 6 parse as floats where not empty. For each row it
    // prints band, state and deviation, with the deviation as repr(float) or as nothing when
    // empty.
    const std::string script = "import csv, sys\n"
                               "with open(sys.argv[1], newline='') as f:\n"
                               "    rows = list(csv.reader(f, strict=True))\n"
                               "print(','.join(rows[0]))\n"
                               "for r in rows[1:]:\n"
                               "    assert len(r) == 12, r\n"
                               "    [float(x) for x in r[1:7] if x]\n"
                               "    print(r[0], r[8], r[7] if r[7] == '' else repr(float(r[7])))\n";
    // The script goes in through -c and the table name through sys.argv[1]. Any failed assert or
    // float parse makes Python exit nonzero, which the next line reports.
    const test::ProgramResult run = test::run_in(folder, python, test::Stdin::at_end, {"-c", script, name});
    // EXPECT rather than ASSERT, so a failed read still returns, with whatever header and rows
    // were printed.
    EXPECT_EQ(run.status, 0) << run.err;
    // Each line of the script's output is "band state deviation". A row printed with an empty
    // deviation ends in a space and nothing after it.
    std::istringstream out(run.out);
    std::string header;
    std::getline(out, header);
    std::map<int, CsvRow> rows;
    int band;
    std::string state;
    // Lines after the header are split on whitespace. When the deviation field is missing, the
    // extraction fails and leaves row.deviation as "", which is what the tests compare against.
    for (std::string line; std::getline(out, line);) {
        std::istringstream fields(line);
        CsvRow row;
        fields >> band >> row.state >> row.deviation;
        // Keyed by band number, so rows come out in band order and a repeated band would replace
        // the earlier row. rows.size() therefore counts distinct bands.
        rows[band] = row;
    }
    return {header, rows};
}

// Bands the span covers, whole or in part.
bool covered_in_part(int band) { return bands().upper_edge[band] > 20.0 && bands().lower_edge[band] < 2000.0; }

// Starts the checker inside the folder with standard input already at end and exactly the given
// arguments; callers add --profile themselves.
test::ProgramResult run_check(const test::TempFolder& folder, std::vector<std::string> args) {
    return test::run_in(folder, check_program, test::Stdin::at_end, args);
}

// Runs the checker on a spectrum that lies exactly on the published profile, so every band and
// line inside the span should come out within, with no deviation.
TEST(CheckProgram, SpectrumOnTheProfileIsWithinEverywhere) {
    test::TempFolder folder;
    folder.write("profile.txt", PUBLISHED_PROFILE);
    folder.write("run1.txt", spectrum_on_profile());
    const test::ProgramResult run = run_check(folder, {"--profile", "profile.txt", "--units", "g", "run1.txt"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // rfind with position 0 can only match at the very start, so this checks that the summary
    // begins with these counts and leaves the worst line's value open.
    EXPECT_EQ(run.out.rfind("run1.txt: 68 bands checked, 0 beyond alarm, 0 beyond abort; 1656 lines checked, "
                            "0 beyond alarm, 0 beyond abort, worst ",
                            0),
              0u)
        << run.out;
    // The rms over 20–2000 Hz matches the reference's 14.1 g, hence +0.0 dB.
    EXPECT_NE(run.out.find("; 14.1 against 14.1 g rms over 20\u20132000 Hz (+0.0 dB)\n"), std::string::npos) << run.out;
    // The header must name the 12 columns that the script's length assert expects.
    const auto [header, rows] = read_csv(folder, "run1.check.csv");
    EXPECT_EQ(header, "band,centre,lower,upper,points,measured,reference,deviation_db,state,covered_lower,"
                      "covered_upper,covered_points");
    // Every band in the table gets a row, covered by the span or not.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(BAND_COUNT));
    // With no line beyond a tolerance, the lines table is only its header, and it ends in CRLF.
    EXPECT_EQ(folder.read("run1.check-lines.csv"),
              "point,frequency,bandwidth,measured,reference,deviation_db,state\r\n");
    int checked = 0;
    for (const auto& [band, row] : rows) {
        // Bands wholly outside 20–2000 Hz are reported not_checked with an empty deviation; all
        // others must be within.
        if (!covered_in_part(band)) {
            EXPECT_EQ(row.state, "not_checked") << band;
            EXPECT_EQ(row.deviation, "") << band;
            continue;
        }
        ++checked;
        EXPECT_EQ(row.state, "within") << band;
        EXPECT_NEAR(std::stod(row.deviation), 0.0, 0.01) << band;
    }
    // The bands counted here must equal the 68 in the summary line.
    EXPECT_EQ(checked, 68);
}

// Raises one covered band by a factor of 10^0.4. The expected +4.0 dB shows this is taken as a
// power ratio: 10·log10(10^0.4) = 4.
TEST(CheckProgram, OneBandFourDecibelsHigh) {
    const int raised = 60;
    // ASSERT stops the test if band 60 lies outside the span, since nothing below would then be
    // meaningful.
    ASSERT_TRUE(covered(raised));
    test::TempFolder folder;
    folder.write("profile.txt", PUBLISHED_PROFILE);
    folder.write("run1.txt", spectrum_on_profile(raised, std::pow(10.0, 0.4)));
    const test::ProgramResult run = run_check(folder, {"--profile", "profile.txt", "run1.txt"});
    // Status 3 means something lies beyond alarm but nothing beyond abort; 753.62 Hz is the raised
    // band's reported frequency.
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.out.rfind("run1.txt: 68 bands checked, 1 beyond alarm (largest +4.0 dB at "
                            "753.62 Hz), 0 beyond abort; 1656 lines checked, 24 beyond alarm (2.3 % of the "
                            "span), 0 beyond abort, worst +4.0 dB at ",
                            0),
              0u)
        << run.out;
    const auto [header, rows] = read_csv(folder, "run1.check.csv");
    for (const auto& [band, row] : rows) {
        if (!covered_in_part(band)) continue;
        // Only the raised band may leave within, and its deviation must be the full 4 dB; all
        // other covered bands stay near 0.
        EXPECT_EQ(row.state, band == raised ? "beyond_alarm" : "within") << band;
        EXPECT_NEAR(std::stod(row.deviation), band == raised ? 4.0 : 0.0, 0.01) << band;
    }
}

// The verdict on spectra at 0.5 Hz spacing, 10 to 2100 Hz, on the published
// profile: excess where no band judges it or a band mean smooths it away, coarse
// spacings, tolerances by range with allowances, asymmetric lines, the rms
// tolerance, the lines' scatter at 120 and 30 degrees of freedom, and the degrees
// of freedom a file states or --dof gives. Each row:
// its spectrum, what the profile file adds, the options, the status, and a part of
// the summary line.
TEST(CheckProgram, VerdictsOfTheSpan) {
    // Two ranges at alarm 3 and abort 6 dB. Only the upper range lets up to 2% of the span lie
    // beyond alarm, as long as those lines stay within 6 dB.
    const std::string standard = "tolerance 20 500 Hz alarm 3 abort 6\n"
                                 "tolerance 500 2000 Hz alarm 3 abort 6 allow 2% within 6\n";
    // Builds a spectrum from 10 Hz at 0.5 Hz spacing, otherwise from 0 Hz, up to 2100 Hz. At 0.5
    // Hz the 20–2000 Hz span holds (2000−20)/0.5+1 = 3961 lines; at 2 Hz it holds 1980/2+1 = 991.
    const auto at = [](double spacing, const std::vector<Excess>& excess = {}, int dof = 0) {
        return spectrum_at_spacing(spacing, spacing == 0.5 ? 10 : 0, 2100, excess, dof);
    };
    const struct Case {
        const char* name;
        std::string spectrum;
        std::string tolerance;  // lines after the published profile's
        std::vector<std::string> options;
        int status;
        // A piece of standard output that must appear somewhere in it, not necessarily at the
        // start.
        std::string said;
    } cases[] = {
        {"on the profile", at(0.5), "", {}, 0, "3961 lines checked, 0 beyond alarm, 0 beyond abort, worst "},
        {"+10 dB at the top of the span",
         at(0.5, {{1965, 1985, 10}}),
         "",
         {},
         4,
         "41 beyond abort (1.0 % of the span)"},
        {"+10 dB at the bottom",
         at(0.5, {{20, 20.5, 10}}),
         "",
         {},
         4,
         "2 beyond abort (0.038 % of the span), worst +10.0 dB at 20 Hz"},
        {"+10 dB above the top band",
         at(0.5, {{1950, 1951, 10}}),
         "",
         {},
         4,
         "3 beyond abort (0.076 % of the span), worst +10.0 dB at 1950 Hz"},
        {"+4 dB over 20 Hz, bands within",
         at(0.5, {{1000, 1020, 4}}),
         "",
         {},
         3,
         "0 beyond alarm, 0 beyond abort; 3961 lines checked, 41 beyond alarm (1.0 % of the span)"},
        {"2 Hz spacing",
         at(2),
         "",
         {},
         0,
         "2 no data; 991 lines checked, 0 beyond alarm, 0 beyond abort, worst +0.0 dB at 1582 Hz; 14.1 against 14.1 g "
         "rms over 20\u20132000 Hz (+0.0 dB); bands 10 (1.18 Hz wide), 13 (1.44 Hz wide) hold no line at 2 Hz spacing: "
         "the lines beside "
         "them judge them"},
        // clang-format off
        {"2.5 Hz spacing",                   at(2.5), "", {}, 0, "hold no line at 2.5 Hz spacing"},
        {"asymmetric, within",               at(0.5, {{300, 400, -1.4}}), "", {"--alarm", "2/1.5"}, 0,
         // clang-format on
         "0 beyond alarm, 0 beyond abort; 3961 lines checked, 0 beyond alarm"},
        {"asymmetric, beyond below",
         at(0.5, {{300, 400, -1.6}}),
         "",
         {"--alarm", "2/1.5"},
         3,
         "201 beyond alarm (5.1 % of the span)"},
        {"asymmetric in the file",
         at(0.5, {{300, 400, 1.9}}),
         "tolerance alarm +1.8/-3 abort 6\n",
         {},
         3,
         "201 beyond alarm"},
        {"an allowance not used up",
         at(0.5, {{1200, 1225, 4}}),
         standard,
         {},
         0,
         "0 beyond alarm, 0 beyond abort, 51 allowed (1.3 % of the span)"},
        {"an allowance used up", at(0.5, {{1200, 1240, 4}}), standard, {}, 3, "81 beyond alarm (2.0 % of the span)"},
        // clang-format off
        {"no allowance below 500 Hz",        at(0.5, {{300, 301, 4}}), standard, {}, 3, "3 beyond alarm"},
        {"beyond the allowance's bound",     at(0.5, {{1200, 1201, 7}}), standard, {}, 4, "3 beyond abort"},
        {"rms within its tolerance",         at(0.5, {{20, 2000, 1.5}}), "rms 2 dB\n", {}, 0,
         // clang-format on
         "16.8 against 14.1 g rms over 20\u20132000 Hz (+1.5 dB), within \u00b12 dB"},
        {"rms beyond its tolerance",
         at(0.5, {{20, 2000, 2.5}}),
         "",
         {"--rms-tolerance", "10%"},
         3,
         "18.9 against 14.1 g rms over 20\u20132000 Hz (+2.5 dB), beyond +0.82785/-0.91515 dB"},
        // 999 lines in 1000 lie within -2.0/+1.7 dB at 120 degrees of freedom; at 30,
        // some 1 % beyond +-3 dB, more than the lines' default rule allows.
        {"scatter of 120 degrees of freedom", at(0.5, {}, 120), "", {}, 0, "3961 lines checked, 0 beyond alarm"},
        {"scatter of 30 degrees of freedom",
         at(0.5, {}, 30),
         "",
         {},
         3,
         "3961 lines checked, 51 beyond alarm (1.3 % of the span)"},
        // The degrees of freedom a file states, or --dof, size the default allowance
        // for their scatter (twice its share beyond the alarm lines); --dof wins.
        {"scatter of 30 degrees of freedom, stated",
         "# degrees of freedom 30\n" + at(0.5, {}, 30),
         "",
         {},
         0,
         "51 allowed (1.3 % of the span), worst -5.2 dB at 452 Hz; 14.1 against 14.1 g rms over 20\u20132000 Hz "
         "(+0.0 dB); lines judged with 30.0 degrees of freedom (the file's)"},
        {"+4 dB at 300 Hz, 10 degrees of freedom",
         "# degrees of freedom 10\n" + at(0.5, {{300, 301, 4}}),
         standard,
         {},
         0,
         "0 beyond alarm, 0 beyond abort, 3 allowed"},
        {"+4 dB at 300 Hz, --dof 120 over 10",
         "# degrees of freedom 10\n" + at(0.5, {{300, 301, 4}}),
         standard,
         {"--dof", "120"},
         3,
         "3 beyond alarm (0.076 % of the span), 0 beyond abort, worst +4.0 dB at 300 Hz; 14.1 "
         "against 14.1 g rms over 20\u20132000 Hz (+0.0 dB); lines judged with 120 degrees of freedom (given, over the "
         "file's 10.0)"},
        {"+4 dB at 300 Hz, --dof 10",
         at(0.5, {{300, 301, 4}}),
         standard,
         {"--dof", "10"},
         0,
         "3 allowed (0.076 % of the span), worst +4.0 dB at 300 Hz; 14.1 against 14.1 g rms over 20\u20132000 Hz "
         "(+0.0 dB); lines judged with 10.0 degrees of freedom (given)"},
        {"+4 dB at 300 Hz, an allowance stated",
         "# degrees of freedom 10\n" + at(0.5, {{300, 301, 4}}),
         "tolerance 20 500 Hz alarm 3 abort 6 allow 0.1%\ntolerance 500 2000 Hz alarm 3 abort 6\n",
         {},
         3,
         "3 beyond alarm"},
        {"a malformed statement is none",
         "# degrees of freedom -4\n" + at(0.5, {{300, 301, 4}}),
         standard,
         {},
         3,
         "3 beyond alarm (0.076 % of the span), 0 beyond abort, worst +4.0 dB at 300 Hz; 14.1 against 14.1 g rms "
         "over 20\u20132000 Hz (+0.0 dB)\n"},
        {"frequencies going down",
         spectrum_at_spacing(0.5, 10, 2100) + "1000 0.16\n",
         "",
         {},
         2,
         "11 no data; 2016 lines checked, 0 beyond alarm, 0 beyond abort, worst +1.9 dB at 1000 Hz; 14.1 against "
         "14.1 g rms over 20\u20132000 Hz (+0.0 dB); not judged: 1027\u20132000 Hz"},
    };
    // Each case gets a fresh scratch folder, so no table from one case is seen by the next.
    for (const Case& c : cases) {
        test::TempFolder folder;
        // Case tolerances are appended after the published profile's own lines, so they are read
        // as part of the same profile file.
        folder.write("profile.txt", PUBLISHED_PROFILE + c.tolerance);
        folder.write("run1.txt", c.spectrum);
        // Units are fixed to g for every case; case options come after them and before the single
        // input file.
        std::vector<std::string> args = {"--profile", "profile.txt", "--units", "g"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back("run1.txt");
        const test::ProgramResult run = run_check(folder, args);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.out << run.err;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << c.name << ": " << run.out;
    }
}

// What a name in the scratch folder is made to be before a run.
void make_link(const test::TempFolder& folder, const char* name, const std::string& target) {
    ASSERT_EQ(symlink(target.c_str(), folder.file(name).c_str()), 0) << name;
}

// Each case's status, standard error and tables; several files where the status
// that wins is in question.
TEST(CheckProgram, StatusesAndWhichWins) {
    // Shared spectra: on the profile; band 40 raised 4 dB (beyond alarm); band 40 at 0.2 of the
    // reference, about −7.0 dB (beyond abort); and a spectrum the cases expect to leave part of
    // the span unjudged (status 5).
    const std::string on = spectrum_on_profile();
    const std::string alarm = spectrum_on_profile(40, std::pow(10.0, 0.4));
    const std::string abort = spectrum_on_profile(40, 0.2);
    const std::string hole = spectrum_on_profile(0, 1.0, 40);
    // The line after the stray "x" holds data, so the reader must treat "x" as where reading
    // stopped rather than as the start of a trailing footer.
    const std::string stopped = on + "x\n1 1\n";  // data after the stray line: a stop, not a footer
    // The message points at the "x" line: the count of newlines in the spectrum plus one, column
    // 1.
    const std::string stop_line =
        "psdbands-check: r.txt:" + std::to_string(std::count(on.begin(), on.end(), '\n') + 1) +
        ":1: 'x' cannot begin a number; reading stopped there\n";
    const struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> args;  // after --profile profile.txt
        int status;
        std::string err;
        std::vector<std::string> tables;  // written
    } cases[] = {
        // clang-format off
        {"within",          {{"r.txt", on}},    {"r.txt"}, 0, "", {"r.check.csv"}},
        {"beyond alarm",    {{"r.txt", alarm}}, {"r.txt"}, 3, "", {"r.check.csv"}},
        {"beyond abort",    {{"r.txt", abort}}, {"r.txt"}, 4, "", {"r.check.csv"}},
        {"not judged",      {{"r.txt", hole}},  {"r.txt"}, 5, "", {"r.check.csv"}},
        {"a stopped read",  {{"r.txt", stopped}}, {"r.txt"}, 2, stop_line, {"r.check.csv"}},
        {"no file named",   {{"a.in", on}},     {},        0, "", {"a.check.csv"}},
        {"a missing file",  {},                 {"r.txt"}, 1,
         // clang-format on
         "psdbands-check: cannot open r.txt: No such file or directory\n",
         {}},
        {"alarm beats a stopped read",
         {{"r.txt", stopped}, {"s.txt", alarm}},
         {"r.txt", "s.txt"},
         3,
         stop_line,
         {"r.check.csv", "s.check.csv"}},
        {"abort beats alarm",
         {{"r.txt", alarm}, {"s.txt", abort}},
         {"r.txt", "s.txt"},
         4,
         "",
         {"r.check.csv", "s.check.csv"}},
        {"a file not checked beats abort",
         {{"s.txt", abort}},
         {"gone.txt", "s.txt"},
         1,
         "psdbands-check: cannot open gone.txt: No such file or directory\n",
         {"s.check.csv"}},
        {"two inputs, one table",
         {{"r.txt", on}, {"r.dat", on}},
         {"r.txt", "r.dat"},
         1,
         "psdbands-check: r.check.csv holds the table of an earlier file; r.dat is not checked\n",
         {"r.check.csv"}},
        {"a table named as a later input",
         {{"r.txt", on}, {"r.check.csv", on}},
         {"r.txt", "r.check.csv"},
         1,
         "psdbands-check: r.txt is not checked: its table, r.check.csv, would replace r.check.csv\n",
         {"r.check.check.csv"}},
        {"a picture named as a later input",
         {{"r.txt", on}, {"r.check.svg", on}},
         {"r.txt", "r.check.svg"},
         1,
         "psdbands-check: r.txt is not checked: its picture, r.check.svg, would replace r.check.svg\n",
         {"r.check.check.csv"}},
        {"a table named as the profile",
         {{"profile.check.csv", on}},
         {"profile.check.csv"},
         1,
         "psdbands-check: profile.check.csv is not checked: its table, profile.check.check.csv, would replace "
         "profile.txt\n",
         {}},
    };
    // Every case starts from a fresh folder holding the published profile plus the case's own
    // files.
    for (const Case& c : cases) {
        test::TempFolder folder;
        folder.write("profile.txt", PUBLISHED_PROFILE);
        for (const auto& [name, content] : c.files) folder.write(name, content);
        // Makes the would-be table name a link to profile.txt, so the checker must refuse to write
        // the table rather than overwrite the profile through the link.
        if (std::string(c.name) == "a table named as the profile") {
            make_link(folder, "profile.check.check.csv", "profile.txt");
        }
        // Case arguments follow --profile profile.txt. With none, the "no file named" case still
        // expects a.check.csv, so the checker finds a.in in the folder by itself.
        std::vector<std::string> args = {"--profile", "profile.txt"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const test::ProgramResult run = run_check(folder, args);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        EXPECT_EQ(run.err, c.err) << c.name;
        // Each table must have its picture beside it: dropping ".csv" (4 characters) and adding
        // ".svg" turns r.check.csv into r.check.svg.
        for (const std::string& table : c.tables) {
            EXPECT_TRUE(folder.exists(table)) << c.name << table;
            const std::string picture = table.substr(0, table.size() - 4) + ".svg";
            EXPECT_TRUE(folder.exists(picture)) << c.name << picture;
        }
        // No case may alter any input or the profile, including cases where an output name
        // collides with them.
        for (const auto& [name, content] : c.files) {
            EXPECT_EQ(folder.read(name), content) << c.name << ": inputs stay as they were";
        }
        EXPECT_EQ(folder.read("profile.txt"), PUBLISHED_PROFILE) << c.name;
    }
}

// The table, then the picture: either that cannot be written ends the file's check
// with its status, and no summary is printed.
TEST(CheckProgram, OutputThatCannotBeWritten) {
    // Each case puts an obstacle at one output name before the run, then expects a fixed status
    // and message and no summary.
    const struct Case {
        const char* name;
        const char* output;  // made a folder (link "") or a link to link
        const char* link;
        int status;
        const char* err;
    } cases[] = {
        // clang-format off
        {"table: a full device",    "r.check.csv", "/dev/full", 255, "psdbands-check: cannot write r.check.csv: No space left on device\n"},
        {"table: a folder",         "r.check.csv", "",          1,   "psdbands-check: cannot create r.check.csv: Is a directory\n"},
        {"table: a link to r.txt",  "r.check.csv", "r.txt",     1,   "psdbands-check: r.txt is not checked: its table, r.check.csv, would replace it\n"},
        {"picture: a full device",  "r.check.svg", "/dev/full", 255, "psdbands-check: cannot write r.check.svg: No space left on device\n"},
        {"picture: a folder",       "r.check.svg", "",          1,   "psdbands-check: cannot create r.check.svg: Is a directory\n"},
        {"picture: a link to r.txt", "r.check.svg", "r.txt",    1,   "psdbands-check: r.txt is not checked: its picture, r.check.svg, would replace it\n"},
        {"picture: the profile",    "r.check.svg", "profile.txt", 1, "psdbands-check: r.txt is not checked: its picture, r.check.svg, would replace profile.txt\n"},
        // clang-format on
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        folder.write("profile.txt", PUBLISHED_PROFILE);
        const std::string input = spectrum_on_profile(40, 0.2);  // beyond abort: 255 and 1 win
        folder.write("r.txt", input);
        // An empty link means the output name is made a folder with mkdir; otherwise it becomes a
        // symbolic link to the given target.
        if (c.link[0] == '\0') {
            ASSERT_EQ(mkdir(folder.file(c.output).c_str(), 0755), 0);
        } else {
            // A link to /dev/full lets the file open but makes the write fail with "No space left
            // on device", which the checker reports with status 255.
            make_link(folder, c.output, c.link);
        }
        // The input lies beyond abort (status 4), so statuses 255 and 1 in the table show that the
        // output failure takes precedence.
        const test::ProgramResult run = run_check(folder, {"--profile", "profile.txt", "r.txt"});
        EXPECT_EQ(run.status, c.status) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        // No summary is printed when an output cannot be written.
        EXPECT_EQ(run.out, "") << c.name;
        // Even when an output name links to the input or the profile, their contents must stay as
        // they were.
        EXPECT_EQ(folder.read("r.txt"), input) << c.name;
        EXPECT_EQ(folder.read("profile.txt"), PUBLISHED_PROFILE) << c.name;
    }
}

// A profile fault or a bad option: one line on standard error, status 64, no table.
TEST(CheckProgram, BadProfilesAndOptionsWriteNothing) {
    // Option-parsing errors end with this usage text appended. Profile faults and tolerance
    // clashes end with just a newline.
    const std::string usage =
        "; usage: psdbands-check --profile FILE [--alarm DB] [--abort DB] "
        "[--rms-tolerance DB] [--dof N] [--units TEXT] [--title TEXT] [--columns A,B] [--force] [FILE...]\n";
    const struct Case {
        const char* name;
        std::string profile;
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {"falling frequencies",
         "20 0.5\n50 1\n# later\n40 2\n",
         {"--profile", "p.txt", "r.txt"},
         "psdbands-check: p.txt:4:1: frequency 40 Hz does not rise above 50 Hz on line 2\n"},
        {"a slope first",
         "20 +3dB/oct\n50 1\n",
         {"--profile", "p.txt", "r.txt"},
         "psdbands-check: p.txt:1:4: a slope on the first breakpoint; the first gives a level\n"},
        {"one breakpoint",
         "20 0.5\n",
         {"--profile", "p.txt", "r.txt"},
         "psdbands-check: p.txt:2:1: only one breakpoint (line 1); a profile needs two or more\n"},
        {"no profile file",
         "",
         {"--profile", "none.txt", "r.txt"},
         "psdbands-check: none.txt:1:1: cannot open the profile: No such file or directory\n"},
        {"no --profile", "", {"r.txt"}, "psdbands-check: --profile is required" + usage},
        {"a bad number",
         "20 0.5\n50 1\n",
         {"--profile", "p.txt", "--alarm", "x", "r.txt"},
         "psdbands-check: Could not convert: --alarm = x" + usage},
        {"alarm above abort",
         "20 0.5\n50 1\n",
         {"--profile", "p.txt", "--alarm", "7", "r.txt"},
         "psdbands-check: --alarm must not lie above --abort" + usage},
        {"a negative line",
         "20 0.5\n50 1\n",
         {"--profile", "p.txt", "--alarm", "-1", "r.txt"},
         "psdbands-check: --alarm: '-1' lies below 0: the distance above the reference comes first, then '/' and "
         "the distance below" +
             usage},
        {"alarm above abort below",
         "20 0.5\n50 1\n",
         {"--profile", "p.txt", "--alarm", "3/4", "--abort", "6/3", "r.txt"},
         "psdbands-check: --alarm must not lie above --abort" + usage},
        {"rms down by all of it",
         "20 0.5\n50 1\n",
         {"--profile", "p.txt", "--rms-tolerance", "10/100%", "r.txt"},
         "psdbands-check: --rms-tolerance: '10/100%' takes the rms down by all of it: the distance below is less "
         "than 100%" +
             usage},
        {"--dof 0",
         "20 0.5\n50 1\n",
         {"--profile", "p.txt", "--dof", "0", "r.txt"},
         "psdbands-check: --dof: 0 is not a number above 0" + usage},
        {"--dof not a number",
         "20 0.5\n50 1\n",
         {"--profile", "p.txt", "--dof", "inf", "r.txt"},
         "psdbands-check: --dof: inf is not a number above 0" + usage},
        {"a tolerance twice",
         "20 0.5\n50 1\ntolerance alarm 2 abort 4\n",
         {"--profile", "p.txt", "--abort", "5", "r.txt"},
         "psdbands-check: --abort: p.txt states the tolerance on line 3; give it in one place\n"},
        {"an rms tolerance twice",
         "20 0.5\n50 1\nrms 1 dB\n",
         {"--profile", "p.txt", "--rms-tolerance", "10%", "r.txt"},
         "psdbands-check: --rms-tolerance: p.txt states the rms tolerance on line 3; give it in one place\n"},
        {"a profile too large",
         "",
         {"--profile", "/dev/zero", "r.txt"},
         "psdbands-check: /dev/zero:1:1: the profile holds more than 1048576 bytes, the most a profile may hold: "
         "is it the profile?\n"},
        {"an unknown option",
         "20 0.5\n50 1\n",
         {"--profile", "p.txt", "--bogus", "r.txt"},
         "psdbands-check: The following argument was not expected: --bogus" + usage},
    };
    // p.txt is written only when the case gives a profile. So "no profile file" and "no --profile"
    // have none, and the /dev/zero case reads the device instead.
    for (const Case& c : cases) {
        test::TempFolder folder;
        if (!c.profile.empty()) folder.write("p.txt", c.profile);
        // A small well-formed input, so any failure must come from the profile or the options, not
        // from the spectrum.
        folder.write("r.txt", "100 0.5\n200 1\n");
        const test::ProgramResult run = run_check(folder, c.args);
        // Every profile or option fault must give status 64, one message on standard error, and
        // nothing on standard output.
        EXPECT_EQ(run.status, 64) << c.name;
        EXPECT_EQ(run.err, c.err) << c.name;
        EXPECT_EQ(run.out, "") << c.name;
        // The check stops before any table is written.
        EXPECT_FALSE(folder.exists("r.check.csv")) << c.name;
    }
}

// Both --version and --help succeed without a profile; the version line must equal the one
// test::version_line builds for this program's name.
TEST(CheckProgram, HelpAndVersion) {
    test::TempFolder folder;
    const test::ProgramResult version = run_check(folder, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, test::version_line("psdbands-check"));
    const test::ProgramResult help = run_check(folder, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--profile"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
}

}  // namespace
}  // namespace psdbands
