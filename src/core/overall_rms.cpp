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
    for (int k = 0; k < point_count; ++k) {
        if (std::isnan(frequency[k])) return std::nullopt;
    }
    double integral = 0.0;
    if (std::is_sorted(frequency, frequency + point_count)) {
        // The file's order is the ascending order: the same sum, without the sort.
        for (int b = 1; b < point_count; ++b) {
            const int a = b - 1;
            integral += 0.5 * (psd[a] + psd[b]) * (frequency[b] - frequency[a]);
        }
    } else {
        std::vector<int> order(static_cast<std::size_t>(point_count));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [frequency](int a, int b) { return frequency[a] < frequency[b]; });
        for (std::size_t k = 1; k < order.size(); ++k) {
            const int a = order[k - 1];
            const int b = order[k];
            integral += 0.5 * (psd[a] + psd[b]) * (frequency[b] - frequency[a]);
        }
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
