// Measured files as text: which layout the first lines show, delimited text read
// with its headers, footers, decimal commas and column choice, and the lines said
// about them; each case read from memory, from a stream and the plain way alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/column_choice.h"
#include "core/measured_reader.h"
#include "measured_support.h"

namespace psdbands {
namespace {

using test::Pair;
using test::read_every_way;

// The point limit for every case but 'more points than the limit'. It is set well above the length
// of any text here, so only that case is cut short.
constexpr std::int32_t LIMIT = 20000;

// Builds the options for one case: max_points as given and, when columns is not empty, the parsed
// column choice. A choice that fails to parse fails the test with the parser's problem, but the
// options are still returned with the columns left as they were.
MeasuredOptions options_with(const char* columns, std::int32_t max_points = LIMIT) {
    MeasuredOptions options;
    options.max_points = max_points;
    std::string problem;
    if (columns[0] != '\0' && !parse_column_choice(columns, options.columns, problem)) ADD_FAILURE() << problem;
    return options;
}

// Only the layout is compared here. The three ways of reading must also agree, since
// read_every_way checks them against each other.
TEST(MeasuredLayout, IsToldByTheFirstLines) {
    // Seventy thousand bytes on the first line push the comma data past the bytes the layout is
    // judged from. That case therefore expects bare_pairs, although the data are delimited.
    const std::string long_header(70000, 'x');
    const struct Case {
        const char* name;
        std::string text;
        MeasuredLayout layout;
    } cases[] = {
        {"bare pairs", "100 0.5\n105 0.7\n", MeasuredLayout::bare_pairs},
        {"a tab between two numbers", "\n\n  100\t0.5\n", MeasuredLayout::bare_pairs},
        {"a byte-order mark first",
         "\xEF\xBB\xBF"
         "100 0.5\n",
         MeasuredLayout::bare_pairs},
        {"three numbers on the first line of pairs, then two", "100 0.5\n105 0.7 200\n0.25 300 1\n",
         MeasuredLayout::bare_pairs},
        {"comma", "100,0.5\n", MeasuredLayout::delimited},
        {"semicolon and decimal commas", "100;0,5\n", MeasuredLayout::delimited},
        {"tab and decimal commas", "100\t0,5\n", MeasuredLayout::delimited},
        {"three columns between blanks", "100 0.5 0.9\n", MeasuredLayout::delimited},
        {"a header line", "Frequency PSD\n100 0.5\n", MeasuredLayout::delimited},
        {"a comment line", "# logger\n100 0.5\n", MeasuredLayout::delimited},
        // Between blanks a ',' cannot be told from a delimiter: no line is data.
        {"decimal commas between blanks", "5,0 0,04\n", MeasuredLayout::bare_pairs},
        {"no line starts with two numbers", "F\nG 1\n", MeasuredLayout::bare_pairs},
        {"empty", "", MeasuredLayout::bare_pairs},
        {"a header beyond the bytes looked at", long_header + "\n100,0.5\n", MeasuredLayout::bare_pairs},
        {"marks of a function dataset", "    -1\n    58\n", MeasuredLayout::universal},
        {"marks of another dataset", "    -1\n  2411\n", MeasuredLayout::universal},
        {"marks of a binary dataset", "    -1\n    58b     1     2\n", MeasuredLayout::universal},
        {"a mark with a point is a number", "   -1.0\n    58\n", MeasuredLayout::bare_pairs},
        {"a number past six columns", "    -1\n    1058\n", MeasuredLayout::bare_pairs},
    };
    // An empty columns string leaves the column choice unparsed for every case.
    for (const Case& c : cases) EXPECT_EQ(read_every_way(c.text, options_with("")).layout, c.layout) << c.name;
}

// One row of the delimited table: the text, an optional --columns choice, the points expected, the
// notes in order, and the line the read should stop on.
struct TextCase {
    const char* name;
    std::string text;
    const char* columns;
    // Compared with == against points_of, so each value must come out exactly as written. For
    // example, 1.5e-3 must come from the text '1,5e-3' written with a decimal comma.
    std::vector<Pair> points;
    std::vector<std::string> notes;
    std::string stop;   // the stop's line; empty when whole
    std::string label;  // the PSD column's name
    std::string unit;
};

const TextCase DELIMITED_TEXTS[] = {
    {"CSV without a header", "100,0.5\n105,0.7\n", "", {{100, 0.5}, {105, 0.7}}, {}, "", "", ""},
    {"quoted names with a delimiter inside",
     "\"Frequency, Hz\",\"PSD (g^2/Hz)\"\n100,0.5\n105,0.7\n",
     "",
     {{100, 0.5}, {105, 0.7}},
     {"run.txt: skipped 1 header line before the data on line 2: '\"Frequency, Hz\",\"PSD (g^2/Hz)\"'"},
     "",
     "PSD (g^2/Hz)",
     "g^2/Hz"},
    {"an analyser's three header lines, decimal commas",
     "ACME FFT export\nAverages: 32\nHz;g^2/Hz\n100,5;0,25\n105;1,5e-3\n",
     "",
     {{100.5, 0.25}, {105, 1.5e-3}},
     {"run.txt: skipped 3 header lines before the data on line 4: 'ACME FFT export' ... 'Hz;g^2/Hz'"},
     "",
     "g^2/Hz",
     ""},
    {"comment lines alone are skipped silently",
     "# from a logger\n% two columns\n100 0.5\n105 0.7\n",
     "",
     {{100, 0.5}, {105, 0.7}},
     {},
     "",
     "",
     ""},
    {"a footer END",
     "f,p\n100,0.5\n105,0.7\nEND\n",
     "",
     {{100, 0.5}, {105, 0.7}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f,p'"},
     "",
     "p",
     ""},
    {"a footer with numbers that are no data",
     "100\t0.5\n105\t0.7\n\nTotal: 2 points\nrms 0.8\n",
     "",
     {{100, 0.5}, {105, 0.7}},
     {},
     "",
     "",
     ""},
    {"blank and comment lines inside the data",
     "100,0.5\n\n# gap\n105,0.7\n",
     "",
     {{100, 0.5}, {105, 0.7}},
     {},
     "",
     "",
     ""},
    {"decimal commas between tabs", "100,5\t0,25\n", "", {{100.5, 0.25}}, {}, "", "", ""},
    {"three columns: the first two, said",
     "f\tch1\tch2\n100\t0.5\t1\n105\t0.7\t2\n",
     "",
     {{100, 0.5}, {105, 0.7}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f\\tch1\\tch2'",
      "run.txt: 3 columns; the frequency is column 1 ('f') and the PSD column 2 ('ch1'); choose others with "
      "--columns A,B"},
     "",
     "ch1",
     ""},
    {"three columns without a header",
     "100 0.5 0.9\n105 0.7 0.8\n",
     "",
     {{100, 0.5}, {105, 0.7}},
     {"run.txt: 3 columns; the frequency is column 1 and the PSD column 2; choose others with --columns A,B"},
     "",
     "",
     ""},
    {"columns by number", "100 0.5 0.9\n105 0.7 0.8\n", "1,3", {{100, 0.9}, {105, 0.8}}, {}, "", "", ""},
    {"a first line of bare pairs read as columns",
     "100 0.5\n105 0.7\n",
     "2,1",
     {{0.5, 100}, {0.7, 105}},
     {},
     "",
     "",
     ""},
    {"columns by name",
     "f\tch1\tch2\n100\t0.5\t1\n105\t0.7\t2\n",
     "f,ch2",
     {{100, 1}, {105, 2}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f\\tch1\\tch2'"},
     "",
     "ch2",
     ""},
    {"a name without case and unit",
     "Frequency (Hz);Acc (g^2/Hz)\n100;0,5\n",
     "frequency,ACC",
     {{100, 0.5}},
     {"run.txt: skipped 1 header line before the data on line 2: 'Frequency (Hz);Acc (g^2/Hz)'"},
     "",
     "Acc (g^2/Hz)",
     "g^2/Hz"},
    {"a name from a header line above the units",
     "Frequency,Acc\nHz,g^2/Hz\n100,0.5\n",
     "Frequency,Acc",
     {{100, 0.5}},
     {"run.txt: skipped 2 header lines before the data on line 3: 'Frequency,Acc', 'Hz,g^2/Hz'"},
     "",
     "g^2/Hz",
     ""},
    {"names with blanks in them, between runs of blanks",
     "  Frequency (Hz)    PSD (g^2/Hz)\n   100.0   0.5\n",
     "",
     {{100, 0.5}},
     {"run.txt: skipped 1 header line before the data on line 2: '  Frequency (Hz)    PSD (g^2/Hz)'"},
     "",
     "PSD (g^2/Hz)",
     "g^2/Hz"},
    {"CR LF lines",
     "f,p\r\n100,0.5\r\n105,0.7\r\n",
     "",
     {{100, 0.5}, {105, 0.7}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f,p'"},
     "",
     "p",
     ""},
    {"lone CR lines",
     "f,p\r100,0.5\r105,0.7\r",
     "",
     {{100, 0.5}, {105, 0.7}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f,p'"},
     "",
     "p",
     ""},
    {"quoted numbers", "\"100\",\"0.5\"\n\"105\",\"0.7\"\n", "", {{100, 0.5}, {105, 0.7}}, {}, "", "", ""},
    {"a delimiter after the last column", "100,0.5,\n105,0.7,\n", "", {{100, 0.5}, {105, 0.7}}, {}, "", "", ""},
    {"the last line without a line end", "100;0,5\n105;0,7", "", {{100, 0.5}, {105, 0.7}}, {}, "", "", ""},
    {"a line that is no data before more data",
     "f,p\n100,0.5\n105,n/a\n200,0.25\n",
     "",
     {{100, 0.5}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f,p'"},
     "run.txt:3:5: 'n/a' in column 2 is not a number; reading stopped there (lines after it hold data: mend or "
     "remove this line)",
     "p",
     ""},
    {"an empty field",
     "100,0.5\n105,\n200,0.25\n",
     "",
     {{100, 0.5}},
     {},
     "run.txt:2:5: column 2 is empty; reading stopped there (lines after it hold data: mend or remove this line)",
     "",
     ""},
    {"a line short of the PSD column",
     "100 0.5 0.9\n105 0.7\n200 0.25 0.3\n",
     "1,3",
     {{100, 0.9}},
     {},
     "run.txt:2:1: the line has 2 columns, and column 3 is read; reading stopped there (lines after it hold "
     "data: mend or remove this line)",
     "",
     ""},
    // A last line that opens with a number is data gone wrong, never a footer.
    {"the last line cut short",
     "100,0.5\n105\n",
     "",
     {{100, 0.5}},
     {},
     "run.txt:2:1: the line has 1 column, and column 2 is read; reading stopped there (the line opens with a "
     "number, so it is data gone wrong, not a footer: mend or remove it)",
     "",
     ""},
    {"a spoilt value on the last line",
     "100;0,5\n105;0,7x\n",
     "",
     {{100, 0.5}},
     {},
     "run.txt:2:5: '0,7x' in column 2 is not a number; reading stopped there (the line opens with a number, so "
     "it is data gone wrong, not a footer: mend or remove it)",
     "",
     ""},
    // Thousands separators where nothing else can be meant: read, and said once.
    {"French: a space, decimal commas",
     "f;p\n999,5;0,04\n1 000,0;0,04\n1 000,5;0,04\n",
     "",
     {{999.5, 0.04}, {1000, 0.04}, {1000.5, 0.04}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f;p'",
      "run.txt:3:1: '1 000,0' has a space between groups of three digits; numbers so written are read without "
      "their thousands separators"},
     "",
     "p",
     ""},
    {"French: no-break spaces between tabs",
     "f\tp\n999,5\t0,04\n1\xC2\xA0"
     "000,5\t0,04\n12\xC2\xA0"
     "345\t0,04\n",
     "",
     {{999.5, 0.04}, {1000.5, 0.04}, {12345, 0.04}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f\\tp'",
      "run.txt:3:1: '1\xC2\xA0"
      "000,5' has a no-break space between groups of three digits; numbers so written are "
      "read without their thousands separators"},
     "",
     "p",
     ""},
    {"narrow no-break spaces between blanks",
     "f p\n999.5 0.04\n1\xE2\x80\xAF"
     "000.5 0.04\n",
     "",
     {{999.5, 0.04}, {1000.5, 0.04}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f p'",
      "run.txt:3:1: '1\xE2\x80\xAF"
      "000.5' has a narrow no-break space between groups of three digits; numbers so "
      "written are read without their thousands separators"},
     "",
     "p",
     ""},
    {"German: points and a decimal comma",
     "f;p\n999,5;0,04\n1.000,0;0,04\n1.234.567,5;0,04\n",
     "",
     {{999.5, 0.04}, {1000, 0.04}, {1234567.5, 0.04}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f;p'",
      "run.txt:3:1: '1.000,0' has '.' between groups of three digits; numbers so written are read without their "
      "thousands separators"},
     "",
     "p",
     ""},
    {"Excel: commas inside quotes and a decimal point",
     "f,p\n999.5,0.04\n\"1,000.0\",0.04\n\"1,000.5\",0.04\n",
     "",
     {{999.5, 0.04}, {1000, 0.04}, {1000.5, 0.04}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f,p'",
      "run.txt:3:2: '1,000.0' has ',' between groups of three digits; numbers so written are read without their "
      "thousands separators"},
     "",
     "p",
     ""},
    {"thousands separators from the first data line on",
     "f;p\n1 000,0;0,04\n1 000,5;0,04\n",
     "",
     {{1000, 0.04}, {1000.5, 0.04}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f;p'",
      "run.txt:2:1: '1 000,0' has a space between groups of three digits; numbers so written are read without "
      "their thousands separators"},
     "",
     "p",
     ""},
    // Anything else that opens like a number is data gone wrong, never a footer.
    {"a separator that may be a decimal comma",
     "f,p\n999.5,0.04\n\"1,000\",0.04\n",
     "",
     {{999.5, 0.04}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f,p'"},
     "run.txt:3:2: '1,000' in column 1 is not a number; reading stopped there (the line opens with a number, so it "
     "is data gone wrong, not a footer: mend or remove it)",
     "p",
     ""},
    {"groups of other than three digits",
     "f;p\n999,5;0,04\n10 00,0;0,04\n",
     "",
     {{999.5, 0.04}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f;p'"},
     "run.txt:3:1: '10 00,0' in column 1 is not a number; reading stopped there (the line opens with a number, so "
     "it is data gone wrong, not a footer: mend or remove it)",
     "p",
     ""},
    {"a tab file going on with spaces",
     "f\tp\n100\t0.01\n101 0.01\n102 0.01\n",
     "",
     {{100, 0.01}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f\\tp'"},
     "run.txt:3:1: the line's columns are parted by blanks, the data's before it by tabs; reading stopped there "
     "(write the file with one delimiter throughout)",
     "p",
     ""},
    {"a comma file going on with semicolons",
     "f,p\n100,0.01\n101;0.01\n",
     "",
     {{100, 0.01}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f,p'"},
     "run.txt:3:1: the line's columns are parted by ';', the data's before it by ','; reading stopped there "
     "(write the file with one delimiter throughout)",
     "p",
     ""},
    {"text, then lines of another delimiter",
     "100,0.01\nEND\n101;0.01\n",
     "",
     {{100, 0.01}},
     {},
     "run.txt:2:1: 'END' in column 1 is not a number; reading stopped there (lines after it hold data: mend or "
     "remove this line)",
     "",
     ""},
    {"a last data line longer than a read",
     "100,0.5\n105,0.7\n106," + std::string(70000, '1') + "\n",
     "",
     {{100, 0.5}, {105, 0.7}},
     {},
     "run.txt:3:1: a line longer than 65535 bytes; reading stopped there (the line opens with a number, so it is "
     "data gone wrong, not a footer: mend or remove it)",
     "",
     ""},
    {"a long data line after a footer line",
     "100,0.5\nEND\n106," + std::string(70000, '1') + "\n",
     "",
     {{100, 0.5}},
     {},
     "run.txt:2:1: 'END' in column 1 is not a number; reading stopped there (lines after it hold data: mend or "
     "remove this line)",
     "",
     ""},
    {"a footer that opens with signs and points", "100,0.5\n-- end --\n... done\n", "", {{100, 0.5}}, {}, "", "", ""},
    {"a decimal comma in a comma file",
     "f,p\n100,0,5\n101,0,6\n",
     "",
     {{100, 0}, {101, 0}},
     {"run.txt: skipped 1 header line before the data on line 2: 'f,p'",
      "run.txt: 3 columns; the frequency is column 1 ('f') and the PSD column 2 ('p'); choose others with --columns "
      "A,B; every field of '100,0,5' is a whole number, so ',' is most likely a decimal comma there: save the file "
      "with ';' or a tab between columns"},
     "",
     "p",
     ""},
    {"more points than the limit",
     "100,0.5\n105,0.7\n200,0.25\n",
     "",
     {{100, 0.5}, {105, 0.7}},
     {},
     "run.txt:3:1: more than 2 points; only the first 2 are used: the report ends with the band at 100.00 Hz, "
     "which may hold only part of its points (psdbands-plot, psdbands-check and psdbands-envelope read up to 1000000 "
     "points)",
     "",
     ""},
};

// Every row is read from memory, from a stream and number by number, and must give exactly one
// spectrum with no refusal. Stops and notes are reported in their own fields.
TEST(DelimitedText, ReadsHeadersFootersDecimalCommasAndChosenColumns) {
    for (const TextCase& c : DELIMITED_TEXTS) {
        const std::string name = c.name;
        // Only the row named 'more points than the limit' gets a limit of 2; the other rows use
        // LIMIT. Renaming that row would change what it tests without any failure.
        const std::int32_t limit = name == "more points than the limit" ? 2 : LIMIT;
        const MeasuredRead read = read_every_way(c.text, options_with(c.columns, limit));
        // ASSERT rather than EXPECT, since the checks below index spectra[0].
        ASSERT_EQ(read.spectra.size(), 1u) << c.name;
        const MeasuredSpectrum& s = read.spectra[0];
        // Every row here is read, even one that stops early: a stop fills stop and notes, never
        // refusal.
        EXPECT_EQ(s.refusal, "") << c.name;
        EXPECT_EQ(test::points_of(s), c.points) << c.name;
        EXPECT_EQ(s.notes, c.notes) << c.name;
        // The stop line is compared after condensing into bands with the same limit the read used.
        // The limit case's text names the band at 100.00 Hz where the report ends, so both must
        // match.
        EXPECT_EQ(test::stop_text(s, limit), c.stop) << c.name;
        // A read is whole exactly when it reached end_of_input, and the table writes an empty stop
        // for exactly those rows.
        EXPECT_EQ(s.values.stop.end == ReadEnd::end_of_input, c.stop.empty()) << c.name;
        EXPECT_EQ(s.label, c.label) << c.name;
        // The table expects a unit only where the label holds one in parentheses. 'PSD (g^2/Hz)'
        // gives 'g^2/Hz', while a label that is itself 'g^2/Hz', taken from a units line, gives
        // none.
        EXPECT_EQ(s.unit.written, c.unit) << c.name;
    }
}

// The degrees of freedom a comment line above the data states, as psdbands-psd
// writes them; a line of those words without a number above 0 states none, and is
// told. Nothing else read or said changes: the comment lines are skipped unsaid.
TEST(DelimitedText, TakesTheDegreesOfFreedomStated) {
    // Every case ends with this header line and these two points. Each read therefore carries one
    // skip note for the header and the unit Pa^2/Hz, whatever the comment lines above it say.
    const std::string data = "Frequency (Hz),PSD (Pa^2/Hz)\n16,0.5\n32,0.25\n";
    // Comment lines in the form psdbands-psd writes, none of which states degrees of freedom.
    // Placed above the data, they are skipped without a note.
    const std::string psd_header = "# PSD by psdbands-psd 1.0.0 of mic.csv, Mic 01\n"
                                   "# sampling rate 65536 Hz; segment 4096 samples (16 Hz)\n"
                                   "# window hann; overlap 2048 samples (50 %); detrend constant\n"
                                   "# averages 37\n";
    // The refusal's text, with '%' where the written value goes. The 'none after the words' case
    // writes its text in full, since its quoted line holds no value.
    const std::string refused = "run.txt:1:1: '# degrees of freedom %' states no degrees of freedom (a number "
                                "above 0 is due); the lines are judged as if the file stated none";
    // Replaces the template's single '%' with the written value: refused_as("-3") gives
    // "run.txt:1:1: '# degrees of freedom -3' states no degrees of freedom ...".
    const auto refused_as = [&refused](const std::string& written) {
        std::string text = refused;
        text.replace(text.find('%'), 1, written);
        return text;
    };
    const struct Case {
        const char* name;
        std::string text;
        // Empty when the file states no degrees of freedom or the stated value is refused. Refused
        // values include 0, -3, 'many', '12 dof' and 1e999, which is beyond a double's range.
        std::optional<double> dof;
        std::string refused;  // the note besides the header's, or empty
    } cases[] = {
        {"psdbands-psd's header", psd_header + "# degrees of freedom 70.21\n" + data, 70.21, ""},
        {"blanks and '%'", "%  degrees of freedom\t8 \r\n" + data, 8.0, ""},
        {"no such line", psd_header + data, std::nullopt, ""},
        {"the last line wins", "# degrees of freedom 12\n# degrees of freedom 30\n" + data, 30.0, ""},
        {"a header that is not a comment", "degrees of freedom 12\n" + data, std::nullopt, ""},
        {"other words", "# degrees of freedomless 12\n" + data, std::nullopt, ""},
        {"0", "# degrees of freedom 0\n" + data, std::nullopt, refused_as("0")},
        {"negative", "# degrees of freedom -3\n" + data, std::nullopt, refused_as("-3")},
        {"not a number", "# degrees of freedom many\n" + data, std::nullopt, refused_as("many")},
        {"a unit after it", "# degrees of freedom 12 dof\n" + data, std::nullopt, refused_as("12 dof")},
        {"none after the words", "# degrees of freedom\n" + data, std::nullopt,
         "run.txt:1:1: '# degrees of freedom' states no degrees of freedom (a number above 0 is due); the lines "
         "are judged as if the file stated none"},
        {"beyond a double", "# degrees of freedom 1e999\n" + data, std::nullopt, refused_as("1e999")},
    };
    // Each case is read every way with no column choice.
    for (const Case& c : cases) {
        const MeasuredRead read = read_every_way(c.text, options_with(""));
        ASSERT_EQ(read.spectra.size(), 1u) << c.name;
        const MeasuredSpectrum& s = read.spectra[0];
        // Compared as an optional, so a refused value must leave it empty rather than holding 0.
        EXPECT_EQ(s.degrees_of_freedom, c.dof) << c.name;
        // The header's note, then the refusal's.
        ASSERT_EQ(s.notes.size(), c.refused.empty() ? 1u : 2u) << c.name;
        // rfind at position 0 tests only the prefix, so the rest of the skip note, which quotes
        // the header line, is left unchecked.
        EXPECT_EQ(s.notes[0].rfind("run.txt: skipped ", 0), 0u) << c.name;
        // Only a refused statement adds a second note; an accepted line, or none at all, adds
        // nothing.
        if (!c.refused.empty()) {
            EXPECT_EQ(s.notes[1], c.refused) << c.name;
        }
        // The points are the same in every case, because a degrees-of-freedom line, accepted or
        // refused, does not change the data read.
        EXPECT_EQ(test::points_of(s), (std::vector<Pair>{{16, 0.5}, {32, 0.25}})) << c.name;
        EXPECT_EQ(s.unit.written, "Pa^2/Hz") << c.name;
    }
}

// A column choice or record that the file cannot meet refuses the spectrum. The read still yields
// one spectrum entry, with the refusal text saying why and no values.
TEST(DelimitedText, RefusesAChoiceItCannotMeet) {
    const struct Case {
        const char* name;
        std::string text;
        const char* columns;
        // Every case but the last reads with record 0, which a text file accepts. Record 3 in a
        // text file is refused.
        std::int32_t record;
        std::string refusal;
    } cases[] = {
        {"no such name", "f\tch1\tch2\n100\t0.5\t1\n", "f,PSD", 0,
         "run.txt: no column is named 'PSD'; line 1 names 'f', 'ch1' and 'ch2'"},
        {"a name twice", "f,ch,ch\n100,0.5,1\n", "f,ch", 0,
         "run.txt: 'ch' names columns 2 and 3 on line 1; choose one by its number"},
        {"a column beyond the data", "f,p\n100,0.5\n", "1,5", 0,
         "run.txt: column 5 is chosen, but the data on line 2 have 2 columns"},
        {"names without a header", "100,0.5\n", "f,p", 0,
         "run.txt: column 'f' is chosen by name, but no header line names the columns (the data start on line 1); "
         "choose them by number"},
        {"names over comment lines alone", "# f p\n100 0.5\n", "f,p", 0,
         "run.txt: column 'f' is chosen by name, but no header line names the columns (the data start on line 2); "
         "choose them by number"},
        {"columns in a file without data lines", "100\n0.5\n", "2,1", 0,
         "run.txt: columns are chosen, but no line starts with two numbers to choose them from"},
        {"a record of a text", "100 0.5\n", "", 3,
         "run.txt holds one spectrum, not the records of a universal file; "
         "it has no record 3"},
    };
    for (const Case& c : cases) {
        MeasuredOptions options = options_with(c.columns);
        // Set after options_with, which leaves record untouched.
        options.record = c.record;
        const MeasuredRead read = read_every_way(c.text, options);
        ASSERT_EQ(read.spectra.size(), 1u) << c.name;
        EXPECT_EQ(read.spectra[0].refusal, c.refusal) << c.name;
        // A refusal leaves the frequencies empty, even when the file's data lines hold numbers.
        EXPECT_TRUE(read.spectra[0].values.frequency.empty()) << c.name;
    }
}

// Parses --columns text directly, with no file. The text needs two items parted by one comma, each
// a column number counted from 1 or a name; blanks around the items are dropped.
TEST(ColumnChoice, ReadsTwoColumnsByNumberOrName) {
    const struct Case {
        const char* text;
        bool read;
        std::int32_t frequency;  // 0: by name
        std::int32_t psd;
        const char* frequency_name;
        const char* psd_name;
    } cases[] = {
        {"2,4", true, 2, 4, "", ""},
        {" 1 , 3 ", true, 1, 3, "", ""},
        {"Frequency,Ch 3", true, 0, 0, "Frequency", "Ch 3"},
        {"1,PSD", true, 1, 0, "", "PSD"},
        {"1", false, 0, 0, "", ""},
        {"1,2,3", false, 0, 0, "", ""},
        {",2", false, 0, 0, "", ""},
        {"1,", false, 0, 0, "", ""},
        {"0,2", false, 0, 0, "", ""},  // columns count from 1
        {"1,00", false, 0, 0, "", ""},
    };
    for (const Case& c : cases) {
        ColumnChoice choice;
        std::string problem;
        // The return must match whether the text is expected to choose two columns. '1', '1,2,3',
        // ',2', '1,', '0,2' and '1,00' all fail.
        ASSERT_EQ(parse_column_choice(c.text, choice, problem), c.read) << c.text;
        if (!c.read) {
            // Each refused text must say that it does not choose two columns; the full message is
            // checked once below.
            EXPECT_NE(problem.find("does not choose two columns"), std::string::npos) << problem;
            continue;
        }
        // A number of 0 marks a choice by name. '1,PSD' mixes the two forms: number 1 for the
        // frequency and the name PSD for the PSD.
        EXPECT_EQ(choice.frequency.number, c.frequency) << c.text;
        EXPECT_EQ(choice.psd.number, c.psd) << c.text;
        EXPECT_EQ(choice.frequency.name, c.frequency_name) << c.text;
        // Names keep their case and inner blank, as 'Ch 3' shows, while blanks around the comma
        // are dropped, as ' 1 , 3 ' shows.
        EXPECT_EQ(choice.psd.name, c.psd_name) << c.text;
    }
    // A fresh choice and problem, so the message checked is the one this parse writes.
    ColumnChoice choice;
    std::string problem;
    // The return value is not checked here, because the loop above already expects false for
    // '1,2,3'.
    parse_column_choice("1,2,3", choice, problem);
    EXPECT_EQ(problem, "'1,2,3' does not choose two columns: --columns takes A,B, the frequency's column and the "
                       "PSD's, each a number from 1 or a name from the header line");
}

}  // namespace
}  // namespace psdbands
