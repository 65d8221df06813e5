// Small spectra for the picture tests, handed to the picture model as the plot
// program hands over what it read, and the bands as the band table holds them.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "picture/plot_picture.h"
#include "picture/svg_plot.h"

namespace psdbands::test {

inline constexpr double INF = std::numeric_limits<double>::infinity();
inline constexpr double SMALLEST_SUBNORMAL = 4.9406564584124654e-324;

// Edges of bands 29 and 37 and the first and last bands, as the band table holds them
// to four decimals; the picture is checked against whatever it was handed.
inline const ReportedBand BAND_1 = {1, 10.0, 9.7153, 11.5527, 2.0e-3};
inline const ReportedBand BAND_29 = {29, 100.0, 97.1532, 108.6206, 0.6};
inline const ReportedBand BAND_37 = {37, 200.0, 194.3064, 205.4555, 0.25};
inline const ReportedBand BAND_76 = {76, 1891.48, 1837.6341, 1946.9055, 4.0e-4};

struct Plot {
    std::vector<double> frequency;
    std::vector<double> psd;
    std::vector<ReportedBand> bands;
    const char* read_stop = nullptr;
    const char* report_shortfall = nullptr;
    const char* source_name = "a.in";
    const char* units = "EU";
    const char* title = nullptr;

    PictureModel model() const {
        // clang-format off
        const PlotInput input = {source_name,  frequency.data(),
                                 psd.data(),   static_cast<int>(frequency.size()),
                                 // clang-format on
                                 bands.data(), static_cast<int>(bands.size()),
                                 // clang-format off
                                 read_stop,    report_shortfall,
                                 units,        title};
        // clang-format on
        return build_plot_picture(input);
    }
    std::string svg() const { return svg_text(model()); }
};

// psdbands-plot's two layers as the model keeps them: the line, then the band steps.
inline const std::vector<std::vector<DataPoint>>& line_runs(const PictureModel& model) {
    return model.layers.at(0).polylines;
}
inline std::vector<ReportedBand> steps(const PictureModel& model) {
    std::vector<ReportedBand> bands;
    for (const std::vector<ReportedBand>& staircase : model.layers.at(1).staircases) {
        bands.insert(bands.end(), staircase.begin(), staircase.end());
    }
    return bands;
}

// Points at 10, 20, 30, ... Hz with the given PSD values.
inline Plot points_with_psd(const std::vector<double>& psd) {
    Plot plot;
    for (std::size_t k = 0; k < psd.size(); ++k) plot.frequency.push_back(10.0 * (k + 1));
    plot.psd = psd;
    return plot;
}

// The typical run: 100 Hz and 105 Hz in band 29, 200 Hz in band 37.
inline Plot typical_plot() { return {{100, 105, 200}, {0.5, 0.7, 0.25}, {BAND_29, BAND_37}}; }

}  // namespace psdbands::test
