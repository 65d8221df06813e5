// Decides what the picture shows: what each layer keeps on log axes, and the axes
// that cover all of it with their labels and grid lines.
#include "picture/picture_model.h"

#include <cmath>

#include "picture/line_condensing.h"
#include "picture/value_range.h"

namespace psdbands {

namespace {

// Labels are plain decimals ("0.0002", "50000") when every label of the axis lies
// in this range of powers; otherwise ten with a raised exponent.
constexpr int PLAIN_LABEL_LOWEST = -4;
constexpr int PLAIN_LABEL_HIGHEST = 4;

constexpr char MINUS_SIGN[] = "\u2212";
constexpr char TIMES_SIGN[] = "\u00d7";

// "0.02" or "2000" when plain; otherwise "2×10" and exponent "−5", or "10" and "3".
AxisLabel label_for(const AxisMark& mark, bool plain) {
    AxisLabel label = {mark_log(mark), std::string(), std::string()};
    const char digit = static_cast<char>('0' + mark.mantissa);
    if (plain && mark.power >= 0) {
        label.text += digit;
        label.text.append(static_cast<std::size_t>(mark.power), '0');
    } else if (plain) {
        label.text = "0.";
        label.text.append(static_cast<std::size_t>(-mark.power - 1), '0');
        label.text += digit;
    } else {
        if (mark.mantissa != 1) {
            label.text += digit;
            label.text += TIMES_SIGN;
        }
        label.text += "10";
        if (mark.power < 0) label.exponent = MINUS_SIGN;
        label.exponent += std::to_string(mark.power < 0 ? -mark.power : mark.power);
    }
    return label;
}

// The axis over the data, readable at both ends; with no data, the given one.
PlotAxis axis_for(const ValueRange& data, const LogAxis& empty, double clearance, double length, double min_spacing) {
    const LogAxis range = data.empty() ? empty : readable_axis(data.low, data.high, clearance);
    AxisTicks ticks = plan_axis_ticks(range, length, min_spacing);
    label_axis_ends(ticks, range, length, min_spacing);
    bool plain = true;
    for (const AxisMark& mark : ticks.labels) {
        plain = plain && mark.power >= PLAIN_LABEL_LOWEST && mark.power <= PLAIN_LABEL_HIGHEST;
    }
    PlotAxis axis = {range, {}, ticks.major_grid, ticks.minor_grid};
    for (const AxisMark& mark : ticks.labels) axis.labels.push_back(label_for(mark, plain));
    return axis;
}

// Every polyline of a layer, given as points or as the caller's arrays.
std::vector<LineValues> lines_of(const Layer& layer) {
    static_assert(sizeof(DataPoint) == 2 * sizeof(double), "a polyline is two interleaved arrays");
    std::vector<LineValues> lines = layer.lines;
    for (const std::vector<DataPoint>& polyline : layer.polylines) {
        if (!polyline.empty())
            lines.push_back({&polyline[0].frequency, &polyline[0].psd, 2, polyline.size(), std::nullopt});
    }
    return lines;
}

// What the axes can show of one layer's bands and spans, with the extent it adds
// to each axis and that of its drawable points, which build_picture condenses
// once the axes are decided.
Layer drawable_part(const Layer& layer, ValueRange& x, ValueRange& y, bool& has_data) {
    Layer kept;
    kept.kind = layer.kind;
    kept.tone = drawn_tone(layer);
    kept.legend = layer.legend;
    for (const LineValues& line : lines_of(layer)) {
        LineExtent found;
        if (!line.extent) {
            for (std::size_t k = 0; k < line.count; ++k) {
                const double frequency = line.frequency[k * line.stride];
                const double psd = line.psd[k * line.stride];
                if (point_drawable(frequency, psd)) found.add(frequency, psd);
            }
        }
        const LineExtent& extent = line.extent ? *line.extent : found;
        if (extent.empty()) continue;
        x.add(extent.lowest_frequency);
        x.add(extent.highest_frequency);
        y.add(extent.lowest_psd);
        y.add(extent.highest_psd);
        has_data = true;
    }
    for (const std::vector<ReportedBand>& staircase : layer.staircases) {
        std::vector<ReportedBand> bands;
        for (const ReportedBand& band : staircase) {
            if (!band_drawable(band)) continue;
            bands.push_back(band);
            x.add(band.lower_edge);
            x.add(band.upper_edge);
            y.add(band.mean);
            has_data = true;
        }
        if (!bands.empty()) kept.staircases.push_back(std::move(bands));
    }
    for (const MarkedPoint& mark : layer.marks) {
        if (!point_drawable(mark.at.frequency, mark.at.psd)) continue;
        kept.marks.push_back(mark);
        x.add(mark.at.frequency);
        y.add(mark.at.psd);
        has_data = true;
    }
    for (const MarkedSpan& span : layer.spans) {
        if (!span_drawable(span)) continue;
        kept.spans.push_back(span);
        x.add(span.lower_edge);
        x.add(span.upper_edge);
    }
    return kept;
}

}  // namespace

PictureModel build_picture(const PictureInput& input) {
    PictureModel model;
    ValueRange x;
    ValueRange y;
    for (const Layer& layer : input.layers) {
        model.layers.push_back(drawable_part(layer, x, y, model.has_data));
    }
    model.frequency_axis =
        axis_for(x.logs(), EMPTY_FREQUENCY_AXIS, FREQUENCY_CLEARANCE, FRAME_WIDTH, MIN_X_LABEL_SPACING);
    model.psd_axis = axis_for(y.logs(), EMPTY_PSD_AXIS, PSD_CLEARANCE, FRAME_HEIGHT, MIN_Y_LABEL_SPACING);
    constexpr int COLUMNS = static_cast<int>(FRAME_WIDTH) * COLUMNS_PER_PIXEL;
    for (std::size_t k = 0; k < input.layers.size(); ++k) {
        for (const LineValues& line : lines_of(input.layers[k])) {
            for (std::vector<DataPoint>& run : condensed_runs(line, model.frequency_axis.range, COLUMNS))
                model.layers[k].polylines.push_back(std::move(run));
        }
    }
    model.title = input.title;
    model.summary = input.summary;
    model.captions = input.captions;
    model.units = input.units;
    return model;
}

}  // namespace psdbands
