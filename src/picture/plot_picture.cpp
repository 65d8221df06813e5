// psdbands-plot's picture: its two layers, the title, the summary line and the
// captions.
#include "picture/plot_picture.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/overall_rms.h"
#include "core/psd_units.h"
#include "text/rms_text.h"
#include "picture/value_range.h"
#include "text/count_text.h"

namespace psdbands {

namespace {

// What one pass over the points finds: the span of their finite frequencies, the
// extent of those a log axis can show, and those it cannot, by why.
struct Survey {
    ValueRange frequencies;
    LineExtent drawable;
    int psd_not_positive = 0;  // points with a PSD of zero or below
    int other_points = 0;      // points left out for their frequency or an infinite value
};

Survey survey(const PlotInput& input) {
    Survey found;
    for (int k = 0; k < input.point_count; ++k) {
        const double frequency = input.frequency[k];
        const double psd = input.psd[k];
        if (std::isfinite(frequency)) found.frequencies.add(frequency);
        if (point_drawable(frequency, psd))
            found.drawable.add(frequency, psd);
        else
            ++(psd <= 0.0 ? found.psd_not_positive : found.other_points);
    }
    return found;
}

std::string overall_rms_text(const PlotInput& input, const Survey& found) {
    if (input.point_count == 0) return "no points";
    if (found.frequencies.empty()) return RMS_UNDEFINED;
    return rms_over_text(overall_rms(input.frequency, input.psd, input.point_count), input.units, found.frequencies.low,
                         found.frequencies.high);
}

std::vector<std::string> plot_captions(const PlotInput& input, const std::string& prefix, const Survey& found) {
    std::vector<std::string> lines;
    if (input.read_stop != nullptr) lines.push_back(input.read_stop);
    if (input.report_shortfall != nullptr) lines.push_back(input.report_shortfall);
    if (input.point_count == 0) {
        // Said already where the caller says why the file gave no point.
        if (input.read_stop != nullptr)
            lines.push_back(prefix + "Reading stopped before the first point.");
        else if (input.report_shortfall == nullptr)
            lines.push_back(std::string(input.source_name) + " holds no points.");
        return lines;
    }
    int bands = 0;
    for (int b = 0; b < input.band_count; ++b) bands += !band_drawable(input.bands[b]);
    if (found.psd_not_positive > 0) {
        lines.push_back(prefix + count_text(found.psd_not_positive, "point", "points") +
                        " with a PSD of zero or below left out of the line: a log axis cannot"
                        " show them.");
    }
    if (found.other_points > 0) {
        lines.push_back(prefix + count_text(found.other_points, "point", "points") +
                        " with a frequency of zero or below, or a value that is not finite, left"
                        " out of the line.");
    }
    if (bands > 0) {
        lines.push_back(prefix + count_text(bands, "band", "bands") +
                        " with a mean of zero or below, or not finite, not drawn.");
    }
    return lines;
}

}  // namespace

std::string overall_rms_text(const PlotInput& input) { return overall_rms_text(input, survey(input)); }

std::vector<std::string> plot_captions(const PlotInput& input, const std::string& prefix) {
    return plot_captions(input, prefix, survey(input));
}

Layer narrowband_layer(const PlotInput& input, Tone tone) {
    Layer line;
    line.kind = LayerKind::narrowband_line;
    line.tone = tone;
    line.lines.push_back({input.frequency, input.psd, 1, static_cast<std::size_t>(input.point_count), std::nullopt});
    return line;
}

Layer band_steps_layer(const PlotInput& input, Tone tone) {
    Layer steps;
    steps.kind = LayerKind::band_steps;
    steps.tone = tone;
    steps.staircases.resize(1);
    for (int b = 0; b < input.band_count; ++b) {
        if (band_drawable(input.bands[b])) steps.staircases.front().push_back(input.bands[b]);
    }
    return steps;
}

PictureInput plot_picture_input(const PlotInput& input) {
    const Survey found = survey(input);
    Layer line = narrowband_layer(input, Tone::automatic);
    line.lines.front().extent = found.drawable;  // one pass over the points, not two
    line.legend = "Narrowband PSD (" + psd_unit(input.units) + ")";
    Layer steps = band_steps_layer(input, Tone::automatic);
    const int drawn = static_cast<int>(steps.staircases.front().size());
    steps.legend = "Band means, one-twelfth octave (" + count_text(drawn, "band)", "bands)");

    PictureInput picture;
    picture.title = input.title != nullptr ? input.title : std::string("PSD of ") + input.source_name;
    picture.summary = input.point_count == 0 ? "no points"
                                             : count_text(input.point_count, "point", "points") + ": overall " +
                                                   overall_rms_text(input, found);
    if (input.band_count > 0) {
        picture.summary +=
            "; band means " + rms_over_text(band_spectrum_rms(input.bands, input.band_count), input.units,
                                            input.bands[0].lower_edge, input.bands[input.band_count - 1].upper_edge);
    }
    picture.captions = plot_captions(input, "", found);
    picture.units = input.units;
    picture.layers = {std::move(line), std::move(steps)};
    return picture;
}

PictureModel build_plot_picture(const PlotInput& input) { return build_picture(plot_picture_input(input)); }

}  // namespace psdbands
