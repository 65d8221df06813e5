// psdbands-plot, psdbands-check and psdbands-envelope run as a user runs them on
// measured files of every layout, in fresh folders: one spectrum written as bare
// pairs, delimited text and universal files gives the same outputs byte for byte;
// the records of a universal file each give their own outputs, named after their
// number and titled with their name; errors name their line and column or their
// record and value; hints and the file's unit reach the programs' lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "check_spectra.h"
#include "measured/measured_file.h"
#include "measured/output_path.h"
#include "test_support.h"
#include "uff_fixture.h"

namespace psdbands {
namespace {

// Paths to the three built programs, supplied as macros when the tests are built.
const char* const plot_program = PSDBANDS_PLOT_EXE;
const char* const check_program = PSDBANDS_CHECK_EXE;
const char* const envelope_program = PSDBANDS_ENVELOPE_EXE;

// 400 points from 20 Hz every 2.5 Hz, PSD values k/1024: exact in binary, in
// single precision and in the ASCII formats of double precision, so that every
// layout carries the very same doubles.
constexpr int POINTS = 400;
// Frequencies run from 20 Hz at k = 0 to 1017.5 Hz at k = 399.
double frequency_of(int k) { return 20.0 + 2.5 * k; }
// The numerator cycles through 1 to 7: k = 0 gives 1/1024, k = 1 gives 6/1024 and k = 2 gives
// 5/1024. Every value is a small integer over a power of two, so it stays exact.
double psd_of(int k) { return (1 + (k * 5) % 7) / 1024.0; }

std::string formatted(const char* format, double a, double b) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The spectrum as lines of format, frequency then PSD, with decimal commas when asked.
std::string lines_of(const char* format, bool decimal_comma = false) {
    // With decimal_comma, every point in the whole text becomes a comma; each line holds only the
    // two numbers and the format's separators.
    std::string text;
    for (int k = 0; k < POINTS; ++k) text += formatted(format, frequency_of(k), psd_of(k));
    if (decimal_comma)
        for (char& c : text) c = c == '.' ? ',' : c;
    return text;
}

std::string tab_columns() {
    // A constant middle column of 7 lies between frequency and PSD, so the default columns would
    // read the wrong values; the programs must pick f and psd by name.
    std::string text = "f\tother\tpsd\n";
    for (int k = 0; k < POINTS; ++k) text += formatted("%.10g\t7\t%.10g\n", frequency_of(k), psd_of(k));
    return text;
}

// The spectrum as a record of a universal file.
test::UffRecord spectrum_record(int ordinate_type, bool even) {
    // Even records carry only the first frequency and the step of 2.5 Hz; uneven ones list every
    // frequency in abscissa. The id line is left at its default, which the outputs show as 'Ch 1
    // PSD'.
    test::UffRecord record;
    record.ordinate_type = ordinate_type;
    record.even = even;
    record.minimum = frequency_of(0);
    record.increment = 2.5;
    for (int k = 0; k < POINTS; ++k) {
        record.real.push_back(psd_of(k));
        if (!even) record.abscissa.push_back(frequency_of(k));
    }
    return record;
}

test::UffRecord time_history() {
    // Three values of function type 1, which the programs skip or refuse as a time response rather
    // than a spectral density.
    test::UffRecord record;
    record.id_line = "Ch 1 time";
    record.function_type = 1;
    record.real = {0.1, -0.2, 0.3};
    record.numerator_units = "g";
    return record;
}

test::UffRecord other_psd(const char* id_line, double level) {
    // An even record whose values are scaled by level, so its outputs differ from the plain
    // spectrum's.
    test::UffRecord record = spectrum_record(4, true);
    record.id_line = id_line;
    for (double& value : record.real) value *= level;
    return record;
}

// Every output a run of the three programs writes from the spectrum named name,
// whose outputs beside it start with stem, the name made "NAME" in them.
struct Outputs {
    // Files are kept in the order the loop below reads them, and statuses in the order plot,
    // check, envelope.
    std::vector<std::string> files;  // plot SVG, check CSV and SVG, envelope CSV, SVG, profile
    std::vector<int> statuses;
};

std::string with_name_made_plain(std::string text, const std::string& name) {
    // The search resumes where "NAME" was just written. This lets outputs of files named "run.txt"
    // and "run.uff#1 (...)" compare equal wherever the name appears.
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
        text.replace(at, name.size(), "NAME");
    return text;
}

// Runs plot, check and envelope in turn in folder, each with --units g --title Run before args and
// with standard input at its end. It then reads their six outputs with the spectrum's name made
// plain.
Outputs outputs_of(const test::TempFolder& folder, const std::vector<std::string>& args, const std::string& stem,
                   const std::string& name) {
    const std::vector<std::string> shared = {"--units", "g", "--title", "Run"};
    const auto with = [&](std::vector<std::string> front) {
        front.insert(front.end(), shared.begin(), shared.end());
        front.insert(front.end(), args.begin(), args.end());
        return front;
    };
    // The profile must exist before check runs, since check is given --profile p.txt.
    folder.write("p.txt", test::PUBLISHED_PROFILE);
    Outputs outputs;
    outputs.statuses.push_back(test::run_in(folder, plot_program, test::Stdin::at_end, with({})).status);
    outputs.statuses.push_back(
        test::run_in(folder, check_program, test::Stdin::at_end, with({"--profile", "p.txt"})).status);
    outputs.statuses.push_back(test::run_in(folder, envelope_program, test::Stdin::at_end, with({"-o", "env"})).status);
    for (const std::string& file : {stem + ".svg", stem + ".check.csv", stem + ".check.svg", std::string("env.csv"),
                                    std::string("env.svg"), std::string("env.profile.txt")}) {
        EXPECT_TRUE(folder.exists(file)) << file;
        outputs.files.push_back(with_name_made_plain(folder.read(file), name));
    }
    return outputs;
}

// The first layout, bare pairs, gives the reference outputs and statuses. Every other layout must
// match them byte for byte. Universal records put their number into the stem, such as "run.1". In
// two_records the second record is the plain spectrum, so naming "run.uff#2" gives the same
// outputs under the stem "run.2".
TEST(MeasuredPrograms, OneSpectrumInEveryLayoutGivesTheSameOutputs) {
    const std::string two_records =
        test::uff_ascii(other_psd("Ch 0 PSD", 2.0)) + test::uff_binary(spectrum_record(4, true));
    const struct Layout {
        const char* name;
        const char* file;
        std::string bytes;
        std::vector<std::string> args;  // the file named last
        const char* stem;               // of the outputs beside it
        const char* spectrum;           // as outputs name it
    } layouts[] = {
        {"bare pairs", "run.txt", lines_of("%.17g %.17g\n"), {"run.txt"}, "run", "run.txt"},
        {"CSV with a header and a footer",
         "run.csv",
         "Frequency (Hz),PSD (g^2/Hz)\n" + lines_of("%.10g,%.10g\n") + "END\n",
         {"run.csv"},
         "run",
         "run.csv"},
        {"semicolons and decimal commas, CR LF",
         "run.csv",
         "Hz;g^2/Hz\r\n" + lines_of("%.10g;%.10g\r\n", true),
         {"run.csv"},
         "run",
         "run.csv"},
        {"tabs, columns by name", "run.tsv", tab_columns(), {"--columns", "f,psd", "run.tsv"}, "run", "run.tsv"},
        {"universal ASCII, even",
         "run.uff",
         test::uff_ascii(spectrum_record(4, true)),
         {"run.uff"},
         "run.1",
         "run.uff#1 ('Ch 1 PSD')"},
        {"universal ASCII, uneven, complex, CR LF",
         "run.uff",
         test::uff_ascii(spectrum_record(6, false), "\r\n"),
         {"run.uff"},
         "run.1",
         "run.uff#1 ('Ch 1 PSD')"},
        {"universal binary, single, even, big endian",
         "run.uff",
         test::uff_binary(spectrum_record(2, true), true),
         {"run.uff"},
         "run.1",
         "run.uff#1 ('Ch 1 PSD')"},
        {"universal binary, double, uneven",
         "run.uff",
         test::uff_binary(spectrum_record(4, false)),
         {"run.uff"},
         "run.1",
         "run.uff#1 ('Ch 1 PSD')"},
        {"universal binary, complex single, uneven",
         "run.uff",
         test::uff_binary(spectrum_record(5, false)),
         {"run.uff"},
         "run.1",
         "run.uff#1 ('Ch 1 PSD')"},
        {"universal, after a time history",
         "run.uff",
         test::uff_ascii(time_history()) + test::uff_binary(spectrum_record(4, true)),
         {"run.uff"},
         "run.2",
         "run.uff#2 ('Ch 1 PSD')"},
        {"universal, one record of two named",
         "run.uff",
         two_records,
         {"run.uff#2"},
         "run.2",
         "run.uff#2 ('Ch 1 PSD')"},
    };
    Outputs first;
    for (const Layout& layout : layouts) {
        test::TempFolder folder;
        folder.write(layout.file, layout.bytes);
        const Outputs outputs = outputs_of(folder, layout.args, layout.stem, layout.spectrum);
        // Only the first layout reaches this branch: first has no files until it is filled here.
        if (first.files.empty()) {
            first = outputs;
            // Plot and envelope succeed, while check gives status 4 for this spectrum against the
            // published profile.
            EXPECT_EQ(first.statuses, (std::vector<int>{0, 4, 0})) << "beyond abort: the profile spans more";
            continue;
        }
        EXPECT_EQ(outputs.statuses, first.statuses) << layout.name;
        for (std::size_t k = 0; k < first.files.size(); ++k)
            EXPECT_TRUE(outputs.files[k] == first.files[k]) << layout.name << ": output " << k << " differs";
    }
}

// A universal file with a time history, two spectra and a record that is refused.
std::string flight_file() {
    // Record 1 is the time history, 2 and 3 are PSDs at levels 1 and 4, and 4 is complex. Record
    // 4's one nonzero imaginary part sits at index 9, which is point 10 at 20 + 2.5 × 9 = 42.5 Hz,
    // as REFUSED states.
    test::UffRecord complex = spectrum_record(6, true);
    complex.id_line = "Ch 4 PSD";
    complex.imaginary.assign(POINTS, 0.0);
    complex.imaginary[9] = 1e-3;
    return test::uff_ascii(time_history()) + test::uff_ascii(other_psd("Ch 2 PSD", 1.0)) +
           test::uff_binary(other_psd("Ch 3 PSD", 4.0)) + test::uff_ascii(complex);
}

// The notes every run over the whole flight file must give, on standard error, in this order.
const std::string SKIPPED =
    "flight.uff: skipped 1 record of other functions (#1 time response), which hold no spectral density";
const std::string REFUSED =
    "flight.uff#4 ('Ch 4 PSD'): point 10 (42.5 Hz) has an imaginary part of 0.001; a spectral density is real, so "
    "the record is not read";

// A refused record makes the status 1 even where other records were written. Naming one record
// writes only its outputs. The envelope counts records 2 and 3 and run.txt as its 3 files.
TEST(MeasuredPrograms, EachRecordOfAUniversalFileHasItsOwnOutputs) {
    const struct Case {
        const char* name;
        const char* program;
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string err;
        std::vector<const char*> written;
        std::vector<const char*> not_written;
    } cases[] = {
        {"every record drawn",
         plot_program,
         {"flight.uff"},
         1,
         "Wrote flight.2.svg\nWrote flight.3.svg\n",
         "psdbands-plot: " + SKIPPED + "\npsdbands-plot: " + REFUSED + "\n",
         {"flight.2.svg", "flight.3.svg"},
         {"flight.svg", "flight.1.svg", "flight.4.svg"}},
        {"one record named",
         plot_program,
         {"flight.uff#3"},
         0,
         "Wrote flight.3.svg\n",
         "",
         {"flight.3.svg"},
         {"flight.2.svg"}},
        {"a record beyond the file",
         plot_program,
         {"flight.uff#9"},
         1,
         "",
         "psdbands-plot: flight.uff holds 4 function records; there is no record 9\n",
         {},
         {"flight.9.svg"}},
        {"a record of no spectrum named",
         plot_program,
         {"flight.uff#1"},
         1,
         "",
         "psdbands-plot: flight.uff#1 ('Ch 1 time'): function type 1 (time response), not a spectral density; it "
         "is not read\n",
         {},
         {"flight.1.svg"}},
        // The refused record's 1 wins over the bands' 4.
        {"every record checked",
         check_program,
         {"--profile", "p.txt", "flight.uff"},
         1,
         "flight.uff#2 ('Ch 2 PSD'): ",
         "psdbands-check: " + SKIPPED + "\npsdbands-check: " + REFUSED + "\n",
         {"flight.2.check.csv", "flight.2.check.svg", "flight.3.check.csv", "flight.3.check.svg"},
         {"flight.check.csv", "flight.4.check.csv"}},
        {"records in an envelope",
         envelope_program,
         {"flight.uff", "run.txt"},
         1,
         "envelope of 3 files over ",
         "psdbands-envelope: " + SKIPPED + "\npsdbands-envelope: " + REFUSED +
             "; flight.uff#4 ('Ch 4 PSD') is left out of the envelope\n",
         {"envelope.csv", "envelope.svg", "envelope.profile.txt"},
         {}},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, holding every input any case names.
        test::TempFolder folder;
        folder.write("flight.uff", flight_file());
        folder.write("run.txt", lines_of("%.17g %.17g\n"));
        folder.write("p.txt", test::PUBLISHED_PROFILE);
        folder.write("flat.txt", "20 0.01\n2000 0.01\n");
        const test::ProgramResult run = test::run_in(folder, c.program, test::Stdin::at_end, c.args);
        EXPECT_EQ(run.status, c.status) << c.name;
        // compare(0, size, out) == 0 checks only that standard output begins with c.out; an empty
        // c.out accepts any output.
        EXPECT_EQ(run.out.compare(0, c.out.size(), c.out), 0) << c.name << ": " << run.out;
        EXPECT_EQ(run.err, c.err) << c.name;
        for (const char* file : c.written) EXPECT_TRUE(folder.exists(file)) << c.name << ": " << file;
        for (const char* file : c.not_written) EXPECT_FALSE(folder.exists(file)) << c.name << ": " << file;
    }
}

// A record's picture is titled with its name and label, takes its file's unit, and
// is named in the check's summary line and the envelope's table and profile.
TEST(MeasuredPrograms, ARecordIsNamedWithItsLabelAndUnit) {
    // Case 3 is a binary record whose label gives the unit g, so the picture must not fall back to
    // EU.
    test::TempFolder folder;
    folder.write("flight.uff", flight_file());
    folder.write("p.txt", test::PUBLISHED_PROFILE);
    ASSERT_EQ(test::run_in(folder, plot_program, test::Stdin::at_end, {"flight.uff#3"}).status, 0);
    const std::string svg = folder.read("flight.3.svg");
    EXPECT_NE(svg.find("<title>PSD of flight.uff#3 ('Ch 3 PSD'): "), std::string::npos) << svg.substr(0, 400);
    EXPECT_NE(svg.find("g\u00b2/Hz"), std::string::npos) << "the label g^2/Hz gives the unit g";
    EXPECT_EQ(svg.find("EU"), std::string::npos);

    // An explicit --units overrides the unit the record names.
    ASSERT_EQ(test::run_in(folder, plot_program, test::Stdin::at_end, {"--units", "m/s\u00b2", "flight.uff#3"}).status,
              0);
    EXPECT_NE(folder.read("flight.3.svg").find(" m/s\u00b2 rms"), std::string::npos) << "--units wins";
    EXPECT_EQ(folder.read("flight.3.svg").find(" g rms"), std::string::npos);

    const test::ProgramResult check =
        test::run_in(folder, check_program, test::Stdin::at_end, {"--profile", "p.txt", "flight.uff#2"});
    // rfind at position 0 tests that the summary line begins with the record's name.
    EXPECT_EQ(check.out.rfind("flight.uff#2 ('Ch 2 PSD'): ", 0), 0u) << check.out;
    EXPECT_NE(check.out.find(" g rms"), std::string::npos) << check.out;

    ASSERT_EQ(test::run_in(folder, envelope_program, test::Stdin::at_end, {"flight.uff#2", "flight.uff#3"}).status, 0);
    EXPECT_NE(folder.read("envelope.csv").find(",flight.uff#3 ('Ch 3 PSD'),"), std::string::npos);
    const std::string profile = folder.read("envelope.profile.txt");
    EXPECT_NE(profile.find("flight.uff#2 ('Ch 2 PSD')"), std::string::npos) << profile;
    EXPECT_NE(profile.find("g^2/Hz"), std::string::npos) << profile;
}

// The unit a file names, as the programs take it where --units is not given.
TEST(MeasuredPrograms, TheUnitAFileNames) {
    // file_units takes the amplitude from the written PSD unit, or gives "" where there is no unit
    // per hertz. spectrum_units prefers its first argument, then the file's unit, then "EU".
    const struct Case {
        const char* written;  // as the file names it
        const char* units;    // the amplitude taken; "": none, EU stands
    } cases[] = {
        // clang-format off
        {"g^2/Hz",        "g"},
        {"g**2/Hz",       "g"},
        {"g\u00b2/Hz",    "g"},
        {"EU2/Hz",        "EU"},
        {"(m/s^2)^2/Hz",  "m/s^2"},
        {"g/Hz",          "g"},   // "g" over "Hz" in a universal file
        {"G^2 / HZ",      "G"},
        {"dB",            ""},    // no unit per hertz: none taken
        {"/Hz",           ""},
        {"",              ""},
        // clang-format on
    };
    for (const Case& c : cases) {
        MeasuredFile file;
        file.unit.written = c.written;
        EXPECT_EQ(file_units(file), c.units) << c.written;
        // *c.units != '\0' tests for an empty amplitude, where "EU" is expected.
        EXPECT_EQ(spectrum_units("", file), *c.units != '\0' ? c.units : "EU") << c.written;
        EXPECT_EQ(spectrum_units("N", file), "N") << c.written;
    }
}

TEST(MeasuredPrograms, OutputsOfARecordCarryItsNumber) {
    const struct Case {
        const char* input;
        std::int32_t record;
        const char* extension;
        const char* output;
    } cases[] = {
        // clang-format off
        {"flight.uff",       3,  ".svg",       "flight.3.svg"},
        {"flight.uff",       0,  ".svg",       "flight.svg"},  // a file of one spectrum
        {"flight",           12, ".check.csv", "flight.12.check.csv"},
        {"d.1/flight.uff",   2,  ".check.svg", "d.1/flight.2.check.svg"},
        {"data/",            2,  ".svg",       ""},
        // clang-format on
    };
    // Record 0 gives no number in the name. The record number goes before the extension of the
    // file name, not of the folder: "d.1/" keeps its point. A name without an extension simply
    // gains the number, and a path ending in a folder gives "".
    for (const Case& c : cases) EXPECT_EQ(path_beside(c.input, c.record, c.extension), c.output) << c.input;
}

// What the programs say, and their status, where a file cannot be read whole:
// the place (line and column, or record and value), what is wrong, what to do.
TEST(MeasuredPrograms, ErrorsNameTheirPlace) {
    // Dropping 2000 bytes, 250 doubles' worth, ends the values early, with the file ending there
    // too.
    std::string cut = test::uff_binary(spectrum_record(4, true));
    cut.resize(cut.size() - 8 * 250);  // the values end early, and so does the file
    // Records whose opening line declares more bytes than they hold, or more lines
    // than the file, before two good ones; and a NaN frequency in binary.
    test::UffRecord too_many_bytes = spectrum_record(4, true);
    too_many_bytes.data_bytes = 100000;
    const std::string good_records =
        test::uff_ascii(spectrum_record(4, true)) + test::uff_binary(spectrum_record(2, false));
    std::string too_many_lines = test::uff_binary(spectrum_record(4, true));
    // Swaps the first 12-character field reading 11 for 2^53, so the opening line declares far
    // more lines than the dataset holds.
    too_many_lines.replace(too_many_lines.find("          11"), 12, " 9007199254740992");  // 2^53
    test::UffRecord not_a_number = spectrum_record(4, false);
    // The second frequency becomes NaN, which the message names as point 2.
    not_a_number.abscissa[1] = std::nan("");
    const std::string tab_indented = "\t100 0.01\n\t101 0.01\nx\n\t103 0.01\n\t104 0.01\n";
    const struct Case {
        const char* name;
        const char* program;
        std::vector<std::string> args;
        const char* file;
        std::string bytes;
        int status;
        std::string err;
    } cases[] = {
        {"a value that is no number",
         plot_program,
         {"run.csv"},
         "run.csv",
         "f,p\n100,0.5\n105,n/a\n200,0.25\n",
         2,
         "psdbands-plot: run.csv: skipped 1 header line before the data on line 2: 'f,p'\n"
         "psdbands-plot: run.csv:3:5: 'n/a' in column 2 is not a number; reading stopped there (lines after it "
         "hold data: mend or remove this line)\n"},
        {"a column not named",
         check_program,
         {"--profile", "p.txt", "--columns", "f,PSD", "run.csv"},
         "run.csv",
         "f,p\n100,0.5\n",
         1,
         "psdbands-check: run.csv: no column is named 'PSD'; line 1 names 'f' and 'p'\n"},
        {"a column beyond the data, in an envelope",
         envelope_program,
         {"--columns", "1,3", "run.csv", "ok.csv"},
         "run.csv",
         "f,p\n100,0.5\n",
         1,
         "psdbands-envelope: run.csv: column 3 is chosen, but the data on line 2 have 2 columns; run.csv is left "
         "out of the envelope\n"},
        {"binary values cut short",
         envelope_program,
         {"run.uff", "ok.txt"},
         "run.uff",
         cut,
         2,
         "psdbands-envelope: run.uff#1 ('Ch 1 PSD'): its values end after 151 of 400; reading "
         "stopped there (the file may have been cut short: export it again); run.uff#1 ('Ch 1 PSD') is left out "
         "of the envelope\n"},
        {"a footer no longer drops the file",
         envelope_program,
         {"run.txt", "ok.txt"},
         "run.txt",
         "100 0.5\n200 0.25\nEND\n",
         0,
         ""},
        // Indented data is data, whatever blank indents it; so is a line cut at 64 KiB.
        {"tab-indented data after a stop",
         envelope_program,
         {"run.txt", "ok.txt"},
         "run.txt",
         tab_indented,
         2,
         "psdbands-envelope: run.txt:3:1: 'x' cannot begin a number; reading stopped there; run.txt is left out of "
         "the envelope\n"},
        {"tab-indented data after a stop, checked",
         check_program,
         {"--profile", "flat.txt", "run.txt"},
         "run.txt",
         tab_indented,
         2,
         "psdbands-check: run.txt:3:1: 'x' cannot begin a number; reading stopped there\n"},
        {"a data line longer than a read",
         plot_program,
         {"run.csv"},
         "run.csv",
         "100,0.5\n105,0.7\n106," + std::string(70000, '1') + "\n",
         2,
         "psdbands-plot: run.csv:3:1: a line longer than 65535 bytes; reading stopped there (the line opens with a "
         "number, so it is data gone wrong, not a footer: mend or remove it)\n"},
        {"thousands separators",
         plot_program,
         {"run.csv"},
         "run.csv",
         "f;p\n999,5;0,04\n1 000,0;0,04\n",
         0,
         "psdbands-plot: run.csv: skipped 1 header line before the data on line 2: 'f;p'\n"
         "psdbands-plot: run.csv:3:1: '1 000,0' has a space between groups of three digits; numbers so written are "
         "read without their thousands separators\n"},
        {"a 58b byte count past the next dataset",
         envelope_program,
         {"run.uff", "ok.txt"},
         "run.uff",
         test::uff_binary(too_many_bytes) + good_records,
         1,
         "psdbands-envelope: run.uff:2:1: record 1 ('Ch 1 PSD'): its opening line declares 100000 bytes of binary "
         "data, which run into the dataset that opens on line 16; the record is not read (mend its byte count or "
         "export it again); run.uff#1 ('Ch 1 PSD') is left out of the envelope\n"},
        {"a 58b line count of 2^53",
         plot_program,
         {"run.uff"},
         "run.uff",
         too_many_lines + good_records,
         1,
         "psdbands-plot: run.uff:2:1: record 1 ('Ch 1 PSD'): the dataset ends before the 9007199254740992 lines its "
         "opening line declares before the binary data; the record is not read\n"},
        {"a NaN frequency in a binary record",
         check_program,
         {"--profile", "p.txt", "run.uff"},
         "run.uff",
         test::uff_binary(not_a_number),
         1,
         "psdbands-check: run.uff#1 ('Ch 1 PSD'): point 2 has a frequency of NaN; a spectrum's values are finite "
         "numbers, so the record is not read\n"},
        {"a universal file without spectra",
         plot_program,
         {"run.uff"},
         "run.uff",
         test::uff_ascii(time_history()),
         1,
         "psdbands-plot: run.uff holds no spectral density, only 1 record of other functions (#1 time "
         "response)\n"},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        folder.write(c.file, c.bytes);
        // ok.csv has three columns, so "--columns 1,3" fits it while run.csv, with two, is left
        // out.
        folder.write("ok.txt", "100 0.5\n200 0.25\n");
        folder.write("ok.csv", "100,7,0.5\n200,7,0.25\n");
        folder.write("p.txt", test::PUBLISHED_PROFILE);
        folder.write("flat.txt", "20 0.01\n2000 0.01\n");
        const test::ProgramResult run = test::run_in(folder, c.program, test::Stdin::at_end, c.args);
        EXPECT_EQ(run.status, c.status) << c.name;
        // Standard error is compared whole, so every message and its order matter.
        EXPECT_EQ(run.err, c.err) << c.name;
    }
}

// The hints, and the units a run over many files takes from them, said on
// standard error and never acted on.
TEST(MeasuredPrograms, HintsAndUnitsAreSaid) {
    // The dB levels run from -60 in steps of 0.5 to -40.5, and the kHz frequencies from 0.02 in
    // steps of 0.005 to 0.215. in_m names a unit other than the default record's, so the envelope
    // sees two different units.
    std::string decibels = "Hz,dB\n";
    std::string kilohertz;
    for (int k = 0; k < 40; ++k) {
        decibels += formatted("%g,%g\n", 20.0 + 5 * k, -60.0 + 0.5 * k);
        kilohertz += formatted("%g %g\n", 0.02 + 0.005 * k, 1e-3);
    }
    test::UffRecord in_m = spectrum_record(4, true);
    in_m.numerator_units = "(m/s^2)^2/Hz";
    const struct Case {
        const char* name;
        const char* program;
        std::vector<std::string> files;  // name, bytes, ...
        int status;
        std::vector<std::string> said;  // parts of standard error, in order
    } cases[] = {
        {"levels in dB",
         plot_program,
         {"run.csv", decibels},
         0,
         {"run.csv: every PSD value is zero or below (from -60 to -40.5): most likely levels in dB, not EU^2/Hz; a "
          "level L in dB is 10^(L/10) times its reference (1 EU^2/Hz for dB re 1 EU^2/Hz)"}},
        {"frequencies in kHz",
         plot_program,
         {"run.txt", kilohertz},
         0,
         {"run.txt: every frequency lies below 9.7153 Hz, where the first band begins, and its 40 points lie "
          "0.005 apart: most likely kHz, not Hz"}},
        {"files that name different units",
         envelope_program,
         {"a.uff", test::uff_ascii(spectrum_record(4, true)), "b.uff", test::uff_ascii(in_m)},
         0,
         {"a.uff#1 ('Ch 1 PSD') names its PSD in 'g^2/Hz' and b.uff#1 ('Ch 1 PSD') in '(m/s^2)^2/Hz'; no unit is "
          "taken from the files (name it with --units)"}},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        std::vector<std::string> args;
        // files alternates name and bytes, and every named file is passed to the program in that
        // order.
        for (std::size_t k = 0; k + 1 < c.files.size(); k += 2) {
            folder.write(c.files[k], c.files[k + 1]);
            args.push_back(c.files[k]);
        }
        const test::ProgramResult run = test::run_in(folder, c.program, test::Stdin::at_end, args);
        // Each case expects status 0: hints are said but change nothing in the run.
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
        std::size_t at = 0;
        for (const std::string& part : c.said) {
            // Each search starts at the previous match, so the parts must appear in the listed
            // order.
            at = run.err.find(part, at);
            EXPECT_NE(at, std::string::npos) << c.name << ": " << run.err;
        }
    }
}

}  // namespace
}  // namespace psdbands
