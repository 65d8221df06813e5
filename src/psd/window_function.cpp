// The periodic windows: each a sum of cosines evaluated on the symmetric grid of
// length + 1 points from -pi to pi, the last point dropped.
#include "psd/window_function.h"

#include <algorithm>
#include <cmath>

namespace psdbands {

namespace {

struct WindowRow {
    WindowKind kind;
    const char* word;
    const char* title;
    std::vector<double> coefficients;  // a_0, a_1, ... of the cosine sum
};

// Hann and Hamming are the generalised Hamming windows of alpha 0.5 and 0.54;
// Blackman the classic three terms; the flat top the five terms of the
// HP-style flat top (D'Antona and Ferrero), as analysers calibrate amplitudes with.
const std::vector<WindowRow>& window_rows() {
    static const std::vector<WindowRow> rows = {
        {WindowKind::hann, "hann", "Hann", {0.5, 0.5}},
        {WindowKind::hamming, "hamming", "Hamming", {0.54, 1.0 - 0.54}},
        {WindowKind::blackman, "blackman", "Blackman", {0.42, 0.50, 0.08}},
        {WindowKind::flattop, "flattop", "flat top", {0.21557895, 0.41663158, 0.277263158, 0.083578947, 0.006947368}},
        {WindowKind::boxcar, "boxcar", "boxcar", {1.0}},
    };
    return rows;
}

const WindowRow& row_of(WindowKind kind) {
    for (const WindowRow& row : window_rows())
        if (row.kind == kind) return row;
    return window_rows().front();
}

constexpr double PI = 3.14159265358979323846;

}  // namespace

bool window_named(const std::string& name, WindowKind& kind) {
    for (const WindowRow& row : window_rows())
        if (name == row.word) {
            kind = row.kind;
            return true;
        }
    return false;
}

const char* window_word(WindowKind kind) { return row_of(kind).word; }
const char* window_title(WindowKind kind) { return row_of(kind).title; }

std::vector<double> periodic_window(WindowKind kind, std::int64_t length) {
    std::vector<double> window(static_cast<std::size_t>(length), 0.0);
    const std::vector<double>& a = row_of(kind).coefficients;
    if (kind == WindowKind::boxcar || length == 1) {
        std::fill(window.begin(), window.end(), 1.0);
        return window;
    }
    // The grid of length + 1 points spaced evenly over [-pi, pi], as a
    // linearly spaced grid computes it: start + n * step.
    const double step = 2.0 * PI / static_cast<double>(length);
    for (std::int64_t n = 0; n < length; ++n) {
        const double phase = -PI + static_cast<double>(n) * step;
        double sum = 0.0;
        for (std::size_t k = 0; k < a.size(); ++k) sum += a[k] * std::cos(static_cast<double>(k) * phase);
        window[static_cast<std::size_t>(n)] = sum;
    }
    return window;
}

}  // namespace psdbands
