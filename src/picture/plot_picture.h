// The picture psdbands-plot draws of one spectrum: the narrowband line over the
// band means as a staircase, the title and summary line, and the captions that say
// what was left out or why; built on the picture model of picture_model.h.
#pragma once

#include <string>
#include <vector>

#include "core/report_selection.h"
#include "picture/picture_model.h"

namespace psdbands {

struct PlotInput {
    const char* source_name;    // the input file as the user named it
    const double* frequency;    // point_count values in Hz, in file order
    const double* psd;          // point_count values in units²/Hz
    int point_count;            // 0 or more
    const ReportedBand* bands;  // band_count bands in report order
    int band_count;             // 0 to BAND_COUNT
    const char* read_stop;      // why reading stopped early, or null when the whole file was read
    const char* report_shortfall;  // what the report's stop rule left out, or null
    const char* units = DEFAULT_UNITS;  // of the PSD, in the axis title, legend and rms values
    const char* title = nullptr;   // the title, or null for "PSD of <source_name>"
};

// Two layers: the band steps (band_steps, the drawable bands in report order), then
// the narrowband line over them (narrowband_line, the points in file order,
// thinned beyond picture/thinning.h's threshold), each
// with its legend text. The captions: read_stop, report_shortfall, then how many
// points and bands cannot be drawn (picture_layers.h: point_drawable,
// band_drawable), or why there is no data. A program that draws more over the same
// picture adds its layers and captions to this before build_picture.
PictureInput plot_picture_input(const PlotInput& input);

// build_picture(plot_picture_input(input)).
PictureModel build_plot_picture(const PlotInput& input);

}  // namespace psdbands
