// psdbands-plot's picture: its two layers, the title, the summary line and the
// captions. Values in texts carry five significant digits, rms values four.
#include "picture/plot_picture.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/overall_rms.h"
#include "core/shown_number.h"
#include "picture/rms_text.h"
#include "picture/thinning.h"

namespace psdbands {

namespace {

constexpr int VALUE_DIGITS = 5;

constexpr char SQUARED[] = "\u00b2";

struct Range {
    double low = INFINITY;
    double high = -INFINITY;
    bool empty() const { return low > high; }
    void add(double value) {
        if (value < low) low = value;
        if (value > high) high = value;
    }
};

void append_count(std::string& text, int count, const char* one, const char* many) {
    text += std::to_string(count);
    text += ' ';
    text += count == 1 ? one : many;
}

// "3991 points, 5 Hz to 2000 Hz, overall 8.107 EU rms, band means 8.095 EU rms".
std::string summary_text(const PlotInput& input) {
    if (input.point_count == 0) return "no points";
    std::string text;
    append_count(text, input.point_count, "point", "points");

    Range frequencies;
    for (int k = 0; k < input.point_count; ++k) {
        if (std::isfinite(input.frequency[k])) frequencies.add(input.frequency[k]);
    }
    if (!frequencies.empty()) {
        text += frequencies.low == frequencies.high ? ", at " : ", ";
        append_general(text, frequencies.low, VALUE_DIGITS);
        if (frequencies.low != frequencies.high) {
            text += " Hz to ";
            append_general(text, frequencies.high, VALUE_DIGITS);
        }
        text += " Hz";
    }
    append_rms(text, "overall", overall_rms(input.frequency, input.psd, input.point_count),
               input.units);
    if (input.band_count > 0) {
        append_rms(text, "band means", band_spectrum_rms(input.bands, input.band_count),
                   input.units);
    }
    return text;
}

// What the drawing left out, counted as each point and band is decided.
struct LeftOut {
    int psd_not_positive = 0;  // points with a PSD of zero or below
    int other_points = 0;      // points left out for their frequency or an infinite value
    int bands = 0;
};

// What the caller says about the reading and the report, then one line per kind of
// thing left out of the picture, or the note that there is no data.
std::vector<std::string> caption_lines(const PlotInput& input, const LeftOut& left_out) {
    std::vector<std::string> lines;
    if (input.read_stop != nullptr) lines.push_back(input.read_stop);
    if (input.report_shortfall != nullptr) lines.push_back(input.report_shortfall);
    if (input.point_count == 0) {
        // Said already where the caller says why the file gave no point.
        if (input.read_stop != nullptr)
            lines.push_back("Reading stopped before the first point.");
        else if (input.report_shortfall == nullptr)
            lines.push_back(std::string(input.source_name) + " holds no points.");
        return lines;
    }
    if (left_out.psd_not_positive > 0) {
        std::string line;
        append_count(line, left_out.psd_not_positive, "point", "points");
        lines.push_back(line + " with a PSD of zero or below left out of the line: a log axis"
                               " cannot show them.");
    }
    if (left_out.other_points > 0) {
        std::string line;
        append_count(line, left_out.other_points, "point", "points");
        lines.push_back(line + " with a frequency of zero or below, or a value that is not"
                               " finite, left out of the line.");
    }
    if (left_out.bands > 0) {
        std::string line;
        append_count(line, left_out.bands, "band", "bands");
        lines.push_back(line + " with a mean of zero or below, or not finite, not drawn.");
    }
    return lines;
}

}  // namespace

PictureInput plot_picture_input(const PlotInput& input) {
    LeftOut left_out;
    Layer line;
    line.kind = LayerKind::narrowband_line;
    for (int k = 0; k < input.point_count; ++k) {
        const double frequency = input.frequency[k];
        const double psd = input.psd[k];
        if (!point_drawable(frequency, psd)) ++(psd <= 0.0 ? left_out.psd_not_positive
                                                            : left_out.other_points);
    }
    line.polylines = {thinned_points(input.frequency, input.psd, static_cast<std::size_t>(std::max(input.point_count, 0)))};
    line.legend = std::string("Narrowband PSD (") + input.units + SQUARED + "/Hz)";
    Layer steps;
    steps.kind = LayerKind::band_steps;
    steps.staircases.resize(1);
    for (int b = 0; b < input.band_count; ++b) {
        if (band_drawable(input.bands[b])) {
            steps.staircases.front().push_back(input.bands[b]);
        } else {
            ++left_out.bands;
        }
    }
    const std::size_t drawn = steps.staircases.front().size();
    steps.legend = "Band means, one-twelfth octave (" + std::to_string(drawn) +
                   (drawn == 1 ? " band)" : " bands)");

    PictureInput picture;
    picture.title = input.title != nullptr ? input.title
                                           : std::string("PSD of ") + input.source_name;
    picture.summary = summary_text(input);
    picture.captions = caption_lines(input, left_out);
    picture.units = input.units;
    picture.layers = {std::move(steps), std::move(line)};
    return picture;
}

PictureModel build_plot_picture(const PlotInput& input) { return build_picture(plot_picture_input(input)); }

}  // namespace psdbands
