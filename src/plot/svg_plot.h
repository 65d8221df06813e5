// The plot picture: the narrowband PSD as a thin line and each reported band as a
// horizontal step at its mean, on log-log axes, as one self-contained SVG text
// (no scripts, no fonts or other files from outside).
#pragma once

#include <string>

#include "bands/band_averaging.h"

namespace psdbands {

struct PlotInput {
    const char* source_name;    // the input file, named in the title and captions
    const double* frequency;    // point_count values in Hz, in file order
    const double* psd;          // point_count values in EU^2/Hz
    int point_count;            // 0 to MAX_POINTS
    const ReportedBand* bands;  // band_count bands in report order
    int band_count;             // 0 to BAND_COUNT
};

// The whole picture, the same bytes for the same input. The line joins the points in
// file order and breaks where a point cannot be drawn (a PSD of zero or below, a
// frequency of zero or below, a value that is not finite); a lone drawable point
// shows as a dot. Captions under the axes count the points and bands left out, or
// say that there is no data. Elements carry a class naming their role ("frame",
// "x-ticks", "y-labels", "spectrum", "bands", "caption", ...).
std::string build_svg_plot(const PlotInput& input);

}  // namespace psdbands
