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
    // Points in ascending order (the usual file) are added as they come; a point
    // below the one before sends all of them through the sort, whose stable order
    // leaves ascending points as they are, so both ways give the same sums.
    double integral = 0.0;
    const auto add = [&](int a, int b) { integral += 0.5 * (psd[a] + psd[b]) * (frequency[b] - frequency[a]); };
    bool ascending = true;
    for (int k = 0; k < point_count; ++k) {
        if (std::isnan(frequency[k])) return std::nullopt;  // no place in the order
        if (k == 0 || !ascending) continue;
        ascending = !(frequency[k] < frequency[k - 1]);
        if (ascending) add(k - 1, k);
    }
    if (!ascending) {
        integral = 0.0;
        std::vector<int> order(static_cast<std::size_t>(point_count));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [frequency](int a, int b) { return frequency[a] < frequency[b]; });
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
