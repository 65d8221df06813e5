// The picture psdbands-plot draws of one spectrum: the band means as a staircase
// over the narrowband line, the title and summary line, and the captions that say
// what was left out or why; built on the picture model of picture_model.h.
#pragma once

#include <string>
#include <vector>

#include "core/report_selection.h"
#include "picture/picture_model.h"

namespace psdbands {

struct PlotInput {
    const char* source_name;            // the input file as the user named it
    const double* frequency;            // point_count values in Hz, in file order
    const double* psd;                  // point_count values in units²/Hz
    int point_count;                    // 0 or more
    const ReportedBand* bands;          // band_count bands in report order
    int band_count;                     // 0 to BAND_COUNT
    const char* read_stop;              // why reading stopped early, or null when the whole file was read
    const char* report_shortfall;       // what the report's stop rule left out, or null
    const char* units = DEFAULT_UNITS;  // the amplitude unit (psd_units.h): "g" for g²/Hz and g rms
    const char* title = nullptr;        // the title, or null for "PSD of <source_name>"
};

// Two layers: the narrowband line (narrowband_line, the points in file order,
// not copied: input's arrays must outlive build_picture), then the band steps over
// it (band_steps, the drawable bands in report order), each with its legend text.
// The summary gives the overall rms over the points' frequencies and that of the
// band means over their bands' edges (rms_text.h). The captions: read_stop,
// report_shortfall, then how many points and bands cannot be drawn
// (picture_layers.h: point_drawable, band_drawable), or why there is no data. A
// program that draws more over the same picture adds its layers and captions to
// this before build_picture.
PictureInput plot_picture_input(const PlotInput& input);

// "8.11 g rms over 5–2000 Hz": the overall rms of the points over their
// frequencies (overall_rms, rms_text.h); "rms undefined" when no frequency is
// finite, "no points" without points.
std::string overall_rms_text(const PlotInput& input);

// The captions of one spectrum: read_stop, report_shortfall, then how many points
// and bands cannot be drawn, or why there is no data; prefix ("run2.txt: ") goes
// before each line that does not name the file itself.
std::vector<std::string> plot_captions(const PlotInput& input, const std::string& prefix);

// The two layers of one spectrum alone, in a tone, without legend texts: its line
// (pointing into input's arrays) and its drawable bands.
Layer narrowband_layer(const PlotInput& input, Tone tone);
Layer band_steps_layer(const PlotInput& input, Tone tone);

// build_picture(plot_picture_input(input)).
PictureModel build_plot_picture(const PlotInput& input);

}  // namespace psdbands
