// Welch's method over FFTW's real-to-complex transform in double precision. A plan
// is made once per segment length, with FFTW_ESTIMATE so that every run of one
// build computes the same bits, and run on each Welch's own aligned arrays.
#include "psd/welch.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

namespace psdbands {

namespace {

// The plans by segment length, made once and kept for the process, destroyed
// with it: FFTW's planner is not safe between threads, so planning is held under
// a lock; executing a plan on other arrays is safe.
class PlanStore {
  public:
    // Runs when the process ends, because the only PlanStore is the function-local static below;
    // it destroys every kept plan before fftw_cleanup releases FFTW's own planner data.
    ~PlanStore() {
        for (const auto& made : plans_) fftw_destroy_plan(made.second);
        fftw_cleanup();
    }
    // Returns the kept plan for this length, or makes one on scratch arrays that are freed at
    // once. FFTW_ESTIMATE plans without touching the arrays, and the plan stays usable on any
    // other arrays of the same length and alignment through fftw_execute_dft_r2c.
    fftw_plan plan_of(std::int64_t length) {
        const std::lock_guard<std::mutex> held(lock_);
        const auto found = plans_.find(length);
        if (found != plans_.end()) return found->second;
        const int n = static_cast<int>(length);
        double* in = fftw_alloc_real(static_cast<std::size_t>(n));
        // A real-to-complex transform of n points gives n / 2 + 1 complex values: 4,096 samples
        // give 2,049.
        fftw_complex* out = fftw_alloc_complex(static_cast<std::size_t>(n / 2 + 1));
        const fftw_plan plan = fftw_plan_dft_r2c_1d(n, in, out, FFTW_ESTIMATE);
        fftw_free(in);
        fftw_free(out);
        plans_.emplace(length, plan);
        return plan;
    }

