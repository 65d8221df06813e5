// Runs the reference script and reads its answer back; compares spectra.
#include "psd_reference.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace psdbands::test {

namespace {

// Agreement asked of every PSD value: a relative 1e-12, or 1e-12 of the largest
// value (where the density is far below its peak, rounding in either
// transform leaves more than 1e-12 of such a small value).
constexpr double PSD_TOLERANCE = 1e-12;

}  // namespace

// Writes the samples as raw native doubles to a scratch file, runs the script on it, then reads
// its raw double output back; any failure before the read leaves computed false.
ReferencePsd reference_psd(const std::string& folder, const std::vector<double>& samples, double rate, long segment,
                           long overlap, const std::string& window, const std::string& detrend) {
    ReferencePsd reference;
    const std::string in = folder + "/reference-in.f64";
    const std::string out = folder + "/reference-out.f64";
    std::FILE* file = std::fopen(in.c_str(), "wb");
    if (file == nullptr) return reference;
    std::fwrite(samples.data(), sizeof(double), samples.size(), file);
    std::fclose(file);
    char rate_text[64];
    // %.17g gives enough digits for the rate to reach the script as the same double.
    std::snprintf(rate_text, sizeof rate_text, "%.17g", rate);
    const std::string command = std::string(PSDBANDS_PYTHON) + " " + PSDBANDS_PSD_REFERENCE + " " + in + " " +
                                rate_text + " " + std::to_string(segment) + " " + std::to_string(overlap) + " " +
                                window + " " + detrend + " " + out;
    // A nonzero status from the shell command counts as failure, so the caller sees an uncomputed
    // reference and can skip.
    if (std::system(command.c_str()) != 0) return reference;
    file = std::fopen(out.c_str(), "rb");
    if (file == nullptr) return reference;
    std::vector<double> values;
    double value = 0.0;
    while (std::fread(&value, sizeof value, 1, file) == 1) values.push_back(value);
    std::fclose(file);
    // The script's output is one degrees-of-freedom value, then the frequencies, then the
    // densities, in equal counts: 7 values give bins = 3, frequencies values[1..3] and densities
    // values[4..6].
    const std::size_t bins = (values.size() - 1) / 2;
    reference.computed = !values.empty();
    reference.degrees_of_freedom = values[0];
    reference.frequency.assign(values.begin() + 1, values.begin() + 1 + static_cast<long>(bins));
    reference.psd.assign(values.begin() + 1 + static_cast<long>(bins), values.end());
    return reference;
}

// A size mismatch is reported before any value is compared.
std::string psd_disagreement(const std::vector<double>& actual, const std::vector<double>& expected) {
    if (actual.size() != expected.size())
        return std::to_string(actual.size()) + " values where the reference has " + std::to_string(expected.size());
    // The largest magnitude in expected sets the absolute floor of the tolerance.
    double largest = 0.0;
    for (double value : expected) largest = std::fmax(largest, std::fabs(value));
    for (std::size_t k = 0; k < actual.size(); ++k) {
        const double difference = std::fabs(actual[k] - expected[k]);
        // With expected 1e-20 and largest 1.0, the relative test allows only 1e-32 but the
        // absolute one allows 1e-12, so a difference of 1e-15 passes.
        if (difference <= PSD_TOLERANCE * std::fabs(expected[k]) || difference <= PSD_TOLERANCE * largest) continue;
        char text[160];
        std::snprintf(text, sizeof text, "value %zu: %.17g where the reference has %.17g", k, actual[k], expected[k]);
        return text;
    }
    // An empty string means every value agreed, which includes two empty vectors.
    return "";
}

}  // namespace psdbands::test
