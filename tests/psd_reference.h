// The tests' reference PSD: tests/psd_reference.py run on samples written to a
// file, giving scipy.signal.welch's frequencies and density and an independent
// count of the equivalent degrees of freedom; and the closeness held between them.
#pragma once

#include <string>
#include <vector>

namespace psdbands::test {

struct ReferencePsd {
    bool computed = false;  // false when Python or SciPy could not be run
    double degrees_of_freedom = 0.0;
    std::vector<double> frequency;
    std::vector<double> psd;
};

// welch(samples, rate, window, nperseg=segment, noverlap=overlap, detrend) in the
// folder given (a scratch file there).
ReferencePsd reference_psd(const std::string& folder, const std::vector<double>& samples, double rate, long segment,
                           long overlap, const std::string& window, const std::string& detrend);

// "" when every value of actual agrees with expected to a relative 1e-12, or an
// absolute 1e-12 of the largest expected; else the first that does not.
std::string psd_disagreement(const std::vector<double>& actual, const std::vector<double>& expected);

}  // namespace psdbands::test
