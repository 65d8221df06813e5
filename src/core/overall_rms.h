// Overall root-mean-square values, in EU rms: of a narrowband spectrum (the square
// root of the trapezoidal integral of its PSD, EU^2/Hz, over frequency, Hz) and of
// a band spectrum (the square root of the sum of each band's mean times its width).
#pragma once

#include <optional>

#include "core/report_selection.h"

namespace psdbands {

// What people are told where an rms value cannot be given although there are
// points: "rms undefined".
inline constexpr char RMS_UNDEFINED[] = "rms undefined";

// Integrates over the points in ascending frequency (points of equal frequency add
// nothing), whatever their order in the file; PSD values of zero or below count as
// they are. One point gives 0. No value when there are no points, or when the
// integral is negative or not finite (an infinite or not-a-number value among them).
std::optional<double> overall_rms(const double* frequency, const double* psd, int point_count);

// The square root of the sum over the bands of mean times width (upper edge less
// lower edge), in the order given. No value when there are no bands, or when the
// sum is negative or not finite.
std::optional<double> band_spectrum_rms(const ReportedBand* bands, int band_count);

}  // namespace psdbands
