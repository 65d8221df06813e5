// Measured files that hold bare pairs read exactly as psdbands reads a.in, but for
// a footer ending the data; long delimited texts read alike by both ways and as
// the core reads the same numbers; hints where the numbers are plainly in another
// unit; a pipe read as a file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "measured/point_limits.h"
#include "core/band_table.h"
#include "core/band_totals.h"
#include "core/measured_reader.h"
#include "core/messages.h"
#include "core/report_selection.h"
#include "measured_support.h"
#include "test_support.h"

namespace psdbands {
namespace {

using test::read_every_way;

// count lines of one printf layout: frequency 5 + 0.1 k, PSD 1e-3 (1 + k % 7).
std::string lines_of(const char* format, int count, int first = 0) {
    // Each line's frequency rises by 0.1 per k, and k starts at first, so a later call continues
    // an earlier one. For example, first = 3000 begins at 305. The PSD cycles through seven values
    // from 1e-3 to 7e-3.
    std::string text;
    // 160 bytes holds the longest layout the tests format, the 96-byte lines.
    char line[160];
    for (int k = first; k < first + count; ++k) {
        std::snprintf(line, sizeof line, format, 5 + 0.1 * k, 1e-3 * (1 + k % 7));
        text += line;
    }
    return text;
}

// The core's reading of bytes from a stream, as the programs read them today.
struct CoreRead {
    // where is set only when the read stopped before the end of input; otherwise it stays empty.
    SpectrumValues values;
    std::optional<SourcePosition> where;
};

// Reads the bytes with the core's reader under the given point limit. The stop offset is turned
// into a line and column while the stream is still open, before fclose.
CoreRead core_read(const std::string& bytes, std::int32_t limit) {
    CoreRead read;
    std::FILE* stream = test::stream_holding(bytes);
    read_spectrum_values(stream, {limit}, read.values);
    if (read.values.stop.end != ReadEnd::end_of_input) read.where = locate(stream, read.values.stop.offset);
    std::fclose(stream);
    return read;
}

// Builds the message the core would give for the same stop, naming the file "run.txt" as
// read_every_way does. This lets the measured reader's stop text be compared with it byte for
// byte.
std::string core_stop_text(const CoreRead& read, std::int32_t limit) {
    const double* const frequency = read.values.frequency.data();
    const auto count = static_cast<std::int32_t>(read.values.frequency.size());
    const BandTable& table = twelfth_octave_bands();
    // The band totals over the twelfth-octave table feed select_report, which the stop text takes
    // as an argument.
    const BandTotals totals = accumulate_points(table, frequency, read.values.psd.data(), count);
    return read_stop_text("run.txt", read.values.stop, read.where, frequency, count, limit,
                          select_report(table, totals, frequency, count), larger_limit_note(limit));
}

// Options that differ from the defaults only in their point limit.
MeasuredOptions limited(std::int32_t max_points) {
    MeasuredOptions options;
    options.max_points = max_points;
    return options;
}

// For each text the measured reader must see bare pairs and give one spectrum. Its points must
// match the core's bit for bit, with the same stop, the same stop text and no notes. The 6000
// lines of "three reads" are 27 bytes each, 162000 in all. That is more than two 64 KiB reads
// (131072) and less than three.
TEST(MeasuredBarePairs, ReadAsTheCoreReadsThem) {
    const struct Case {
        const char* name;
        std::string text;
        std::int32_t limit;
    } cases[] = {
        {"usual lines", "100 0.5\n105 0.7\n200 0.25\n", 20000},
        {"three reads of usual lines", lines_of("%12.4f  %.6e\n", 6000), 20000},
        {"pairs across lines", "100 0.5\n105\n0.7\n", 20000},
        {"a stray letter", "100 0.5\n105 x\n200 0.25\n", 20000},
        {"a NaN where a PSD value is due", "100 NaN\n", 20000},
        {"decimal commas between blanks", "5,0 0,04\n", 20000},
        {"a header and no data line", "Frequency PSD\nno data\n", 20000},
        {"a lone sign at the end", "100 0.5\n-", 20000},
        {"a lone sign and a blank", "100 0.5\n- ", 20000},
        {"a byte-order mark",
         "\xEF\xBB\xBF"
         "100 0.5\n x 1 2\n200 0.25",
         20000},
        {"lone CR lines", "100 0.5\r105 0.7\r#\r200 0.25", 20000},
        {"a number of 400 digits", "100 " + std::string(400, '1') + "\n", 20000},
        {"more points than the limit", "100 0.5\n105 0.7\n200 0.25\n", 2},
        {"the limit reached at a stray byte", "100 0.5\n105 0.7\n!\n200 0.25", 2},
        {"empty", "", 20000},
        {"whitespace alone", " \n\t\r\n", 20000},
    };
    for (const Case& c : cases) {
        const CoreRead core = core_read(c.text, c.limit);
        const MeasuredRead read = read_every_way(c.text, limited(c.limit));
        EXPECT_EQ(read.layout, MeasuredLayout::bare_pairs) << c.name;
        ASSERT_EQ(read.spectra.size(), 1u) << c.name;
        const MeasuredSpectrum& s = read.spectra[0];
        EXPECT_TRUE(test::same_bits(s.values.frequency, core.values.frequency)) << c.name;
        EXPECT_TRUE(test::same_bits(s.values.psd, core.values.psd)) << c.name;
        const ReadStop& a = s.values.stop;
        const ReadStop& b = core.values.stop;
        // Each field of the stop is compared on its own: the kind of end, the byte offset, the
        // byte, the place and whether a PSD value was missing.
        EXPECT_TRUE(a.end == b.end && a.offset == b.offset && a.byte == b.byte && a.place == b.place &&
                    a.psd_missing == b.psd_missing)
            << c.name;
        EXPECT_EQ(test::stop_text(s, c.limit), core_stop_text(core, c.limit)) << c.name;
        // Bare pairs as the core reads them raise no header or unit notes.
        EXPECT_TRUE(s.notes.empty()) << c.name;
    }
}

// The core stops at a stray character in every case; the assert guards that. So c.whole says
// whether the measured reader turned that stop into a whole end of input. The points must match
// the core's either way, and a stop text is given exactly when the data are not whole.
TEST(MeasuredBarePairs, AFooterEndsTheDataWhole) {
    const struct Case {
        const char* name;
        std::string text;
        bool whole;
    } cases[] = {
        {"END", "100 0.5\n105 0.7\nEND\n", true},
        {"a footer of several lines, CR LF", "100 0.5\r\n105 0.7\r\n\r\nEND OF DATA\r\nrms 0.8 g\r\n", true},
        {"a footer line with numbers that are no data", "100 0.5\n  x 1 2\n", true},
        {"END without a line end, after a byte-order mark",
         "\xEF\xBB\xBF"
         "100 0.5\nEND",
         true},
        // Not a footer: data after it, a stray byte within a line, a PSD value missing.
        {"data after the text", "100 0.5\nEND\n200 0.25\n", false},
        {"text after a pair on its line", "100 0.5\n105 0.7 END\n", false},
        // A stop within a line that gave numbers: 0 read as the PSD, then ',' stops.
        {"a decimal comma among pairs", "100 0,5\n200 0,25\n", false},
        {"a frequency without its PSD value", "100\nEND\n", false},
        // Indented data is data, whatever blank indents it.
        {"tab-indented data after the text", "\t100 0.01\n\t101 0.01\nx\n\t103 0.01\n\t104 0.01\n", false},
        {"space-indented data after the text", " 100 0.01\n 101 0.01\nx\n 103 0.01\n 104 0.01\n", false},
        // A line that opens like a number, in any writing of one, is no footer.
        {"a number with a sign and a point after the text", "100 0.5\nEND\n-.5 rms\n", false},
        {"a number with thousands separators after the text",
         "100 0.5\nEND\n1\xC2\xA0"
         "000.5 0.04\n",
         false},
        {"a quoted number after the text", "100 0.5\nEND\n\"105\",0.7\n", false},
    };
    for (const Case& c : cases) {
        const CoreRead core = core_read(c.text, 20000);
        ASSERT_EQ(core.values.stop.end, ReadEnd::stray_character) << c.name;
        const MeasuredRead read = read_every_way(c.text, limited(20000));
        const MeasuredSpectrum& s = read.spectra[0];
        EXPECT_TRUE(test::same_bits(s.values.frequency, core.values.frequency)) << c.name;
        EXPECT_TRUE(test::same_bits(s.values.psd, core.values.psd)) << c.name;
        EXPECT_EQ(s.values.stop.end == ReadEnd::end_of_input, c.whole) << c.name;
        EXPECT_EQ(test::stop_text(s, 20000).empty(), c.whole) << c.name;
    }
}

// The first two numbers of each line of data in text, between blanks, as bare
// pairs (decimal commas made points): the core's reading of them is the reference.
std::string first_two_between_blanks(const std::string& text, bool decimal_commas) {
    // Builds the reference text line by line, splitting at CR or LF. For CR LF the LF then yields
    // an empty line, which sscanf rejects and so adds nothing.
    std::string pairs;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        // Commas become points when decimal, otherwise blanks; semicolons and tabs become blanks,
        // so every layout reduces to tokens between blanks.
        for (char& c : line)
            if (c == ',')
                c = decimal_commas ? '.' : ' ';
            else if (c == ';' || c == '\t')
                c = ' ';
        char frequency[64];
        char psd[64];
        // %63s keeps each token within its 64-byte buffer. A first token opening with F or f drops
        // header lines such as "Frequency (Hz),..." and "f,p".
        if (std::sscanf(line.c_str(), "%63s %63s", frequency, psd) == 2 && frequency[0] != 'F' && frequency[0] != 'f')
            pairs += std::string(frequency) + " " + psd + "\n";
    }
    return pairs;
}

// Long texts cross the 64 KiB reads; both ways, and the core on the same numbers
// between blanks, give the same points.
TEST(DelimitedText, LongTextsReadAsTheCoreReadsTheirNumbers) {
    // After the header "f,p", the second block starts its k at 3000 and the third at 3010, so
    // frequencies keep rising through the change of layout.
    std::string mixed = "f,p\n" + lines_of("%.4f,%.6e\n", 3000);
    mixed += lines_of("%.1f, %.3e\n", 10, 3000);  // another layout for a while
    mixed += lines_of("%.4f,%.6e\n", 3000, 3010);
    // The first block covers k below 3000 and the second resumes at 3001, with the point line
    // between them.
    std::string commas = lines_of("%.4f;%.6e\n", 3000);
    commas += "1000.5;0.25\n";  // a point among commas
    commas += lines_of("%.4f;%.6e\n", 3000, 3001);
    // Every point becomes a comma, and then the one inserted line gets its points back. No
    // generated frequency reaches 1000, so find hits only the inserted line, and its 11 characters
    // are replaced whole.
    for (char& c : commas)
        if (c == '.') c = ',';
    commas.replace(commas.find("1000,5;0,25"), 11, "1000.5;0.25");
    const struct Case {
        const char* name;
        std::string text;
        bool decimal_commas;
    } cases[] = {
        {"CSV with a header", "Frequency (Hz),PSD (g^2/Hz)\n" + lines_of("%.4f,%.6e\n", 6000), false},
        {"CR LF lines", lines_of("%12.4f,%.6e\r\n", 6000), false},
        {"three columns between tabs", lines_of("%.4f\t%.6e\t0.5\n", 6000), false},
        // Lines of 33 to 64 bytes, and lines too long for a layout: read line by line.
        {"lines of 51 bytes", lines_of("%14.6f,%18.10e,1.2345678900e-01\n", 6000), false},
        {"lines of 96 bytes",
         lines_of("%14.6f,%18.10e,1.2345678900e-01,1.2345678901234e+00,1.23456789012345678e-02\n", 3000), false},
        {"layouts that change", mixed, false},
        {"blank lines now and then", lines_of("%.4f;%.6e\n\n", 4000), false},
        {"decimal commas, and a point among them", commas, true},
    };
    // The measured reader, given the text, and the core, given the reference pairs, must agree bit
    // for bit. The count check makes sure that most of each text was read, not a short prefix.
    for (const Case& c : cases) {
        const MeasuredRead read = read_every_way(c.text, limited(20000));
        ASSERT_EQ(read.spectra.size(), 1u) << c.name;
        const CoreRead core = core_read(first_two_between_blanks(c.text, c.decimal_commas), 20000);
        const MeasuredSpectrum& s = read.spectra[0];
        EXPECT_EQ(s.values.stop.end, ReadEnd::end_of_input) << c.name;
        EXPECT_GE(s.values.frequency.size(), 3000u) << c.name;
        EXPECT_TRUE(test::same_bits(s.values.frequency, core.values.frequency)) << c.name;
        EXPECT_TRUE(test::same_bits(s.values.psd, core.values.psd)) << c.name;
    }
}

// The total size of the data lines before the bad line varies across 65536 bytes. The flags below
// confirm that some texts cut before it and some after. "1000.0," is 7 characters, so 'n' is
// column 8, on the line after the before data lines.
TEST(DelimitedText, StopsAtALineThatIsNoDataWhereverTheReadsCutIt) {
    // The line that is no data at every place around the end of the first 64 KiB read.
    bool before_the_cut = false;
    bool after_the_cut = false;
    for (int before = 2990; before < 3040; before += 3) {
        const std::string lines = lines_of("%.4f,%.6e\n", before);
        before_the_cut = before_the_cut || lines.size() < 65536;
        after_the_cut = after_the_cut || lines.size() > 65536;
        const std::string text = lines + "1000.0,n/a\n" + lines_of("%.4f,%.6e\n", 5);
        const MeasuredRead read = read_every_way(text, limited(20000));
        const MeasuredSpectrum& s = read.spectra[0];
        EXPECT_EQ(static_cast<int>(s.values.frequency.size()), before);
        ASSERT_TRUE(s.stop_position.has_value());
        EXPECT_EQ(s.stop_position->line, before + 1);
        EXPECT_EQ(s.stop_position->column, 8);
    }
    // Without both flags, the loop would not test a bad line on each side of the first read's end.
    EXPECT_TRUE(before_the_cut && after_the_cut);
}

TEST(MeasuredHints, SayWhereNumbersArePlainlyInAnotherUnit) {
    std::string kilohertz;
    std::string sparse;
    std::string few;
    // kilohertz runs from 0.005 in steps of 0.0005 to 0.0545, which times 1000 gives the 5 to 54.5
    // of its note. few holds ten points from 0.05 to 0.095. sparse runs from 0.1 in steps of 0.09
    // to 9.01, also below the first band, but too far apart for a hint.
    for (int k = 0; k < 100; ++k) {
        char line[64];
        std::snprintf(line, sizeof line, "%.4f 0.1\n", 0.005 + 0.0005 * k);
        kilohertz += line;
        std::snprintf(line, sizeof line, "%.2f 0.1\n", 0.05 + 0.05 * k / 10);
        if (k < 10) few += line;
        std::snprintf(line, sizeof line, "%.2f 0.1\n", 0.1 + 0.09 * k);
        sparse += line;
    }
    const struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> notes;
    } cases[] = {
        {"levels all below zero",
         "100 -30\n105 -20.5\n200 -25\n",
         {"run.txt: every PSD value is zero or below (from -30 to -20.5): most likely levels in dB, not EU^2/Hz; a "
          "level L in dB is 10^(L/10) times its reference (1 EU^2/Hz for dB re 1 EU^2/Hz)"}},
        {"levels about zero",
         "100 -3\n105 12\n200 0\n",
         {"run.txt: the PSD values run from -3 to 12, some below zero: most likely levels in dB, not EU^2/Hz; a "
          "level L in dB is 10^(L/10) times its reference (1 EU^2/Hz for dB re 1 EU^2/Hz)"}},
        {"a PSD named in its header",
         "f,PSD (g^2/Hz)\n100,-30\n",
         {"run.txt: skipped 1 header line before the data on line 2: 'f,PSD (g^2/Hz)'",
          "run.txt: every PSD value is zero or below (from -30 to -30): most likely levels in dB, not g^2/Hz; a "
          "level L in dB is 10^(L/10) times its reference (1 g^2/Hz for dB re 1 g^2/Hz)"}},
        {"frequencies in kHz",
         kilohertz,
         {"run.txt: every frequency lies below 9.7153 Hz, where the first band begins, and its 100 points lie 0.0005 "
          "apart: most likely kHz, not Hz; in Hz they run from 5 to 54.5 (each value times 1000)"}},
        // No hint: values a PSD can have, a dead channel, a value beyond any level
        // in dB, too few low frequencies, or low frequencies far apart.
        {"positive values", "100 30\n105 20\n", {}},
        {"all zero", "100 0\n105 0\n", {}},
        {"a negative value beyond the range of levels", "100 -500\n105 3\n", {}},
        {"ten low frequencies", few, {}},
        {"low frequencies 0.09 Hz apart", sparse, {}},
    };
    for (const Case& c : cases) {
        const MeasuredRead read = read_every_way(c.text, limited(20000));
        // The notes are compared whole and in order, so a header note must come before the unit
        // hint.
        EXPECT_EQ(read.spectra[0].notes, c.notes) << c.name;
    }
}

