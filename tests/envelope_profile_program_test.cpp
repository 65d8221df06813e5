// psdbands-envelope's profiles through the programs, as a user makes and uses
// them: NAME.profile.txt checked by psdbands-check gives every band of random
// envelopes its level, NAME.test-profile.txt covers every band and no file of the
// envelope lies above it, the options that choose them, and what is said when no
// sound profile can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/band_table.h"
#include "portable_random.h"
#include "test_support.h"

namespace psdbands {
namespace {

const char* const envelope_program = PSDBANDS_ENVELOPE_EXE;
const char* const check_program = PSDBANDS_CHECK_EXE;

std::string exact(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Files whose band means are chosen: one point at the centre of each band a file
// holds, so that the band's mean is that point's PSD. Each file's levels walk at
// most step_db from band to band; a band is left out of every file with chance
// gap (a band without data inside the envelope), and out of one file with chance
// missing (fewer files, and no P95/50, there).
struct RandomFiles {
    std::uint64_t seed;
    int files;
    int first;
    int last;
    double step_db;
    double gap;
    double missing;
};

std::vector<std::string> write_random_files(const test::TempFolder& folder, const RandomFiles& r) {
    const BandTable& table = twelfth_octave_bands();
    test::PortableRandom random(r.seed);
    std::vector<bool> gap(BAND_COUNT + 1, false);
    for (int band = r.first + 1; band < r.last; ++band) gap[band] = random.uniform() < r.gap;
    std::vector<std::string> names;
    for (int f = 0; f < r.files; ++f) {
        std::string text;
        double db = 20.0 * random.uniform();
        for (int band = r.first; band <= r.last; ++band) {
            db += (2.0 * random.uniform() - 1.0) * r.step_db;
            if (gap[band] || random.uniform() < r.missing) continue;
            text += exact(table.centre[band]) + ' ' + exact(1e-3 * std::pow(10.0, db / 10.0)) + '\n';
        }
        names.push_back("run" + std::to_string(f) + ".txt");
        folder.write(names.back(), text);
    }
    return names;
}

// One point of PSD 1 at every band's centre: checked against a profile, its table
// gives the reference's band mean in every band the profile spans.
void write_probe(const test::TempFolder& folder) {
    const BandTable& table = twelfth_octave_bands();
    std::string text;
    for (int band = 1; band <= BAND_COUNT; ++band) text += exact(table.centre[band]) + " 1\n";
    folder.write("probe.txt", text);
}

// A CSV table of the programs (no quoted fields in these): per row, its fields by
// the header's names.
std::vector<std::map<std::string, std::string>> table_of(const std::string& text) {
    std::vector<std::map<std::string, std::string>> rows;
    std::istringstream in(text);
    std::vector<std::string> header;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
        if (line.back() == ',') fields.emplace_back();
        if (header.empty()) {
            header = fields;
            continue;
        }
        std::map<std::string, std::string> row;
        for (std::size_t k = 0; k < header.size() && k < fields.size(); ++k) row[header[k]] = fields[k];
        rows.push_back(row);
    }
    return rows;
}

double number(const std::string& text) { return std::stod(text); }

test::ProgramResult run(const test::TempFolder& folder, const char* program, const std::vector<std::string>& args) {
    return test::run_in(folder, program, test::Stdin::at_end, args);
}

// Runs psdbands-check with profile over files; returns each file's table rows.
std::vector<std::vector<std::map<std::string, std::string>>>
checked(const test::TempFolder& folder, const std::string& profile, const std::vector<std::string>& files) {
    std::vector<std::string> args = {"--force", "--profile", profile};
    args.insert(args.end(), files.begin(), files.end());
    const test::ProgramResult check = run(folder, check_program, args);
    EXPECT_TRUE(check.status == 0 || check.status == 3 || check.status == 4) << check.err;
    std::vector<std::vector<std::map<std::string, std::string>>> tables;
    for (const std::string& file : files) {
        tables.push_back(table_of(folder.read(file.substr(0, file.size() - 4) + ".check.csv")));
    }
    return tables;
}

// No band of any of the files lies above profile: every deviation at or below 0 dB.
void expect_no_band_above(const test::TempFolder& folder, const std::string& profile,
                          const std::vector<std::string>& files, const std::string& name) {
    for (const auto& table : checked(folder, profile, files)) {
        for (const auto& row : table) {
            if (row.at("deviation_db").empty()) continue;
            EXPECT_LE(number(row.at("deviation_db")), 0.0) << name << ", " << profile << " band " << row.at("band");
        }
    }
}

// The last line of text, without its line end; "" for no text.
std::string last_line(const std::string& text) {
    if (text.empty()) return "";
    const std::size_t end = text.back() == '\n' ? text.size() - 1 : text.size();
    const std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

// The level each band of NAME.csv asks of the profiles: the statistic (the
// maximum where P95/50 is not given), times 10^(margin / 10).
std::map<int, double> envelope_levels(const test::TempFolder& folder, const std::string& statistic, double margin_db) {
    std::map<int, double> levels;
    for (const auto& row : table_of(folder.read("env.csv"))) {
        std::string value = row.at(statistic == "p95_50" ? "p95_50" : statistic);
        if (value.empty()) value = row.at("maximum");
        levels[std::stoi(row.at("band"))] = number(value) * std::pow(10.0, margin_db / 10.0);
    }
    return levels;
}

// The breakpoint lines of a profile file: each line's first two fields.
std::vector<std::pair<std::string, std::string>> breakpoint_fields(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string frequency, level;
        fields >> frequency >> level;
        lines.emplace_back(frequency, level);
    }
    return lines;
}

const RandomFiles ENVELOPES[] = {
    // seed, files, bands, step, gap, missing
    {1, 3, 1, 76, 3.0, 0.0, 0.0},   {2, 5, 1, 76, 12.0, 0.0, 0.1},  // steep, some bands short of files
    {3, 4, 20, 60, 4.0, 0.2, 0.0},                                  // bands without data inside
    {4, 2, 30, 34, 6.0, 0.0, 0.0},                                  // a few bands, no P95/50 anywhere
    {5, 6, 1, 76, 30.0, 0.1, 0.05},                                 // levels over a hundred decibels
};

// NAME.profile.txt, as psdbands-check reads and integrates it, gives every band of
// the envelope its level to within 1e-9 dB (never below it without a margin),
// spans the bands' outer edges, and no file of the envelope lies above the
// maximum's.
TEST(EnvelopeProfileProgram, ExactProfileIsTheEnvelope) {
    const struct Choice {
        const char* statistic;
        double margin_db;
    } choices[] = {{"maximum", 0.0}, {"p95_50", 3.0}, {"mean", -1.5}};
    for (const RandomFiles& envelope : ENVELOPES) {
        for (const Choice& choice : choices) {
            const std::string name = "envelope " + std::to_string(envelope.seed) + ", " + choice.statistic;
            test::TempFolder folder;
            const std::vector<std::string> files = write_random_files(folder, envelope);
            write_probe(folder);
            std::vector<std::string> args = {
                "-o", "env", "--statistic", choice.statistic, "--margin", exact(choice.margin_db)};
            args.insert(args.end(), files.begin(), files.end());
            const test::ProgramResult made = run(folder, envelope_program, args);
            ASSERT_EQ(made.status, 0) << name << ": " << made.err;
            const std::map<int, double> levels = envelope_levels(folder, choice.statistic, choice.margin_db);

            const auto lines = breakpoint_fields(folder.read("env.profile.txt"));
            const auto rows = table_of(folder.read("env.csv"));
            ASSERT_FALSE(lines.empty()) << name;
            EXPECT_EQ(lines.front().first, rows.front().at("lower")) << name;
            EXPECT_EQ(lines.back().first, rows.back().at("upper")) << name;

            const auto probe = checked(folder, "env.profile.txt", {"probe.txt"})[0];
            int compared = 0;
            for (const auto& row : probe) {
                const auto level = levels.find(std::stoi(row.at("band")));
                if (level == levels.end()) continue;
                ASSERT_FALSE(row.at("reference").empty()) << name << " band " << row.at("band");
                const double reference = number(row.at("reference"));
                EXPECT_LE(std::fabs(10.0 * std::log10(reference / level->second)), 1e-9)
                    << name << " band " << row.at("band");
                if (choice.margin_db == 0.0) {
                    EXPECT_GE(reference, level->second) << name << " band " << row.at("band");
                }
                ++compared;
            }
            EXPECT_EQ(compared, static_cast<int>(levels.size())) << name;

            if (std::string(choice.statistic) == "maximum")
                expect_no_band_above(folder, "env.profile.txt", files, name);
        }
    }
}

// The runs of the docs picture: the example spectrum scaled three ways.
std::vector<std::string> write_scaled_runs(const test::TempFolder& folder) {
    const std::string examples = PSDBANDS_EXAMPLES;
    const struct Run {
        const char* name;
        const char* s;
        const char* e;
    } runs[] = {{"run_a.txt", "s=1", "e=0"}, {"run_b.txt", "s=0.8", "e=0.1"}, {"run_c.txt", "s=1.25", "e=-0.12"}};
    std::vector<std::string> names;
    for (const Run& r : runs) {
        const test::ProgramResult made =
            run(folder, AWK_PROGRAM,
                {"-v", r.s, "-v", r.e, "-f", examples + "/scaled_run.awk", examples + "/random_vibration.in"});
        EXPECT_EQ(made.status, 0) << made.err;
        folder.write(r.name, made.out);
        names.push_back(r.name);
    }
    return names;
}

// The round trip: NAME.test-profile.txt, as written for people and read back by
// psdbands-check, covers the level of every band of the envelope, and no file of
// a maximum envelope lies above it in any band: its rounding never uncovers.
TEST(EnvelopeProfileProgram, TestProfileCoversEveryFile) {
    const struct Case {
        const char* name;
        int envelope;  // index into ENVELOPES, or -1: the docs picture's runs
        const char* statistic;
        double margin_db;
        std::vector<int> breakpoints;
    } cases[] = {
        // clang-format off
        {"the docs picture's runs",        -1, "maximum", 0.0, {2, 6, 12, 20}},
        {"the same, P95/50 + 3 dB",        -1, "p95_50",  3.0, {12}},
        {"gentle",                          0, "maximum", 0.0, {2, 5, 12, 20}},
        {"steep, bands short of files",     1, "maximum", 0.0, {3, 12}},
        {"bands without data inside",       2, "maximum", 6.0, {4, 12, 20}},
        {"a few bands",                     3, "mean",    0.0, {2, 6}},
        {"over a hundred decibels",         4, "maximum", 0.0, {12, 20}},
        // clang-format on
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        const std::vector<std::string> files =
            c.envelope < 0 ? write_scaled_runs(folder) : write_random_files(folder, ENVELOPES[c.envelope]);
        write_probe(folder);
        for (const int k : c.breakpoints) {
            const std::string name = std::string(c.name) + ", " + std::to_string(k) + " breakpoints";
            std::vector<std::string> args = {"-o",
                                             "env",
                                             "--statistic",
                                             c.statistic,
                                             "--margin",
                                             exact(c.margin_db),
                                             "--breakpoints",
                                             std::to_string(k)};
            args.insert(args.end(), files.begin(), files.end());
            const test::ProgramResult made = run(folder, envelope_program, args);
            ASSERT_EQ(made.status, 0) << name << ": " << made.err;
            EXPECT_NE(made.out.find(", env.test-profile.txt; "), std::string::npos) << name << ": " << made.out;
            EXPECT_NE(made.out.find("; test profile of " + std::to_string(k) + " breakpoints: "), std::string::npos)
                << name << ": " << made.out;
            EXPECT_EQ(breakpoint_fields(folder.read("env.test-profile.txt")).size(), static_cast<std::size_t>(k))
                << name;

            const std::map<int, double> levels = envelope_levels(folder, c.statistic, c.margin_db);
            const auto probe = checked(folder, "env.test-profile.txt", {"probe.txt"})[0];
            for (const auto& row : probe) {
                const auto level = levels.find(std::stoi(row.at("band")));
                if (level == levels.end()) continue;
                ASSERT_FALSE(row.at("reference").empty()) << name << " band " << row.at("band");
                // With a margin the test's own 10^(margin/10) may differ from the
                // program's in the last bits.
                EXPECT_GE(number(row.at("reference")), level->second * (c.margin_db == 0.0 ? 1.0 : 1.0 - 1e-14))
                    << name << " band " << row.at("band");
            }
            if (std::string(c.statistic) == "maximum")
                expect_no_band_above(folder, "env.test-profile.txt", files, name);
        }
    }
}

// When no sound profile or test profile can be made the run says why, writes
// nothing and leaves the earlier outputs as they were, with status 1; a level no
// profile meets beside levels it does is said, and the profiles are written.
TEST(EnvelopeProfileProgram, WhatNoProfileMeetsIsSaid) {
    const struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> options;
        int status;
        std::string err;  // the last line of standard error
    } cases[] = {
        {"every band mean zero",
         {"zero.txt"},
         {},
         1,
         "psdbands-envelope: no band has a level above 0 and finite (the largest band mean): no profile can be "
         "made; nothing is written"},
        {"every band mean negative",
         {"negative.txt"},
         {"--breakpoints", "2"},
         1,
         "psdbands-envelope: no band has a level above 0 and finite (the largest band mean): no profile can be "
         "made; nothing is written"},
        {"no data in any band",
         {"below.txt"},
         {},
         1,
         "psdbands-envelope: no file has data in any band: no profile can be made; nothing is written"},
        {"one band, three breakpoints",
         {"one.txt"},
         {"--breakpoints", "3"},
         1,
         "psdbands-envelope: no test profile of 3 breakpoints: 3 breakpoints need as many band edges from the "
         "lowest band with data to the highest; there are 2; nothing is written"},
        // 1e308 twice in band 29: the sum, and so the band mean, is infinite.
        {"an infinite band, a test profile",
         {"infinite.txt", "one.txt"},
         {"--breakpoints", "2"},
         1,
         "psdbands-envelope: no test profile of 2 breakpoints: band 29's level is infinite; no profile covers it; "
         "nothing is written"},
        {"an infinite band, the profile",
         {"infinite.txt", "one.txt"},
         {},
         0,
         "psdbands-envelope: band 29: a level of 0 or below, or not finite, which no profile meets; the profile "
         "leaves it out"},
        {"zero inside",
         {"zero_inside.txt"},
         {"--breakpoints", "2"},
         0,
         "psdbands-envelope: band 32: a level of 0 or below, or not finite, which no profile meets; the profile "
         "bridges it"},
        {"one band: two breakpoints", {"one.txt"}, {"--breakpoints", "2"}, 0, ""},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        folder.write("zero.txt", "100 0\n200 0\n");
        folder.write("negative.txt", "100 -1\n200 -0.5\n");
        folder.write("below.txt", "1 1\n2 1\n");
        folder.write("one.txt", "100 0.5\n");
        folder.write("infinite.txt", "100 1e308\n101 1e308\n200 1\n");
        folder.write("zero_inside.txt", "100 1\n125 2\n141 0\n158 1\n");
        // An earlier run's outputs, which a refused run leaves as they were.
        ASSERT_EQ(run(folder, envelope_program, {"-o", "env", "--breakpoints", "2", "one.txt"}).status, 0) << c.name;
        const std::vector<std::string> outputs = {"env.csv", "env.svg", "env.profile.txt", "env.test-profile.txt"};
        std::vector<std::string> earlier;
        for (const std::string& output : outputs) earlier.push_back(folder.read(output));

        std::vector<std::string> args = {"-o", "env"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), c.files.begin(), c.files.end());
        const test::ProgramResult made = run(folder, envelope_program, args);
        EXPECT_EQ(made.status, c.status) << c.name << ": " << made.err;
        EXPECT_EQ(last_line(made.err), c.err) << c.name;
        if (c.status != 0) {
            EXPECT_EQ(made.out, "") << c.name;
            for (std::size_t k = 0; k < outputs.size(); ++k)
                EXPECT_EQ(folder.read(outputs[k]), earlier[k]) << c.name << ": " << outputs[k];
            continue;
        }
        // What is written, psdbands-check takes.
        for (const char* profile : {"env.profile.txt", "env.test-profile.txt"}) {
            if (c.options.empty() && std::string(profile) == "env.test-profile.txt") continue;
            const test::ProgramResult check = run(folder, check_program, {"--force", "--profile", profile, "one.txt"});
            EXPECT_NE(check.status, 64) << c.name << ", " << profile << ": " << check.err;
        }
    }
}

