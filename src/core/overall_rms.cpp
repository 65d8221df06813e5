// Trapezoidal integration of the PSD over frequency, in ascending frequency, and the
// band spectrum's sum of mean times width.
#include "core/overall_rms.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace psdbands {

std::optional<double> overall_rms(const double* frequency, const double* psd, int point_count) {
    if (point_count <= 0) return std::nullopt;
    // A not-a-number frequency has no place in the order; the sort needs one.
    bool ascending = true;
    for (int k = 0; k < point_count; ++k) {
        if (std::isnan(frequency[k])) return std::nullopt;
        ascending = ascending && (k == 0 || !(frequency[k] < frequency[k - 1]));
    }
    double integral = 0.0;
    const auto add = [&](int a, int b) {
        integral += 0.5 * (psd[a] + psd[b]) * (frequency[b] - frequency[a]);
    };
    if (ascending) {
        // The stable sort below would leave this order as it is: the same sums, without it.
        for (int k = 1; k < point_count; ++k) add(k - 1, k);
    } else {
        std::vector<int> order(static_cast<std::size_t>(point_count));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [frequency](int a, int b) { return frequency[a] < frequency[b]; });
        for (std::size_t k = 1; k < order.size(); ++k) add(order[k - 1], order[k]);
    }
    if (!std::isfinite(integral) || integral < 0.0) return std::nullopt;
    return std::sqrt(integral);
}

std::optional<double> band_spectrum_rms(const ReportedBand* bands, int band_count) {
    if (band_count <= 0) return std::nullopt;
    double sum = 0.0;
    for (int b = 0; b < band_count; ++b) {
        sum += bands[b].mean * (bands[b].upper_edge - bands[b].lower_edge);
    }
    if (!std::isfinite(sum) || sum < 0.0) return std::nullopt;
    return std::sqrt(sum);
}

}  // namespace psdbands