// The writer loops because write may take only part of the text. Closing the write end is what
// lets the reader see the end of input. join comes after reading: while the pipe is full the
// writer blocks until read_measured drains it, so joining first could hang. fclose also closes the
// read end that fdopen wrapped.
TEST(MeasuredFile, APipeIsReadAsTheFileItCarries) {
    const std::string text = "Frequency,PSD\n" + lines_of("%.4f,%.6e\n", 6000) + "END\n";
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::thread writer([&] {
        std::size_t at = 0;
        while (at < text.size()) {
            const ssize_t wrote = write(ends[1], text.data() + at, text.size() - at);
            if (wrote <= 0) break;
            at += static_cast<std::size_t>(wrote);
        }
        close(ends[1]);
    });
    std::FILE* stream = fdopen(ends[0], "rb");
    ASSERT_NE(stream, nullptr);
    const MeasuredRead piped = read_measured(stream, "run.txt", limited(20000));
    writer.join();
    std::fclose(stream);
    const MeasuredRead read = read_every_way(text, limited(20000));
    ASSERT_EQ(piped.spectra.size(), 1u);
    EXPECT_EQ(piped.spectra[0].notes, read.spectra[0].notes);
    EXPECT_TRUE(test::same_bits(piped.spectra[0].values.psd, read.spectra[0].values.psd));
    // 6000 points: the header and the END footer add none.
    EXPECT_EQ(piped.spectra[0].values.frequency.size(), 6000u);
}

}  // namespace
}  // namespace psdbands
