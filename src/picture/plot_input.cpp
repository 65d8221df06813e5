// A measured file as psdbands-plot's picture takes it.
#include "picture/plot_input.h"

namespace psdbands {

PlotInput plot_input(const std::string& name, const MeasuredFile& file, const std::string& units,
                     const std::optional<std::string>& title) {
    const SpectrumValues& spectrum = file.spectrum;
    return {name.c_str(),
            spectrum.frequency.data(),
            spectrum.psd.data(),
            static_cast<int>(spectrum.frequency.size()),
            file.report.bands,
            file.report.band_count,
            file.read_stop.empty() ? nullptr : file.read_stop.c_str(),
            file.shortfall.empty() ? nullptr : file.shortfall.c_str(),
            units.c_str(),
            title ? title->c_str() : nullptr};
}

}  // namespace psdbands
