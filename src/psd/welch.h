// Welch's averaged periodogram of a sampled record, fed segment by segment so that
// a record of any length takes the memory of one segment: each segment detrended,
// weighted by a periodic window, transformed, and its squared magnitude averaged,
// as a one-sided power spectral density.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "psd/window_function.h"

namespace psdbands {

enum class Detrend { constant, linear, none };

// The word of an option and of the file comments: "constant", "linear", "none".
const char* detrend_word(Detrend detrend);
bool detrend_named(const char* name, Detrend& detrend);

struct WelchSetup {
    double rate = 0.0;         // samples per second, finite and > 0
    std::int64_t segment = 0;  // samples per segment, >= 2
    std::int64_t overlap = 0;  // samples two neighbouring segments share, 0 <= overlap < segment
    WindowKind window = WindowKind::hann;
    Detrend detrend = Detrend::constant;
};

// The segment of a resolution: the rate over the resolution, to the nearest whole
// sample (a resolution of 16 Hz at 65,536 Hz gives 4,096).
std::int64_t segment_of_resolution(double rate, double resolution);

// The overlap of a percentage of the segment, rounded down: 50 % of 4,095 is 2,047.
std::int64_t overlap_of_percent(std::int64_t segment, double percent);

// Whole segments in a record of samples: (samples - overlap) / (segment - overlap)
// rounded down, 0 when shorter than one segment; what lies after the last one is
// left out.
std::int64_t segments_in(std::int64_t samples, std::int64_t segment, std::int64_t overlap);

// Welch's equivalent degrees of freedom of the average of K segments of the
// window w (length N) that start S samples apart:
//     nu = 2 K / (1 + 2 sum_{j=1}^{K-1} (1 - j/K) rho(j S)),
//     rho(m) = (sum_{n=0}^{N-1-m} w[n] w[n+m])^2 / (sum_{n=0}^{N-1} w[n]^2)^2,
// rho(m) = 0 for m >= N: segments that share no sample are independent. Without
// overlap nu = 2 K. For Gaussian data the averaged density is then distributed as
// chi-squared with nu degrees of freedom, scaled by the true density over nu.
double welch_degrees_of_freedom(const std::vector<double>& window, std::int64_t step, std::int64_t averages);

class Welch {
  public:
    explicit Welch(const WelchSetup& setup);
    ~Welch();
    Welch(const Welch&) = delete;
    Welch& operator=(const Welch&) = delete;

    // The next count samples of the record, stride apart in samples (the
    // interleaved channels of a frame). Each segment filled is transformed at once.
    void add(const double* samples, std::size_t count, std::size_t stride = 1);

    std::int64_t samples() const { return samples_; }
    std::int64_t averages() const { return averages_; }
    // The samples after the last whole segment, left out of the density.
    std::int64_t left_out() const;
    double resolution() const { return setup_.rate / static_cast<double>(setup_.segment); }
    const WelchSetup& setup() const { return setup_; }
    const std::vector<double>& window() const { return window_; }
    double degrees_of_freedom() const;

    // segment / 2 + 1 frequencies, k * rate / segment.
    std::vector<double> frequencies() const;
    // The one-sided density at each frequency: the mean over the segments of
    // |X_k|^2 / (rate * sum w^2), doubled but at 0 and, for an even segment, at
    // the Nyquist frequency. Needs at least one segment.
    std::vector<double> density() const;

  private:
    void transform_segment();

    WelchSetup setup_;
    std::vector<double> window_;
    double window_power_ = 0.0;  // sum of w^2
    std::vector<double> held_;   // the segment being filled
    std::size_t filled_ = 0;
    std::vector<double> power_;  // sum over segments of |X_k|^2
    std::int64_t samples_ = 0;
    std::int64_t averages_ = 0;
    struct Transform;
    std::unique_ptr<Transform> transform_;
};

}  // namespace psdbands
