// The benchmark's spectrum in every layout (see measured_inputs.h).
#include "measured_inputs.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "uff_fixture.h"

namespace psdbands::bench {

namespace {

// Frequencies run from 5 Hz upward in 0.1 Hz steps, so point 19999 lies at 2004.9 Hz.
double frequency_of(int k) { return 5 + 0.1 * k; }
// The PSD stays between 0.5e-3 and 2.5e-3, never zero or negative; at k = 0 it is 1.5e-3.
double psd_of(int k) { return 1e-3 * (1.5 + std::sin(k * 0.01)); }

// The spectrum written line by line with format after header; decimal commas for points.
std::string lines_of(const char* header, const char* format, bool decimal_comma) {
    std::string bytes = header;
    char line[96];
    for (int k = 0; k < INPUT_POINTS; ++k) {
        // Each formatted line has to fit in 96 bytes; the tab layout's third column is fixed text
        // inside the format itself.
        std::snprintf(line, sizeof line, format, frequency_of(k), psd_of(k));
        // Every point in the line is replaced, the exponent's mantissa included:
        // "5.0000;1.500000e-03" becomes "5,0000;1,500000e-03".
        if (decimal_comma)
            for (char* c = line; *c != '\0'; ++c)
                if (*c == '.') *c = ',';
        bytes += line;
    }
    return bytes;
}

// The spectrum as one record of a universal file.
std::string universal_file(int ordinate_type, bool even, bool binary) {
    test::UffRecord record;
    record.ordinate_type = ordinate_type;
    record.even = even;
    // Matches the 0.1 Hz spacing of frequency_of; an even record gets no abscissa, only this
    // increment.
    record.increment = 0.1;
    for (int k = 0; k < INPUT_POINTS; ++k) {
        record.real.push_back(psd_of(k));
        if (!even) record.abscissa.push_back(frequency_of(k));
    }
    return binary ? test::uff_binary(record) : test::uff_ascii(record);
}

}  // namespace

const std::vector<MeasuredInput>& measured_inputs() {
    // Built once, on the first call from any caller; the bare pairs come first because
    // measured_input falls back to front().
    static const std::vector<MeasuredInput> inputs = {
        {"bare_pairs", lines_of("", "%12.4f  %.6e\n", false)},
        {"csv", lines_of("Frequency (Hz),PSD (g^2/Hz)\n", "%.4f,%.6e\n", false)},
        {"csv_aligned", lines_of("", "%12.4f,%14.6e\n", false)},
        {"semicolon_decimal_comma", lines_of("Frequenz;PSD\n", "%.4f;%.6e\n", true)},
        {"tab_three_columns", lines_of("f\tch1\tch2\n", "%.4f\t%.6e\t1.000000e-03\n", false)},
        {"uff_binary_double_even", universal_file(4, true, true)},
        {"uff_binary_single_uneven", universal_file(2, false, true)},
        {"uff_ascii_double_even", universal_file(4, true, false)},
    };
    return inputs;
}

const std::string& measured_input(const char* name) {
    for (const MeasuredInput& input : measured_inputs())
        if (std::strcmp(input.name, name) == 0) return input.bytes;
    // A name that matches nothing, whether a typo or an unknown layout, silently yields the bare
    // pairs; name must not be null for strcmp.
    return measured_inputs().front().bytes;
}

}  // namespace psdbands::bench
