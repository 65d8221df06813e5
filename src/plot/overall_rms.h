// The overall root-mean-square value of a spectrum: the square root of the
// trapezoidal integral of its PSD (EU^2/Hz) over frequency (Hz), in EU rms.
#pragma once

#include <optional>

namespace psdbands {

// Integrates over the points in ascending frequency (points of equal frequency add
// nothing), whatever their order in the file; PSD values of zero or below count as
// they are. One point gives 0. No value when there are no points, or when the
// integral is negative or not finite (an infinite or not-a-number value among them).
std::optional<double> overall_rms(const double* frequency, const double* psd, int point_count);

}  // namespace psdbands
