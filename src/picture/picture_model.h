// The one picture of the project, decided once from its layers: what each layer
// shows on log axes, the axes fitted to all of it with their labels and grid lines,
// the title, summary and captions. svg_plot.h writes it as SVG text.
#pragma once

#include <string>
#include <vector>

#include "picture/picture_layers.h"
#include "picture/plot_axes.h"
#include "text/units_text.h"

namespace psdbands {

// The frame that holds the data, in pixels: labels are planned to stay apart on it.
inline constexpr double FRAME_WIDTH = 834;
inline constexpr double FRAME_HEIGHT = 460;
inline constexpr double MIN_X_LABEL_SPACING = 56;  // "5×10" with a raised exponent, and air
inline constexpr double MIN_Y_LABEL_SPACING = 20;  // a line of text, and air

// What a program hands over to be drawn.
struct PictureInput {
    std::string title;
    std::string summary;                // the line under the title; may be empty
    std::vector<std::string> captions;  // under the axes, one per thing said, in order
    std::string units = DEFAULT_UNITS;  // the amplitude unit (psd_units.h): "PSD (EU²/Hz)"
    std::vector<Layer> layers;          // in drawing order, the first lowest
};

// A label: text, then exponent raised after it when there is one ("0.02"; "2×10"
// and "−5"; the minus sign is U+2212).
struct AxisLabel {
    double log_value;
    std::string text;
    std::string exponent;
};

struct PlotAxis {
    LogAxis range;
    std::vector<AxisLabel> labels;   // ascending, at least two
    std::vector<double> major_grid;  // log10 values, ascending, the labels' included
    std::vector<double> minor_grid;  // log10 values, ascending
};

// The picture decided: its axes, what each layer shows, its texts.
struct PictureModel {
    PlotAxis frequency_axis;
    PlotAxis psd_axis;
    // One per input layer, in the same order, holding what the axes can show of it
    // (picture_layers.h: point_drawable, band_drawable, span_drawable), its tone
    // resolved. Polylines (given as points or as the caller's arrays) are broken at
    // every point left out, so a polyline of one point shows as a dot, and
    // condensed to the columns of the frame (line_condensing.h); staircases keep
    // their drawable bands, marks their drawable points; a layer may be left with nothing.
    std::vector<Layer> layers;
    bool has_data = false;  // any point or band drawn; otherwise "No data" in the frame
    std::string title;
    std::string summary;
    std::vector<std::string> captions;
    std::string units;
};

// Each axis covers every drawable point, mark, band (edges and mean) and span of
// every layer, and ends at or just beyond a labelled value (plot_axes.h: readable_axis,
// label_axis_ends); with nothing on it, EMPTY_FREQUENCY_AXIS or EMPTY_PSD_AXIS.
PictureModel build_picture(const PictureInput& input);

}  // namespace psdbands