  private:
    std::mutex lock_;
    std::map<std::int64_t, fftw_plan> plans_;
};

// The store is built on the first call, which C++ makes happen only once even when threads call at
// the same time.
fftw_plan plan_of(std::int64_t length) {
    static PlanStore store;
    return store.plan_of(length);
}

}  // namespace

// The transform's input and output, aligned as FFTW allocates them, so that the
// plan made on other arrays of the same length runs on these.
struct Welch::Transform {
    // The plan is fetched before the arrays are allocated. fftw_alloc_* gives the arrays the same
    // alignment as the planning arrays, so the kept plan can run on them.
    explicit Transform(std::int64_t length)
        : plan(plan_of(length)), in(fftw_alloc_real(static_cast<std::size_t>(length))),
          out(fftw_alloc_complex(static_cast<std::size_t>(length / 2 + 1))) {}
    ~Transform() {
        fftw_free(in);
        fftw_free(out);
    }
    // A copy would free the same two arrays twice.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    fftw_plan plan;
    double* in;
    fftw_complex* out;
};

const char* detrend_word(Detrend detrend) {
    switch (detrend) {
    case Detrend::constant: return "constant";
    case Detrend::linear: return "linear";
    case Detrend::none: return "none";
    }
    return "constant";
}

bool detrend_named(const char* name, Detrend& detrend) {
    for (Detrend d : {Detrend::constant, Detrend::linear, Detrend::none})
        if (std::strcmp(name, detrend_word(d)) == 0) {
            detrend = d;
            return true;
        }
    return false;
}

// 65,536 Hz over 16 Hz gives 4,096; llround takes a half away from zero.
std::int64_t segment_of_resolution(double rate, double resolution) {
    return static_cast<std::int64_t>(std::llround(rate / resolution));
}

// 4,095 * 50 / 100 = 2,047.5, floored to 2,047.
std::int64_t overlap_of_percent(std::int64_t segment, double percent) {
    return static_cast<std::int64_t>(std::floor(static_cast<double>(segment) * percent / 100.0));
}

// 10,000 samples in segments of 4,096 with an overlap of 2,048: 7,952 / 2,048 = 3. The segments
// start at 0, 2,048 and 4,096, and the last ends at 8,192.
std::int64_t segments_in(std::int64_t samples, std::int64_t segment, std::int64_t overlap) {
    if (samples < segment) return 0;
    return (samples - overlap) / (segment - overlap);
}

double welch_degrees_of_freedom(const std::vector<double>& window, std::int64_t step, std::int64_t averages) {
    const std::int64_t n = static_cast<std::int64_t>(window.size());
    double power = 0.0;
    for (double w : window) power += w * w;
    double correlation_sum = 0.0;
    // Each later segment j adds its correlation with the first, weighted by 1 - j/K. The loop
    // stops once the shift reaches the window's length, since segments that share no sample add
    // nothing.
    for (std::int64_t j = 1; j < averages; ++j) {
        const std::int64_t shift = j * step;
        if (shift >= n) break;
        double shared = 0.0;
        for (std::int64_t i = 0; i + shift < n; ++i)
            shared += window[static_cast<std::size_t>(i)] * window[static_cast<std::size_t>(i + shift)];
        const double rho = (shared / power) * (shared / power);
        correlation_sum += (1.0 - static_cast<double>(j) / static_cast<double>(averages)) * rho;
    }
    // Without overlap the step equals the window length, the loop stops at j = 1 and the sum stays
    // 0, so nu = 2 K.
    return 2.0 * static_cast<double>(averages) / (1.0 + 2.0 * correlation_sum);
}

Welch::Welch(const WelchSetup& setup)
    : setup_(setup), window_(periodic_window(setup.window, setup.segment)),
      held_(static_cast<std::size_t>(setup.segment)), power_(static_cast<std::size_t>(setup.segment / 2 + 1)),
      transform_(std::make_unique<Transform>(setup.segment)) {
    for (double w : window_) window_power_ += w * w;
}

Welch::~Welch() = default;

// Copies samples into held_ until a segment is full, transforms it, then moves its last overlap
// samples to the front. With a segment of 4,096 and an overlap of 2,048, every 2,048 samples after
// the first 4,096 complete one more segment.
void Welch::add(const double* samples, std::size_t count, std::size_t stride) {
    const std::size_t segment = held_.size();
    // Every sample given is counted here, whether or not it ends up in a whole segment; left_out
    // relies on this total.
    samples_ += static_cast<std::int64_t>(count);
    while (count > 0) {
        const std::size_t take = std::min(count, segment - filled_);
        double* to = held_.data() + filled_;
        if (stride == 1) {
            std::memcpy(to, samples, take * sizeof(double));
        } else {
            for (std::size_t i = 0; i < take; ++i) to[i] = samples[i * stride];
        }
        samples += take * stride;
        count -= take;
        filled_ += take;
        if (filled_ == segment) {
            transform_segment();
            const std::size_t overlap = static_cast<std::size_t>(setup_.overlap);
            // memmove, because the source and destination overlap whenever overlap is more than
            // half the segment.
            std::memmove(held_.data(), held_.data() + segment - overlap, overlap * sizeof(double));
            filled_ = overlap;
        }
    }
}

void Welch::transform_segment() {
    const std::size_t n = held_.size();
    const double* x = held_.data();
    double* in = transform_->in;
    // The detrended and windowed values go into FFTW's input, and held_ is left as it is. add
    // still needs held_'s raw tail for the next overlapping segment.
    switch (setup_.detrend) {
    case Detrend::none:
        for (std::size_t i = 0; i < n; ++i) in[i] = x[i] * window_[i];
        break;
    case Detrend::constant: {
        double sum = 0.0;
        for (std::size_t i = 0; i < n; ++i) sum += x[i];
        const double mean = sum / static_cast<double>(n);
        for (std::size_t i = 0; i < n; ++i) in[i] = (x[i] - mean) * window_[i];
        break;
    }
    case Detrend::linear: {
        // The least-squares line through the segment, about its middle sample
        // t = i - (n - 1) / 2, where the slope and the mean are independent.
        const double middle = static_cast<double>(n - 1) / 2.0;
        double sum = 0.0;
        double moment = 0.0;
        double spread = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) - middle;
            sum += x[i];
            moment += t * x[i];
            spread += t * t;
        }
        const double mean = sum / static_cast<double>(n);
        const double slope = moment / spread;
        for (std::size_t i = 0; i < n; ++i)
            in[i] = (x[i] - (mean + slope * (static_cast<double>(i) - middle))) * window_[i];
        break;
    }
    }
    fftw_execute_dft_r2c(transform_->plan, in, transform_->out);
    const fftw_complex* out = transform_->out;
    // The squared magnitudes are only summed here; density divides by the number of segments.
    for (std::size_t k = 0; k < power_.size(); ++k) power_[k] += out[k][0] * out[k][0] + out[k][1] * out[k][1];
    ++averages_;
}

// The last whole segment ends at segment + (averages - 1) * step. For 10,000 samples with 4,096
// and 2,048, that is 8,192, which leaves 1,808 samples out.
std::int64_t Welch::left_out() const {
    if (averages_ == 0) return samples_;
    const std::int64_t step = setup_.segment - setup_.overlap;
    return samples_ - (setup_.segment + (averages_ - 1) * step);
}

double Welch::degrees_of_freedom() const {
    return welch_degrees_of_freedom(window_, setup_.segment - setup_.overlap, averages_);
}

std::vector<double> Welch::frequencies() const {
    std::vector<double> frequencies(power_.size());
    // The spacing as the reference computes it: 1 / (segment * (1 / rate)).
    const double spacing = 1.0 / (static_cast<double>(setup_.segment) * (1.0 / setup_.rate));
    for (std::size_t k = 0; k < frequencies.size(); ++k) frequencies[k] = static_cast<double>(k) * spacing;
    return frequencies;
}

std::vector<double> Welch::density() const {
    std::vector<double> density(power_.size());
    const double scale = 1.0 / (setup_.rate * window_power_);
    const std::size_t last = density.size() - 1;
    // For a segment of 4,096 the last bin is 2,048, the Nyquist frequency's own, and is not
    // doubled. For 4,095 the last bin is 2,047, which lies below Nyquist, so it is doubled.
    const bool nyquist = setup_.segment % 2 == 0;  // the last bin is the Nyquist frequency's own
    for (std::size_t k = 0; k < density.size(); ++k) {
        double value = power_[k] * scale;
        if (k != 0 && !(nyquist && k == last)) value *= 2.0;
        density[k] = value / static_cast<double>(averages_);
    }
    return density;
}

}  // namespace psdbands
