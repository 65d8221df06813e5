// The overlay's layers, legend texts, summary and captions.
#include "picture/overlay_picture.h"

#include "text/count_text.h"

namespace psdbands {

PictureInput overlay_picture_input(const OverlayInput& input) {
    const std::size_t count = input.files.size();
    const std::string files = files_text(static_cast<std::int64_t>(count));
    PictureInput picture;
    picture.units = input.units;
    picture.title = input.title ? *input.title : "PSD of " + files;
    picture.summary = files + ": one-twelfth-octave band means over each file's narrowband PSD (light)";
    picture.captions = input.captions;
    if (count > SERIES_COUNT) {
        picture.captions.push_back("Colours repeat after " + std::to_string(SERIES_COUNT) +
                                   " files; the legend names each file in its colour.");
    }
    std::vector<Layer> lines;
    std::vector<Layer> steps;
    for (std::size_t k = count; k-- > 0;) {
        const PlotInput& file = input.files[k];
        Layer line = narrowband_layer(file, series_tone(k));
        Layer bands = band_steps_layer(file, series_tone(k));
        const std::string legend = std::string(file.source_name) + ": " + overall_rms_text(file);
        (bands.staircases.front().empty() ? line : bands).legend = legend;
        lines.push_back(std::move(line));
        steps.push_back(std::move(bands));
    }
    for (const PlotInput& file : input.files) {
        for (std::string& caption : plot_captions(file, std::string(file.source_name) + ": "))
            picture.captions.push_back(std::move(caption));
    }
    picture.layers = std::move(lines);
    for (Layer& layer : steps) picture.layers.push_back(std::move(layer));
    return picture;
}

}  // namespace psdbands
