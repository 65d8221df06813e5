// psdbands-psd end to end: universal files (dataset 58 in ASCII, 58b in either
// byte order, a record alone), WAV files of each sample format, delimited text
// with and without a time column, each PSD file against scipy.signal.welch of
// the very samples the file holds; the inputs refused with their reason and no
// PSD; and the PSD files read by psdbands-plot, psdbands-check and
// psdbands-envelope with their unit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "text/output_kinds.h"
#include "portable_random.h"
#include "psd_reference.h"
#include "test_support.h"
#include "uff_fixture.h"

namespace psdbands {
namespace {

using test::ProgramResult;
using test::TempFolder;

// Runs psdbands-psd inside the folder with standard input already at its end, so a program that
// tried to read it would see no data; every test in this file starts the program through here.
ProgramResult run_psd(const TempFolder& folder, const std::vector<std::string>& args) {
    return test::run_in(folder, PSDBANDS_PSD_EXE, test::Stdin::at_end, args);
}

// count samples m / 8 for whole m below 8,000 in magnitude: exact in the five
// decimals of a universal file's single precision field, and in a float.
std::vector<double> eighths(std::size_t count, std::uint64_t seed) {
    test::PortableRandom random(seed);
    std::vector<double> x(count);
    // Picks a whole m in [-8000, 7999] and divides by 8: u = 0.75 gives floor(12000 - 8000) =
    // 4000, so the sample is 500.
    for (double& value : x) value = std::floor(random.uniform() * 16000.0 - 8000.0) / 8.0;
    return x;
}

std::vector<double> noise(std::size_t count, std::uint64_t seed, double amplitude) {
    test::PortableRandom random(seed);
    std::vector<double> x(count);
    for (double& value : x) {
        // Twelve uniforms summed less 6 have mean 0 and variance 12 × 1/12 = 1, so each value is
        // roughly normal with amplitude as its standard deviation, and the same seed gives the
        // same samples on every platform.
        double sum = -6.0;
        for (int k = 0; k < 12; ++k) sum += random.uniform();
        value = amplitude * sum;
    }
    return x;
}

test::UffRecord time_record(const std::string& name, std::vector<double> values, int ordinate_type, double increment,
                            const std::string& units) {
    // Function type 1 marks a time response, the only kind psdbands-psd computes from; the refusal
    // of a file without one names dataset 58 of function type 1.
    test::UffRecord record;
    record.id_line = name;
    record.function_type = 1;
    record.ordinate_type = ordinate_type;
    record.minimum = 0.0;
    // The increment is the time step, so 1e-3 is read back as a rate of 1,000 Hz.
    record.increment = increment;
    record.real = std::move(values);
    record.numerator_units = units;
    record.quantity = 12;
    return record;
}

// A WAV file of interleaved values as stored: whole numbers for PCM of bits bits,
// or floating point of 32 or 64 bits.
std::string wav(int channels, int rate, int bits, bool floating, const std::vector<double>& values) {
    std::string data;
    for (double value : values) {
        std::uint64_t word = 0;
        if (floating && bits == 32) {
            const float narrow = static_cast<float>(value);
            std::uint32_t w32;
            std::memcpy(&w32, &narrow, 4);
            word = w32;
        } else if (floating) {
            std::memcpy(&word, &value, 8);
        } else {
            // PCM values go through a signed 64-bit integer, so a negative value keeps its two's
            // complement bits: -1 at 16 bits is stored as the bytes FF FF.
            word = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
        }
        // Only the low bits / 8 bytes are kept, least significant first: 3 bytes per value at 24
        // bits, 8 for a double.
        for (int b = 0; b < bits / 8; ++b) data += static_cast<char>((word >> (8 * b)) & 0xFF);
    }
    // Writes the low `bytes` bytes of value in little-endian order, the byte order of every RIFF
    // field.
    const auto le = [](std::uint32_t value, int bytes) {
        std::string text;
        for (int b = 0; b < bytes; ++b) text += static_cast<char>((value >> (8 * b)) & 0xFF);
        return text;
    };
    // Block align is the size of one frame: 2 channels of 16 bits give 4 bytes, and a byte rate of
    // 8000 × 4 = 32,000.
    const std::uint32_t block = static_cast<std::uint32_t>(channels * bits / 8);
    // Format tag 3 is IEEE floating point and 1 is PCM; the fmt chunk comes to 16 bytes.
    std::string fmt = le(floating ? 3 : 1, 2) + le(static_cast<std::uint32_t>(channels), 2) +
                      le(static_cast<std::uint32_t>(rate), 4) + le(static_cast<std::uint32_t>(rate) * block, 4) +
                      le(block, 2) + le(static_cast<std::uint32_t>(bits), 2);
    std::string body = "WAVEfmt " + le(static_cast<std::uint32_t>(fmt.size()), 4) + fmt;
    // Only floating point files get a fact chunk; it holds the number of frames, values over
    // channels.
    if (floating) body += "fact" + le(4, 4) + le(static_cast<std::uint32_t>(values.size() / channels), 4);
    body += "data" + le(static_cast<std::uint32_t>(data.size()), 4) + data;
    // The RIFF size counts every byte after its own field: "WAVE" and all the chunks.
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// The lines of a delimited text: a time column at rate (none when rate is 0) and
// the channels, with delimiter and, when comma is set, decimal commas.
std::string text_of(const std::string& header, double rate, const std::vector<std::vector<double>>& channels,
                    char delimiter, bool comma) {
    std::string text = header + "\n";
    for (std::size_t i = 0; i < channels[0].size(); ++i) {
        std::vector<double> row;
        // The time column is i / rate, so at 1024 Hz the fourth row reads 0.0029296875.
        if (rate > 0) row.push_back(static_cast<double>(i) / rate);
        for (const std::vector<double>& channel : channels) row.push_back(channel[i]);
        for (std::size_t k = 0; k < row.size(); ++k) {
            char number[40];
            // %.17g prints enough digits for the program to read back exactly the double written,
            // so the reference sees the same samples.
            std::snprintf(number, sizeof number, "%.17g", row[k]);
            std::string field = number;
            // Every point becomes a comma, the time column's included, so such a text needs a
            // delimiter other than the comma.
            if (comma)
                for (char& c : field)
                    if (c == '.') c = ',';
            // The delimiter goes before every field but the first.
            text += (k ? std::string(1, delimiter) : "") + field;
        }
        text += "\n";
    }
    return text;
}

// An output of psdbands-psd split into its comment lines, its header and its two columns.
struct PsdFile {
    std::vector<std::string> comments;
    std::string header;
    std::vector<double> frequency;
    std::vector<double> psd;
};

PsdFile read_psd_file(const std::string& text) {
    PsdFile file;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // A line opening with # is a comment; the first other line is the header, and each later
        // one splits at its first comma into frequency and PSD.
        if (line.rfind("#", 0) == 0)
            file.comments.push_back(line);
        else if (file.header.empty())
            file.header = line;
        else {
            const std::size_t comma = line.find(',');
            file.frequency.push_back(std::strtod(line.substr(0, comma).c_str(), nullptr));
            file.psd.push_back(std::strtod(line.substr(comma + 1).c_str(), nullptr));
        }
    }
    return file;
}

// One PSD file an input gives: its name, the samples it is computed from, the
// rate, and the unit its header names.
struct ExpectedPsd {
    // The name of the PSD file expected in the folder.
    std::string output;
    // The samples in the units the PSD file should use, given to the reference computation as they
    // are.
    std::vector<double> samples;
    double rate;
    // The header line the file must carry, word for word.
    std::string header;
};

struct InputCase {
    const char* name;
    std::string input;  // file name
    std::string bytes;
    // The first argument is read again when the reference is computed, to tell --resolution from
    // --segment.
    std::vector<std::string> args;
    std::vector<ExpectedPsd> outputs;
    // Checked only when not empty, as a part of standard error.
    std::string note;  // a fragment of standard error, or ""
};

// The segment every case asks for with --segment 256, and the reference then uses.
constexpr long SEGMENT = 256;

std::vector<InputCase> input_cases() {
    std::vector<InputCase> cases;
    // 1 / 1e-3 = 1000 Hz.
    const double uff_rate = 1.0 / 1e-3;  // the rate as read from an increment of 1.00000E-03
    {
        // The case name calls ordinate types 4 and 2 double and single precision; the outputs are
        // numbered by record position, so the skipped spectral record leaves #1 and #3.
        const std::vector<double> a = eighths(3000, 1), b = eighths(2000, 2);
        test::UffRecord psd;  // a spectral record, skipped with a line
        psd.real = {1.0, 2.0, 3.0};
        cases.push_back({"dataset 58 in ASCII, double and single precision, a PSD record skipped",
                         "run.unv",
                         test::uff_ascii(time_record("Accel 1", a, 4, 1e-3, "g")) + test::uff_ascii(psd) +
                             test::uff_ascii(time_record("Mic", b, 2, 1e-3, "Pa")),
                         {"--segment", "256", "run.unv"},
                         {{"run.1.psd.csv", a, uff_rate, "Frequency (Hz),PSD (g^2/Hz)"},
                          {"run.3.psd.csv", b, uff_rate, "Frequency (Hz),PSD (Pa^2/Hz)"}},
                         "skipped 1 record of other functions (#2"});
    }
    {
        // The second record is written with true, big endian by the case's name; both records give
        // PSD files numbered by their position.
        const std::vector<double> a = noise(5000, 3, 0.5), b = eighths(1000, 4);
        cases.push_back({"dataset 58b, little and big endian",
                         "run.uff",
                         test::uff_binary(time_record("Accel 1", a, 4, 1e-3, "g")) +
                             test::uff_binary(time_record("Accel 2", b, 2, 1e-3, "g"), true),
                         {"--segment", "256", "run.uff"},
                         {{"run.1.psd.csv", a, uff_rate, "Frequency (Hz),PSD (g^2/Hz)"},
                          {"run.2.psd.csv", b, uff_rate, "Frequency (Hz),PSD (g^2/Hz)"}},
                         ""});
        // The "#2" after the file name picks one record by its position, so only run.2.psd.csv is
        // expected.
        cases.push_back({"FILE#2 alone",
                         "run.uff",
                         test::uff_binary(time_record("Accel 1", a, 4, 1e-3, "g")) +
                             test::uff_binary(time_record("Accel 2", b, 2, 1e-3, "g"), true),
                         {"--segment", "256", "run.uff#2"},
                         {{"run.2.psd.csv", b, uff_rate, "Frequency (Hz),PSD (g^2/Hz)"}},
                         ""});
    }
    {
        // PCM of 16 bits, two channels: full scale is 2^15.
        const std::vector<double> left = eighths(4000, 5), right = eighths(4000, 6);
        std::vector<double> stored, l, r;
        for (std::size_t i = 0; i < left.size(); ++i) {
            // The file stores left × 8 and right × 8 interleaved, whole numbers in [-8000, 7999].
            stored.insert(stored.end(), {left[i] * 8, right[i] * 8});  // whole numbers
            // The PSD is in full-scale units, so stored 4000 is expected as 4000 / 32768 =
            // 0.1220703125.
            l.push_back(left[i] * 8 / 32768.0);
            r.push_back(right[i] * 8 / 32768.0);
        }
        cases.push_back({"WAV, PCM of 16 bits, two channels",
                         "run.wav",
                         wav(2, 8000, 16, false, stored),
                         {"--segment", "256", "run.wav"},
                         {{"run.channel_1.psd.csv", l, 8000.0, "Frequency (Hz),PSD (FS^2/Hz)"},
                          {"run.channel_2.psd.csv", r, 8000.0, "Frequency (Hz),PSD (FS^2/Hz)"}},
                         "its values are the file's own"});
        std::vector<double> pcm24, scaled24;
        for (double value : left) {
            // m / 8 × 1000 = 125 m is whole and stays within ±1,000,000, inside the 2^23 of 24-bit
            // PCM.
            pcm24.push_back(value * 1000);
            // Full scale at 24 bits is 2^23, then --scale 2.5: stored 1000 is expected as 1000 /
            // 8388608 × 2.5 ≈ 0.000298.
            scaled24.push_back(value * 1000 / 8388608.0 * 2.5);
        }
        cases.push_back({"WAV, PCM of 24 bits, scaled",
                         "run.wav",
                         wav(1, 4000, 24, false, pcm24),
                         {"--segment", "256", "--scale", "2.5", "--units", "g", "run.wav"},
                         {{"run.psd.csv", scaled24, 4000.0, "Frequency (Hz),PSD (g^2/Hz)"}},
                         ""});
        const std::vector<double> f = noise(3000, 7, 0.1);
        std::vector<double> as_float;
        // The file holds floats, so the reference gets the samples rounded to float as the file
        // holds them.
        for (double value : f) as_float.push_back(static_cast<float>(value));
        cases.push_back({"WAV, floating point of 32 bits",
                         "run.wav",
                         wav(1, 48000, 32, true, f),
                         {"--segment", "256", "run.wav"},
                         {{"run.psd.csv", as_float, 48000.0, "Frequency (Hz),PSD (FS^2/Hz)"}},
                         ""});
        // A double is stored whole, so f itself is the expected signal; the compound unit is
        // bracketed before it is squared in the header.
        cases.push_back({"WAV, floating point of 64 bits",
                         "run.wav",
                         wav(1, 48000, 64, true, f),
                         {"--segment", "256", "--units", "m/s^2", "run.wav"},
                         {{"run.psd.csv", f, 48000.0, "Frequency (Hz),PSD ((m/s^2)^2/Hz)"}},
                         ""});
    }
    {
        const std::vector<double> a = noise(2000, 8, 1.0), b = noise(2000, 9, 0.01);
        // The column is named without its unit, while the header's "(Pa)" gives the PSD's unit;
        // the rate comes from the time column.
        cases.push_back({"text, semicolons and decimal commas, a channel by name",
                         "run.txt",
                         "# a measured run\n" + text_of("Time (s);Accel (g);Mic 02 (Pa)", 1024.0, {a, b}, ';', true),
                         {"--segment", "256", "--columns", "Mic 02", "run.txt"},
                         {{"run.psd.csv", b, 1024.0, "Frequency (Hz),PSD (Pa^2/Hz)"}},
                         ""});
        // With no time column the rate comes from --rate, and the columns take the names of the
        // header with the unit EU.
        cases.push_back({"text without a time column, at --rate",
                         "run.csv",
                         text_of("Left,Right", 0, {a, b}, ',', false),
                         {"--resolution", "8", "--rate", "2048", "run.csv"},
                         {{"run.Left.psd.csv", a, 2048.0, "Frequency (Hz),PSD (EU^2/Hz)"},
                          {"run.Right.psd.csv", b, 2048.0, "Frequency (Hz),PSD (EU^2/Hz)"}},
                         ""});
    }
    return cases;
}

TEST(PsdProgram, EachKindOfInputGivesTheReferencePsdOfItsSamples) {
    for (const InputCase& c : input_cases()) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write(c.input, c.bytes);
        const ProgramResult run = run_psd(folder, c.args);
        // A failed run ends this case before its outputs are read.
        ASSERT_EQ(run.status, 0) << run.err;
        if (!c.note.empty()) {
            EXPECT_NE(run.err.find(c.note), std::string::npos) << run.err;
        }
        for (const ExpectedPsd& expected : c.outputs) {
            SCOPED_TRACE(expected.output);
            ASSERT_TRUE(folder.exists(expected.output)) << run.out;
            EXPECT_NE(run.out.find("Wrote " + expected.output), std::string::npos) << run.out;
            const PsdFile file = read_psd_file(folder.read(expected.output));
            EXPECT_EQ(file.header, expected.header);
            // --resolution 8 at 2048 Hz gives a segment of 2048 / 8 = 256, the same size as
            // --segment 256.
            const long segment = c.args[0] == "--resolution" ? 256 : SEGMENT;  // 2048 Hz over 8 Hz
            // The reference is Welch's method with 50 % overlap, a Hann window and constant
            // detrending, the settings the file's comment lines state.
            const test::ReferencePsd reference = test::reference_psd(folder.path(), expected.samples, expected.rate,
                                                                     segment, segment / 2, "hann", "constant");
            // The skip ends the whole test, not only this case.
            if (!reference.computed) GTEST_SKIP() << "Python 3 with NumPy and SciPy could not be run";
            EXPECT_EQ(test::psd_disagreement(file.psd, reference.psd), "");
            EXPECT_EQ(test::psd_disagreement(file.frequency, reference.frequency), "");
            // The fifth comment line states the degrees of freedom, with the same two decimals as
            // the reference's value formatted here.
            ASSERT_EQ(file.comments.size(), 5u);
            char dof[64];
            std::snprintf(dof, sizeof dof, "# degrees of freedom %.2f", reference.degrees_of_freedom);
            EXPECT_EQ(file.comments[4], dof);
        }
    }
}

// The comment lines above the header, word for word, and the summary's line.
TEST(PsdProgram, StatesHowThePsdWasComputed) {
    TempFolder folder;
    // 79,292 samples at 65,536 Hz, with the standard deviation of the noise about 0.0143.
    folder.write("mic.csv",
                 text_of("Time (s),Mic 01 (Pa)", 65536.0, {noise(79292, 11, 0.0143 / std::sqrt(1.0))}, ',', false));
    // 65536 / 16 gives a segment of 4096 and half of it, 2048, as the overlap.
    const ProgramResult run = run_psd(folder, {"--resolution", "16", "--window", "hann", "mic.csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const PsdFile file = read_psd_file(folder.read("mic.psd.csv"));
    // Averages are (79292 − 4096) / 2048 rounded down, 36, plus 1 = 37; they cover 4096 + 36 ×
    // 2048 = 77,824 samples, leaving the 1,468 the summary names.
    const std::vector<std::string> comments = {
        "# PSD by psdbands-psd " + std::string(PROGRAM_VERSION) + " of mic.csv, Mic 01",
        "# sampling rate 65536 Hz; segment 4096 samples (16 Hz)",
        "# window hann; overlap 2048 samples (50 %); detrend constant",
        "# averages 37",
        "# degrees of freedom 70.21",
    };
    EXPECT_EQ(file.comments, comments);
    EXPECT_NE(run.out.find("Mic 01 (mic.csv): 79,292 samples at 65,536 Hz, 37 averages of 4,096 (16 Hz), Hann, 50 % "
                           "(the last 1,468 samples, short of a segment, left out); about 70 equivalent degrees of "
                           "freedom; 0.0143 Pa rms in time, 0.0143 Pa rms in the PSD over 0\u201332,768 Hz"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.err.find("differs"), std::string::npos) << run.err;
}

// A record cut short, a sample that is no number, a rate of 0, too few samples:
// a line naming the input and the reason, status 1 (64 for options), and no PSD.
TEST(PsdProgram, RefusesInputsThatCannotGiveATruePsd) {
    const std::vector<double> x = eighths(1000, 12);
    test::UffRecord claims_more = time_record("A", x, 4, 1e-3, "g");
    // The record declares 2,000 values while it holds 1,000, so 8,000 bytes of doubles stand
    // against the 16,000 declared.
    claims_more.record7 = "         4      2000         1  0.00000E+00  1.00000E-03  0.00000E+00";
    test::UffRecord zero_rate = time_record("A", x, 4, 1e-3, "g");
    // The same record with a time increment of 0.
    zero_rate.record7 = "         4      1000         1  0.00000E+00  0.00000E+00  0.00000E+00";
    std::vector<double> with_nan = x;
    // Index 700 is counted from 1 in the message, as sample 701.
    with_nan[700] = std::nan("");
    const std::vector<double> wav_nan = {0.5, 0.25, std::nan(""), 0.0};
    std::string uneven = text_of("t,a", 100.0, {x}, ',', false);
    uneven.replace(uneven.find("\n0.5,"), 5, "\n0.505,");
    struct Refusal {
        const char* name;
        std::string input;
        std::string bytes;
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Refusal refusals[] = {
        {"58b claims more values than its bytes",
         "run.uff",
         test::uff_binary(claims_more),
         {"run.uff"},
         1,
         "run.uff#1: declares 2,000 values (16,000 bytes) but its dataset holds 8,000 bytes"},
        {"58 ends before its values",
         "run.unv",
         test::uff_ascii(claims_more),
         {"run.unv"},
         1,
         "run.unv#1: the record ends after 1,000 of the 2,000 values it declares"},
        {"a NaN sample",
         "run.uff",
         test::uff_binary(time_record("A", with_nan, 4, 1e-3, "g")),
         {"run.uff"},
         1,
         "run.uff#1: sample 701 is NaN; no PSD is computed from it"},
        {"a NaN sample in a text",
         "run.csv",
         "t,a\n0,1\n0.01,2\n0.02,nan\n0.03,4\n",
         {"--segment", "2", "run.csv"},
         1,
         "run.csv:4:1: sample 3 is NaN"},
        {"a NaN sample in a WAV file",
         "run.wav",
         wav(1, 100, 64, true, wav_nan),
         {"--segment", "2", "run.wav"},
         1,
         "run.wav: sample 3 is NaN"},
        {"a WAV file whose data chunk claims more than it holds",
         "run.wav",
         wav(1, 100, 16, false, std::vector<double>(1000, 7.0)).substr(0, 1044),
         {"--segment", "2", "run.wav"},
         1,
         "run.wav: its data chunk declares 2,000 bytes but the file holds 1,000 of them"},
        {"a time increment of 0",
         "run.uff",
         test::uff_binary(zero_rate),
         {"run.uff"},
         1,
         "run.uff#1: its time increment is 0"},
        {"a rate of 0",
         "run.csv",
         text_of("a", 0, {x}, ',', false),
         {"--rate", "0", "run.csv"},
         64,
         "--rate must be above 0, not 0"},
        {"a negative rate",
         "run.csv",
         text_of("a", 0, {x}, ',', false),
         {"--rate", "-100", "run.csv"},
         64,
         "--rate must be above 0, not -100"},
        {"fewer samples than one segment",
         "run.uff",
         test::uff_binary(time_record("A", x, 4, 1e-3, "g")),
         {"--segment", "1024", "run.uff"},
         1,
         "run.uff#1: holds 1,000 samples, fewer than one segment of 1,024"},
        {"a resolution finer than the record allows",
         "run.uff",
         test::uff_binary(time_record("A", x, 4, 1e-3, "g")),
         {"--resolution", "0.5", "run.uff"},
         1,
         "holds 1,000 samples, fewer than one segment of 2,000 (a resolution of 0.5 Hz at 1,000 Hz); ask for a "
         "coarser --resolution (1 Hz or more)"},
        {"times not evenly spaced",
         "run.csv",
         uneven,
         {"run.csv"},
         1,
         "run.csv:52:1: the time steps from 0.49 to 0.505 s"},
        {"no time response",
         "run.uff",
         test::uff_binary(test::UffRecord{}),
         {"run.uff"},
         1,
         "run.uff: holds no time response (dataset 58 of function type 1), only 1 record of other functions (#1 "},
    };
    // Each refusal must give its status and message, report no "Wrote" line, and leave neither a
    // single nor a numbered PSD file.
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        TempFolder folder;
        folder.write(r.input, r.bytes);
        const ProgramResult run = run_psd(folder, r.args);
        EXPECT_EQ(run.status, r.status);
        EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out.find("Wrote"), std::string::npos) << run.out;
        for (const char* output : {"run.psd.csv", "run.1.psd.csv"}) EXPECT_FALSE(folder.exists(output));
    }
}

// A PSD file opens as psdbands-psd's own output and no other program's: a second
// run replaces it, a file of the user's under its name is kept unless --force.
TEST(PsdProgram, ReplacesItsOwnOutputsAlone) {
    TempFolder folder;
    folder.write("run.csv", text_of("t,a", 100.0, {noise(1000, 14, 1.0)}, ',', false));
    ASSERT_EQ(run_psd(folder, {"run.csv"}).status, 0);
    // Only the opening bytes of the file are looked at to tell whose output it is.
    const std::string opening = folder.read("run.psd.csv").substr(0, opening_bytes());
    for (const char* program : {"psdbands-psd", "psdbands-plot", "psdbands-check", "psdbands-envelope"})
        EXPECT_EQ(opens_as_output_of(program, opening), std::string(program) == "psdbands-psd") << program;
    // A second run with another segment replaces its own file without --force.
    EXPECT_EQ(run_psd(folder, {"--segment", "100", "run.csv"}).status, 0);
    // A file of the user's under the same name, which opens as no program's output.
    folder.write("run.psd.csv", "my notes\n");
    const ProgramResult kept = run_psd(folder, {"run.csv"});
    // The run refuses, names the file it would replace, and leaves it as it was.
    EXPECT_EQ(kept.status, 1);
    EXPECT_NE(kept.err.find("run.psd.csv"), std::string::npos) << kept.err;
    EXPECT_EQ(folder.read("run.psd.csv"), "my notes\n");
    // --force replaces even a file that is not the program's own.
    EXPECT_EQ(run_psd(folder, {"--force", "run.csv"}).status, 0);
    EXPECT_NE(folder.read("run.psd.csv"), "my notes\n");
}

// The PSD file is a spectrum every companion reads, with the unit it names; the
// check judges its lines with the degrees of freedom the file states.
TEST(PsdProgram, CompanionsReadThePsdWithItsUnit) {
    TempFolder folder;
    // At 8192 Hz, --resolution 4 makes segments of 2048 samples out of 40,000.
    folder.write("shaker.csv", text_of("Time (s),Accel (g)", 8192.0, {noise(40000, 13, 3.0)}, ',', false));
    ASSERT_EQ(run_psd(folder, {"--resolution", "4", "shaker.csv"}).status, 0);
    // A profile of breakpoints and slopes for psdbands-check.
    folder.write("profile.txt", "20 0.026\n50 +6dB/oct\n800 0.16\n2000 -6 dB/oct\n");
    const ProgramResult plot = test::run_in(folder, PSDBANDS_PLOT_EXE, test::Stdin::at_end, {"shaker.psd.csv"});
    EXPECT_EQ(plot.status, 0) << plot.err;
    EXPECT_NE(folder.read("shaker.psd.svg").find("g²/Hz"), std::string::npos);
    const ProgramResult check =
        test::run_in(folder, PSDBANDS_CHECK_EXE, test::Stdin::at_end, {"--profile", "profile.txt", "shaker.psd.csv"});
    // The spectrum may pass or fail the profile; only the statuses of an error (1) and of a
    // mistaken option (64) are ruled out.
    EXPECT_NE(check.status, 1) << check.err;
    EXPECT_NE(check.status, 64) << check.err;
    EXPECT_NE(check.out.find("g rms"), std::string::npos) << check.out;
    const std::string psd_file = folder.read("shaker.psd.csv");
    const std::string stated = "# degrees of freedom ";
    const std::size_t line = psd_file.find(stated);
    ASSERT_NE(line, std::string::npos) << psd_file;
    // strtod reads the number after the stated words and stops at the end of its line.
    const double file_dof = std::strtod(psd_file.c_str() + line + stated.size(), nullptr);
    const std::string judged = "; lines judged with ";
    const std::size_t clause = check.out.find(judged);
    ASSERT_NE(clause, std::string::npos) << check.out;
    char* words = nullptr;
    // words is left pointing at the text just after the number the check used.
    const double used = std::strtod(check.out.c_str() + clause + judged.size(), &words);
    // The file states two decimals and the summary may round otherwise, so 0.05 of slack.
    EXPECT_NEAR(used, file_dof, 0.05) << check.out;
    // rfind at 0 tests that the rest of the clause starts with these words.
    EXPECT_EQ(std::string(words).rfind(" degrees of freedom (the file's)\n", 0), 0u) << check.out;
    const ProgramResult envelope =
        test::run_in(folder, PSDBANDS_ENVELOPE_EXE, test::Stdin::at_end, {"-o", "env", "shaker.psd.csv"});
    EXPECT_EQ(envelope.status, 0) << envelope.err;
    EXPECT_NE(folder.read("env.svg").find("g²/Hz"), std::string::npos);
}

}  // namespace
}  // namespace psdbands