TEST(EnvelopeProfileProgram, Options) {
    const struct Case {
        std::vector<std::string> args;
        int status;
        const char* err;  // the start of standard error
    } cases[] = {
        // clang-format off
        {{"--statistic", "p95"},        64, "psdbands-envelope: --statistic p95 is none of maximum, p95_50, mean; usage: "},
        {{"--statistic", ""},           64, "psdbands-envelope: --statistic '' is none of maximum, p95_50, mean; usage: "},
        {{"--margin", "3dB"},           64, "psdbands-envelope: Could not convert: --margin = 3dB; usage: "},
        {{"--margin", "101"},           64, "psdbands-envelope: --margin +101 dB lies beyond 100 dB either way; usage: "},
        {{"--margin", "-100.5"},        64, "psdbands-envelope: --margin -100.5 dB lies beyond 100 dB either way; usage: "},
        {{"--breakpoints", "1"},        64, "psdbands-envelope: --breakpoints 1 is not a whole number from 2 to 20; usage: "},
        {{"--breakpoints", "21"},       64, "psdbands-envelope: --breakpoints 21 is not a whole number from 2 to 20; usage: "},
        {{"--breakpoints", "2.5"},      64, "psdbands-envelope: --breakpoints 2.5 is not a whole number from 2 to 20; usage: "},
        {{"--breakpoints", "x"},        64, "psdbands-envelope: Could not convert: --breakpoints = x; usage: "},
        {{"--breakpoints", "0x10"},     64, "psdbands-envelope: Could not convert: --breakpoints = 0x10; usage: "},
        // clang-format on
        {{"--margin", "-100", "--statistic", "mean", "--breakpoints", "20"}, 0, ""},
        {{"--margin", "+2.5", "--statistic", "p95_50", "--breakpoints", "2"}, 0, ""},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        write_random_files(folder, ENVELOPES[0]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"run0.txt", "run1.txt", "run2.txt"});
        const test::ProgramResult made = run(folder, envelope_program, args);
        const std::string shown = c.args[0] + " " + c.args[1];
        EXPECT_EQ(made.status, c.status) << shown << ": " << made.err;
        EXPECT_EQ(made.err.rfind(c.err, 0), 0u) << shown << ": " << made.err;
        EXPECT_EQ(folder.exists("envelope.test-profile.txt"), c.status == 0) << shown;
        EXPECT_EQ(folder.exists("envelope.csv"), c.status == 0) << shown;
    }
}

}  // namespace
}  // namespace psdbands
