// Universal files: dataset 58 records in ASCII and binary, in each of the eight
// cases, several records and the datasets skipped, the record chosen, the numbers
// as Fortran writes them, and the refusals and stops with their words; and one
// spectrum in every format giving the same bands.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/band_report.h"
#include "core/band_table.h"
#include "core/band_totals.h"
#include "core/fortran_number.h"
#include "core/measured_reader.h"
#include "core/report_selection.h"
#include "measured_support.h"
#include "uff_fixture.h"

namespace psdbands {
namespace {

using test::Pair;
using test::read_every_way;
using test::UffRecord;

constexpr std::int32_t LIMIT = 20000;

MeasuredOptions options_for(std::int32_t record = 0, std::int32_t max_points = LIMIT) {
    MeasuredOptions options;
    options.max_points = max_points;
    options.record = record;
    return options;
}

// Ordinates exact in single precision and in six digits, and abscissas exact in six.
const std::vector<double> ORDINATES = {0.015625, 0.03125, 0.046875, 0.0625, 0.078125, 0.09375, 0.109375};
const std::vector<double> ABSCISSAS = {5, 5.5, 7.25, 10, 100.5, 1000.25, 1999.5};

UffRecord record_of(int ordinate_type, bool even) {
    UffRecord r;
    r.ordinate_type = ordinate_type;
    r.even = even;
    r.real = ORDINATES;
    if (!even) r.abscissa = ABSCISSAS;
    // A negative zero is zero.
    if (ordinate_type == 5 || ordinate_type == 6) r.imaginary = {0.0, -0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    return r;
}

std::vector<Pair> expected_points(const UffRecord& r) {
    std::vector<Pair> points;
    for (std::size_t k = 0; k < r.real.size(); ++k)
        points.emplace_back(r.even ? r.minimum + static_cast<double>(k) * r.increment : r.abscissa[k], r.real[k]);
    return points;
}

TEST(UniversalFile, ReadsEachOfTheEightCasesInAsciiAndBinary) {
    for (const int type : {2, 4, 5, 6}) {
        for (const bool even : {true, false}) {
            const UffRecord r = record_of(type, even);
            const struct Form {
                const char* name;
                std::string text;
            } forms[] = {
                {"ASCII", test::uff_ascii(r)},
                {"ASCII, CR LF", test::uff_ascii(r, "\r\n")},
                {"binary, little endian", test::uff_binary(r)},
                {"binary, big endian, CR LF", test::uff_binary(r, true, "\r\n")},
            };
            for (const Form& form : forms) {
                const std::string name =
                    std::string(form.name) + ", type " + std::to_string(type) + (even ? ", even" : ", uneven");
                const MeasuredRead read = read_every_way(form.text, options_for(), "run.uff");
                EXPECT_EQ(read.layout, MeasuredLayout::universal) << name;
                EXPECT_TRUE(read.notes.empty()) << name;
                ASSERT_EQ(read.spectra.size(), 1u) << name;
                const MeasuredSpectrum& s = read.spectra[0];
                EXPECT_EQ(s.refusal, "") << name;
                EXPECT_EQ(test::points_of(s), expected_points(r)) << name;
                EXPECT_EQ(s.values.stop.end, ReadEnd::end_of_input) << name;
                EXPECT_EQ(s.name, "run.uff#1") << name;
                EXPECT_EQ(s.record, 1) << name;
                EXPECT_EQ(s.label, "Ch 1 PSD") << name;
                EXPECT_EQ(s.function_type, 9) << name;
                EXPECT_EQ(s.unit.written, "g^2/Hz") << name;
                EXPECT_EQ(s.unit.quantity, 12) << name;
            }
        }
    }
}

// Three datasets that are no function, two function records that hold no spectral
// density, and two spectra, one named by its channel.
std::string several_records() {
    UffRecord first = record_of(4, true);
    first.id_line = "Ch 1";
    UffRecord time = record_of(2, true);
    time.id_line = "Time";
    time.function_type = 1;
    UffRecord second = record_of(2, false);
    second.id_line = "NONE";
    UffRecord coherence = record_of(4, true);
    coherence.function_type = 6;
    coherence.id_line = "Coherence";
    return test::uff_dataset(151, {"model", "description", "program", "date", "date", "program", "date"}) +
           test::uff_dataset(164, {"         1  SI", "  1.0  1.0  1.0", "  273.15"}) + test::uff_ascii(first) +
           test::uff_binary(time) + test::uff_ascii(second) +
           test::uff_dataset(2411, {"         1         1         1        11", "   0.0   0.0   0.0"}) +
           test::uff_binary(coherence, true);
}

TEST(UniversalFile, ReadsEverySpectralRecordAndSaysWhatItSkips) {
    const MeasuredRead read = read_every_way(several_records(), options_for(), "run.uff");
    ASSERT_EQ(read.spectra.size(), 2u);
    EXPECT_EQ(read.spectra[0].name, "run.uff#1");
    EXPECT_EQ(read.spectra[0].label, "Ch 1");
    EXPECT_EQ(read.spectra[1].name, "run.uff#3");
    EXPECT_EQ(read.spectra[1].record, 3);
    EXPECT_EQ(read.spectra[1].label, "node 1 +Z");
    EXPECT_EQ(test::points_of(read.spectra[1]), expected_points(record_of(2, false)));
    EXPECT_EQ(read.notes, std::vector<std::string>{
                              "run.uff: skipped 2 records of other functions (#2 time response and #4 coherence) and "
                              "3 other datasets (151, 164 and 2411), which hold no spectral density"});
}

TEST(UniversalFile, SaysAColumnChoiceIsNotUsed) {
    MeasuredOptions options = options_for();
    options.columns = {{2, {}}, {3, {}}};
    const MeasuredRead read = read_every_way(test::uff_ascii(record_of(4, true)), options, "run.uff");
    EXPECT_EQ(read.notes, std::vector<std::string>{"run.uff: columns are chosen, but it is a universal file, whose "
                                                   "records are read whole; the choice is not used"});
    EXPECT_EQ(read.spectra[0].values.frequency.size(), 7u);
}

TEST(UniversalFile, ReadsTheRecordAskedFor) {
    const struct Case {
        std::int32_t record;
        std::string name;
        std::string refusal;
    } cases[] = {
        {3, "run.uff#3", ""},
        {2, "run.uff#2", "run.uff#2 ('Time'): function type 1 (time response), not a spectral density; it is not read"},
        {7, "run.uff#7", "run.uff holds 4 function records; there is no record 7"},
    };
    for (const Case& c : cases) {
        const MeasuredRead read = read_every_way(several_records(), options_for(c.record), "run.uff");
        ASSERT_EQ(read.spectra.size(), 1u) << c.record;
        EXPECT_EQ(read.spectra[0].name, c.name);
        EXPECT_EQ(read.spectra[0].refusal, c.refusal);
        EXPECT_EQ(read.spectra[0].values.frequency.size(), c.refusal.empty() ? 7u : 0u) << c.record;
        EXPECT_TRUE(read.notes.empty()) << c.record;
    }
}

TEST(UniversalFile, ReadsTheFunctionTypesThatAreSpectralDensities) {
    const struct Case {
        const char* name;
        int function_type;
        const char* numerator;
        const char* denominator;
        bool read;
        const char* unit;
    } cases[] = {
        {"power spectral density", 9, "g^2/Hz", "NONE", true, "g^2/Hz"},
        {"energy spectral density", 10, "g^2 s/Hz", "NONE", true, "g^2 s/Hz"},
        {"auto spectrum per hertz", 2, "(m/s^2)^2/Hz", "NONE", true, "(m/s^2)^2/Hz"},
        {"auto spectrum over a denominator in hertz", 2, "g^2", "Hz", true, "g^2/Hz"},
        {"auto spectrum of a power", 2, "g^2", "NONE", false, ""},
        {"cross spectrum", 3, "g^2/Hz", "NONE", false, ""},
        {"frequency response", 4, "g/N", "NONE", false, ""},
    };
    for (const Case& c : cases) {
        UffRecord r = record_of(4, true);
        r.function_type = c.function_type;
        r.numerator_units = c.numerator;
        r.denominator_units = c.denominator;
        const MeasuredRead read = read_every_way(test::uff_ascii(r), options_for(), "run.uff");
        ASSERT_EQ(read.spectra.size(), 1u) << c.name;
        EXPECT_EQ(read.spectra[0].refusal.empty(), c.read) << c.name << ": " << read.spectra[0].refusal;
        EXPECT_EQ(read.spectra[0].unit.written, c.unit) << c.name;
    }
    UffRecord cross = record_of(4, true);
    cross.function_type = 3;
    EXPECT_EQ(read_every_way(test::uff_ascii(cross), options_for(), "run.uff").spectra[0].refusal,
              "run.uff holds no spectral density, only 1 record of other functions (#1 cross spectrum)");
    EXPECT_EQ(read_every_way("    -1\n  2411\n         1\n    -1\n", options_for(), "run.uff").spectra[0].refusal,
              "run.uff holds no spectral density, only 1 other dataset (2411)");
}

TEST(UniversalFile, ReadsNumbersAsFortranWritesThem) {
    const struct Case {
        const char* text;
        std::vector<double> values;
    } cases[] = {
        {"1.23456E+02", {123.456}},
        {"1.234567890123D+02", {123.4567890123}},
        {"1.234567890123d-02", {0.01234567890123}},
        {"1.23456-100", {1.23456e-100}},  // three exponent digits, the letter dropped
        {"-1.23456+100", {-1.23456e100}},
        {"1.5E+00-2.5E+00", {1.5, -2.5}},  // fields run together
        {"1.5-2.5", {1.5, -2.5}},          // a point after the digits: the next number
        {"1.0+001-2.0+001", {10, -20}},
        {".5  5.  +5.0", {0.5, 5, 5}},
    };
    for (const Case& c : cases) {
        const auto* p = reinterpret_cast<const unsigned char*>(c.text);
        const unsigned char* const end = p + std::strlen(c.text);
        std::vector<double> values;
        for (p = skip_blanks(p, end); p < end; p = skip_blanks(p, end)) {
            const FortranNumber number = read_fortran_number(p, end);
            ASSERT_TRUE(number.found) << c.text;
            values.push_back(number.value);
            p = number.end;
        }
        EXPECT_EQ(values, c.values) << c.text;
    }
    for (const char* text : {"abc", "1.0x", "*************", "1.0E+00x"}) {
        const auto* p = reinterpret_cast<const unsigned char*>(text);
        EXPECT_FALSE(read_fortran_number(p, p + std::strlen(text)).found) << text;
    }
}

TEST(UniversalFile, ReadsRecordsWrittenWithoutColumnsAndPaddedLines) {
    // Blanks between every field, D exponents; and lines padded to 80 columns, CR LF.
    const std::string free_form = "    -1\n    58\nAcc\n\n\n\n\n9 1 1 0 NONE 1 3 NONE 1 3\n2 3 1 5.0D+00 5.0D-01 0.0\n"
                                  "18 0 0 0 Frequency Hz\n12 0 0 0 PSD g^2/Hz\n0 0 0 0 NONE NONE\n0 0 0 0 NONE NONE\n"
                                  "1.25D-01 2.5D-01\n5.0D-01\n    -1\n";
    UffRecord padded = record_of(2, true);
    std::string text = test::uff_ascii(padded, "\r\n");
    std::string wide;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        wide += text.substr(at, end - at) + std::string(80 - std::min<std::size_t>(80, end - at), ' ') + "\r\n";
        at = end + 2;
    }
    const struct Case {
        const char* name;
        std::string text;
        std::vector<Pair> points;
        const char* unit;
    } cases[] = {
        {"fields between blanks", free_form, {{5, 0.125}, {5.5, 0.25}, {6, 0.5}}, "g^2/Hz"},
        {"lines padded to 80 columns", wide, expected_points(padded), "g^2/Hz"},
    };
    for (const Case& c : cases) {
        const MeasuredRead read = read_every_way(c.text, options_for(), "run.uff");
        ASSERT_EQ(read.spectra.size(), 1u) << c.name;
        EXPECT_EQ(read.spectra[0].refusal, "") << c.name;
        EXPECT_EQ(test::points_of(read.spectra[0]), c.points) << c.name;
        EXPECT_EQ(read.spectra[0].unit.written, c.unit) << c.name;
    }
}

TEST(UniversalFile, RefusesARecordItCannotRead) {
    UffRecord imaginary = record_of(5, true);
    imaginary.imaginary[3] = 0.25;
    UffRecord ordinate = record_of(4, true);
    ordinate.record7 = "         3         7         1  5.00000E+00  5.00000E-01  0.00000E+00";
    UffRecord spacing = record_of(4, true);
    spacing.record7 = "         4         7         2  5.00000E+00  5.00000E-01  0.00000E+00";
    UffRecord unreadable = record_of(4, true);
    unreadable.record7 = "         4     seven         1";
    // A whole number no int holds is no data type the format has.
    UffRecord huge_type = record_of(4, true);
    huge_type.record7 = "1.11111E+10         7         1  5.00000E+00  5.00000E-01  0.00000E+00";
    // Every point at one frequency, or at none a double holds.
    UffRecord no_increment = record_of(4, true);
    no_increment.record7 = "         4         7         1  5.00000E+00  0.00000E+00  0.00000E+00";
    UffRecord huge_increment = record_of(4, true);
    huge_increment.record7 = "         4         7         1  5.00000E+00 1.00000E+400  0.00000E+00";
    // Binary values that are no numbers; the reader never gives a NaN.
    UffRecord nan_psd = record_of(4, true);
    nan_psd.real[2] = std::numeric_limits<double>::quiet_NaN();
    UffRecord nan_frequency = record_of(2, false);
    nan_frequency.abscissa[1] = std::numeric_limits<double>::quiet_NaN();
    UffRecord infinite_psd = record_of(2, true);
    infinite_psd.values_text = "  1.56250E-02  3.12500E-02  4.68750E-02  6.25000E-02  7.81250E-02  9.37500E-02\n"
                               " -1.00000E+999\n";
    // A byte count that runs past the record's end into the next dataset, and a
    // count of lines before the data beyond any file.
    UffRecord too_many_bytes = record_of(4, true);
    too_many_bytes.data_bytes = 100000;
    std::string too_many_lines = test::uff_binary(record_of(4, true));
    too_many_lines.replace(too_many_lines.find("          11"), 12, " 9007199254740992");  // 2^53
    const struct Case {
        const char* name;
        std::string text;
        std::string refusal;
    } cases[] = {
        {"an imaginary part", test::uff_binary(imaginary),
         "run.uff#1 ('Ch 1 PSD'): point 4 (6.5 Hz) has an imaginary part of 0.25; a spectral density is real, so the "
         "record is not read"},
        {"an ordinate type", test::uff_ascii(ordinate),
         "run.uff:9:1: record 1 ('Ch 1 PSD'): ordinate data type 3 is none of 2, 4, 5 and 6 (real or complex, "
         "single or double precision); the record is not read"},
        {"a spacing", test::uff_ascii(spacing),
         "run.uff:9:1: record 1 ('Ch 1 PSD'): abscissa spacing 2 is neither 0 (uneven) nor 1 (even); the record is "
         "not read"},
        {"record 7 without its numbers", test::uff_ascii(unreadable),
         "run.uff:9:1: record 1 ('Ch 1 PSD'): line 7 of the dataset does not give the data type, the point count, "
         "the spacing, the minimum and the increment as numbers; the record is not read"},
        {"a data type beyond an int", test::uff_ascii(huge_type),
         "run.uff:9:1: record 1 ('Ch 1 PSD'): line 7 of the dataset does not give the data type, the point count, "
         "the spacing, the minimum and the increment as numbers; the record is not read"},
        {"VAX floating point", test::uff_binary(record_of(4, true), false, "\n", 1),
         "run.uff:2:1: record 1 ('Ch 1 PSD'): its binary values are in floating-point format 1 (VAX), and only 2 "
         "(IEEE 754) is read; the record is not read"},
        {"a dataset that ends early", "    -1\n    58\nCh 1\n    -1\n",
         "run.uff:4:1: record 1: the dataset ends before its 11 lines before the data do; the record is not read"},
        {"an increment of 0", test::uff_ascii(no_increment),
         "run.uff:9:1: record 1 ('Ch 1 PSD'): its even abscissa has an increment of 0, which puts every point at one "
         "frequency; the record is not read"},
        {"an increment beyond a double", test::uff_binary(huge_increment),
         "run.uff:9:1: record 1 ('Ch 1 PSD'): the minimum or the increment of its even abscissa lies beyond the "
         "range of a double; the record is not read"},
        {"a binary NaN PSD value", test::uff_binary(nan_psd),
         "run.uff#1 ('Ch 1 PSD'): point 3 has a PSD value of NaN; a spectrum's values are finite numbers, so the "
         "record is not read"},
        {"a binary NaN frequency, big endian", test::uff_binary(nan_frequency, true),
         "run.uff#1 ('Ch 1 PSD'): point 2 has a frequency of NaN; a spectrum's values are finite numbers, so the "
         "record is not read"},
        {"an infinite PSD value in ASCII", test::uff_ascii(infinite_psd),
         "run.uff#1 ('Ch 1 PSD'): point 7 has a PSD value of -infinity; a spectrum's values are finite numbers, so "
         "the record is not read"},
        {"binary bytes that run into the next dataset", test::uff_binary(too_many_bytes),
         "run.uff:2:1: record 1 ('Ch 1 PSD'): its opening line declares 100000 bytes of binary data, which run into "
         "the dataset that opens on line 16; the record is not read (mend its byte count or export it again)"},
        {"2^53 lines before the binary data", too_many_lines,
         "run.uff:2:1: record 1 ('Ch 1 PSD'): the dataset ends before the 9007199254740992 lines its opening line "
         "declares before the binary data; the record is not read"},
    };
    for (const Case& c : cases) {
        // Good records after the refused one, ASCII and binary, are still read.
        const MeasuredRead read =
            read_every_way(c.text + test::uff_ascii(record_of(2, true)) + test::uff_binary(record_of(6, false)),
                           options_for(), "run.uff");
        ASSERT_EQ(read.spectra.size(), 3u) << c.name;
        EXPECT_EQ(read.spectra[0].refusal, c.refusal) << c.name;
        EXPECT_TRUE(read.spectra[0].values.frequency.empty()) << c.name;
        for (int k : {1, 2}) {
            EXPECT_EQ(read.spectra[k].name, "run.uff#" + std::to_string(k + 1)) << c.name;
            EXPECT_EQ(read.spectra[k].refusal, "") << c.name;
            EXPECT_EQ(read.spectra[k].values.frequency.size(), 7u) << c.name;
        }
        // Record 3 asked for alone is found past the refused one.
        const MeasuredRead third =
            read_every_way(c.text + test::uff_ascii(record_of(2, true)) + test::uff_binary(record_of(6, false)),
                           options_for(3), "run.uff");
        ASSERT_EQ(third.spectra.size(), 1u) << c.name;
        EXPECT_EQ(third.spectra[0].values.frequency.size(), 7u) << c.name << ": " << third.spectra[0].refusal;
    }
}

TEST(UniversalFile, SaysWhatItIgnoresAndConvertsKilohertz) {
    UffRecord extra = record_of(2, true);
    extra.values_text = "  1.56250E-02  3.12500E-02  4.68750E-02  6.25000E-02  7.81250E-02  9.37500E-02\n"
                        "  1.09375E-01  1.25000E-01\n  2.50000E-01\n";
    UffRecord kilohertz = record_of(4, false);
    kilohertz.abscissa_units = "kHz";
    kilohertz.abscissa = {0.005, 0.0055, 0.00725, 0.01, 0.1005, 1.00025, 1.9995};
    const struct Case {
        const char* name;
        std::string text;
        std::vector<double> frequencies;
        std::vector<std::string> notes;
    } cases[] = {
        {"ASCII values beyond the count",
         test::uff_ascii(extra),
         {5, 5.5, 6, 6.5, 7, 7.5, 8},
         {"run.uff:15:16: record 1 ('Ch 1 PSD'): 2 values after the 7 it declares are not read (its point count in "
          "line 7 of the dataset may be wrong)"}},
        {"an abscissa in kHz, ASCII",
         test::uff_ascii(kilohertz),
         {5, 5.5, 7.25, 10, 100.5, 1000.25, 1999.5},
         {"run.uff#1 ('Ch 1 PSD'): its abscissa is labelled 'kHz'; its frequencies are read in Hz (each value "
          "times 1000)"}},
        {"an abscissa in kHz, binary",
         test::uff_binary(kilohertz),
         {5, 5.5, 7.25, 10, 100.5, 1000.25, 1999.5},
         {"run.uff#1 ('Ch 1 PSD'): its abscissa is labelled 'kHz'; its frequencies are read in Hz (each value "
          "times 1000)"}},
    };
    for (const Case& c : cases) {
        const MeasuredRead read = read_every_way(c.text, options_for(), "run.uff");
        ASSERT_EQ(read.spectra.size(), 1u) << c.name;
        const MeasuredSpectrum& s = read.spectra[0];
        EXPECT_EQ(s.refusal, "") << c.name;
        ASSERT_EQ(s.values.frequency.size(), c.frequencies.size()) << c.name;
        for (std::size_t k = 0; k < c.frequencies.size(); ++k)
            EXPECT_NEAR(s.values.frequency[k], c.frequencies[k], 1e-9 * c.frequencies[k]) << c.name << " " << k;
        EXPECT_EQ(s.notes, c.notes) << c.name;
        EXPECT_EQ(s.values.stop.end, ReadEnd::end_of_input) << c.name;
    }
}

TEST(UniversalFile, StopsWithTheRecordAndTheValue) {
    const UffRecord r = record_of(2, true);
    const std::string ascii = test::uff_ascii(r);
    const std::string binary = test::uff_binary(r);
    std::string not_a_number = ascii;
    not_a_number.replace(not_a_number.find("  4.68750E-02"), 13, "  4.6x750E-02");
    // The file ends within the values; the dataset closes within them.
    const std::string cut_ascii = ascii.substr(0, ascii.rfind("  1.09375E-01"));
    const std::string closed_early = cut_ascii + "\n    -1\n";
    // Past the binary data: a line end and the closing mark, 8 bytes.
    const std::string cut_binary = binary.substr(0, binary.size() - 16);
    const std::size_t sixth_binary_value = binary.size() - 8 - 7 * 4 + 5 * 4;
    const std::string at_sixth_ascii = std::to_string(ascii.find("9.37500E-02") + 1);
    const std::string at_sixth_binary = std::to_string(sixth_binary_value + 1);
    const struct Case {
        const char* name;
        std::string text;
        std::int32_t limit;
        std::size_t points;
        std::string stop;
    } cases[] = {
        {"a value that is no number", not_a_number, LIMIT, 2,
         "run.uff:14:29: record 1 ('Ch 1 PSD'), value 3 of 7: '4.6x750E-02' is not a number; reading stopped there"},
        {"an ASCII file cut short", cut_ascii, LIMIT, 6,
         "run.uff:15:1: record 1 ('Ch 1 PSD'): its values end after 6 of 7; reading stopped there (the file may "
         "have been cut short: export it again)"},
        {"a dataset closed early", closed_early, LIMIT, 6,
         "run.uff:16:1: record 1 ('Ch 1 PSD'): its values end after 6 of 7; reading stopped there (the file may "
         "have been cut short: export it again)"},
        {"a binary file cut short", cut_binary, LIMIT, 5,
         "run.uff#1 ('Ch 1 PSD'): its values end after 5 of 7; reading stopped there (the file may have been cut "
         "short: export it again)"},
        // The points lie below the bands: the report holds none to name.
        {"ASCII beyond the limit", ascii, 5, 5,
         "run.uff#1: at byte " + at_sixth_ascii +
             ": more than 5 points; only the first 5 are used (psdbands-plot, psdbands-check and psdbands-envelope "
             "read up to "
             "1000000 points)"},
        {"binary beyond the limit", binary, 5, 5,
         "run.uff#1: at byte " + at_sixth_binary +
             ": more than 5 points; only the first 5 are used (psdbands-plot, psdbands-check and psdbands-envelope "
             "read up to "
             "1000000 points)"},
    };
    for (const Case& c : cases) {
        const MeasuredRead read = read_every_way(c.text, options_for(0, c.limit), "run.uff");
        ASSERT_EQ(read.spectra.size(), 1u) << c.name;
        const MeasuredSpectrum& s = read.spectra[0];
        EXPECT_EQ(s.values.frequency.size(), c.points) << c.name;
        EXPECT_NE(s.values.stop.end, ReadEnd::end_of_input) << c.name;
        EXPECT_EQ(test::stop_text(s, c.limit), c.stop) << c.name;
    }
}

// The bands of a spectrum, as the programs condense it: totals and report bytes.
struct Bands {
    BandTotals totals;
    std::string report;
};

Bands bands_of(const MeasuredSpectrum& s) {
    const BandTable& table = twelfth_octave_bands();
    const auto count = static_cast<std::int32_t>(s.values.frequency.size());
    Bands bands{accumulate_points(table, s.values.frequency.data(), s.values.psd.data(), count), ""};
    const ReportSelection report = select_report(table, bands.totals, s.values.frequency.data(), count);
    bands.report = report_bytes(report.bands, report.band_count);
    return bands;
}

TEST(MeasuredFormats, TheSameSpectrumInEveryFormatGivesTheSameBands) {
    // 5 Hz to 2000 Hz at 0.5 Hz, the PSD exact in single precision and in six digits.
    UffRecord even;
    for (int k = 0; k < 3991; ++k) even.real.push_back((1 + k % 7) / 64.0);
    UffRecord uneven = even;
    uneven.even = false;
    std::string pairs;
    std::string csv = "Frequency (Hz),PSD (g^2/Hz)\n";
    for (int k = 0; k < 3991; ++k) {
        const double frequency = 5 + 0.5 * k;
        uneven.abscissa.push_back(frequency);
        char line[64];
        std::snprintf(line, sizeof line, "%.17g %.17g\n", frequency, even.real[static_cast<std::size_t>(k)]);
        pairs += line;
        std::snprintf(line, sizeof line, "%.17g,%.17g\n", frequency, even.real[static_cast<std::size_t>(k)]);
        csv += line;
    }
    const auto with_type = [](UffRecord r, int type) {
        r.ordinate_type = type;
        return r;
    };
    const struct Format {
        const char* name;
        std::string text;
    } formats[] = {
        {"CSV", csv},
        {"ASCII, real double, even", test::uff_ascii(with_type(even, 4))},
        {"ASCII, real single, uneven", test::uff_ascii(with_type(uneven, 2))},
        {"ASCII, complex double, uneven", test::uff_ascii(with_type(uneven, 6))},
        {"binary, real double, even", test::uff_binary(with_type(even, 4))},
        {"binary, real single, uneven, big endian", test::uff_binary(with_type(uneven, 2), true)},
        {"binary, complex single, even", test::uff_binary(with_type(even, 5))},
    };
    const MeasuredRead bare = read_every_way(pairs, options_for());
    ASSERT_EQ(bare.layout, MeasuredLayout::bare_pairs);
    const Bands reference = bands_of(bare.spectra[0]);
    EXPECT_EQ(reference.report.size(), 76u * BAND_RECORD_BYTES);
    for (const Format& f : formats) {
        const MeasuredRead read = read_every_way(f.text, options_for());
        ASSERT_EQ(read.spectra.size(), 1u) << f.name;
        const Bands bands = bands_of(read.spectra[0]);
        EXPECT_EQ(std::memcmp(&bands.totals, &reference.totals, sizeof reference.totals), 0) << f.name;
        EXPECT_EQ(bands.report, reference.report) << f.name;
    }
}

}  // namespace
}  // namespace psdbands
