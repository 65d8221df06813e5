// Builds the SVG text of the plot: grid, spectrum line, band steps, frame, decade
// ticks and labels, axis titles, legend, title and captions, in drawing order.
// Pixel coordinates carry two decimals; values in texts five significant digits.
#include "plot/svg_plot.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "plot/overall_rms.h"
#include "plot/plot_axes.h"
#include "plot/plot_number_text.h"

namespace psdbands {

namespace {

// Geometry in pixels (SVG user units). The frame holds the data; title and legend
// sit above it, ticks, labels, axis titles and captions beside and below it, so no
// text can land on the data or on another text.
constexpr double WIDTH = 960;
constexpr double FRAME_LEFT = 96;
constexpr double FRAME_RIGHT = 930;
constexpr double FRAME_TOP = 78;
constexpr double FRAME_BOTTOM = 538;
constexpr double FRAME_WIDTH = FRAME_RIGHT - FRAME_LEFT;
constexpr double FRAME_HEIGHT = FRAME_BOTTOM - FRAME_TOP;
constexpr double TITLE_BASELINE = 30;
constexpr double LEGEND_MIDLINE = 54;
constexpr double LEGEND_TEXT_DROP = 4.5;     // baseline below the midline: centres the text
constexpr double LEGEND_SAMPLE = 28;         // length of a legend's line sample
constexpr double LEGEND_GAP = 8;             // sample to text
constexpr double LEGEND_SECOND_ENTRY = 200;  // from FRAME_LEFT; "Narrowband PSD" is ~100 wide
constexpr double TICK_LENGTH = 5;            // outward from the frame
constexpr double X_LABEL_BASELINE = FRAME_BOTTOM + 22;
constexpr double Y_LABEL_RIGHT = FRAME_LEFT - 9;
constexpr double Y_LABEL_DROP = 4.5;  // baseline below the tick: centres the digits on it
constexpr double X_TITLE_BASELINE = FRAME_BOTTOM + 50;
constexpr double Y_TITLE_CENTRE = 28;
constexpr double HEIGHT_WITHOUT_CAPTIONS = 604;
constexpr double CAPTION_FIRST_BASELINE = 614;
constexpr double CAPTION_LINE = 18;
constexpr double SUPERSCRIPT_RISE = 6;
constexpr double MIN_X_LABEL_SPACING = 64;  // "10" with a four-character exponent, and air
constexpr double MIN_Y_LABEL_SPACING = 26;
constexpr double MIN_DECADE_LINE_SPACING = 8;  // closer decades get lines only where labelled
constexpr int POINTS_PER_TEXT_LINE = 8;        // keeps the point list readable in the file
constexpr int PIXEL_DECIMALS = 2;
constexpr int VALUE_DIGITS = 5;  // significant digits of values shown as text
constexpr int RMS_DIGITS = 4;

static_assert(TITLE_BASELINE < LEGEND_MIDLINE && LEGEND_MIDLINE + 10 < FRAME_TOP,
              "title and legend sit above the frame");
static_assert(X_LABEL_BASELINE < X_TITLE_BASELINE - 14 &&
                  X_TITLE_BASELINE < HEIGHT_WITHOUT_CAPTIONS &&
                  HEIGHT_WITHOUT_CAPTIONS < CAPTION_FIRST_BASELINE,
              "labels, axis title and captions stack below the frame");
static_assert(FRAME_RIGHT < WIDTH, "the frame lies inside the picture");

// Plain decade labels ("1" to "10000") when every label falls in this range of
// powers; beyond it, ten with a raised exponent.
constexpr int PLAIN_LABEL_LOWEST = 0;
constexpr int PLAIN_LABEL_HIGHEST = 4;

constexpr char SPECTRUM_COLOUR[] = "#1f77b4";
constexpr char BAND_COLOUR[] = "#d95f02";
constexpr char MINOR_GRID_COLOUR[] = "#ececec";
constexpr char DECADE_GRID_COLOUR[] = "#c8c8c8";
constexpr char FRAME_COLOUR[] = "#333333";
constexpr char SPECTRUM_WIDTH[] = "0.8";
constexpr char SPECTRUM_SAMPLE_WIDTH[] = "1.5";  // a lone 0.8-pixel stroke reads too faint
constexpr char BAND_WIDTH[] = "2.5";
constexpr char BAND_HALO_WIDTH[] = "5";  // white under each step, parting it from a dense line
constexpr char DOT_RADIUS[] = "1.5";
constexpr char MINUS_SIGN[] = "\u2212";
constexpr char SQUARED[] = "\u00b2";

constexpr double LOG10_FACTORS[] = {
    0.0,                  // unused: the power of ten itself
    0.0,                  // unused
    0.30102999566398120,  // log10(2)
    0.47712125471966244,  // log10(3)
    0.60205999132796240,  // log10(4)
    0.69897000433601886,  // log10(5)
    0.77815125038364363,  // log10(6)
    0.84509804001425684,  // log10(7)
    0.90308998699194354,  // log10(8)
    0.95424250943932487,  // log10(9)
};

bool point_drawable(double frequency, double psd) {
    return std::isfinite(frequency) && std::isfinite(psd) && frequency > 0.0 && psd > 0.0;
}

bool band_drawable(const ReportedBand& band) {
    return std::isfinite(band.mean) && band.mean > 0.0 && band.lower_edge > 0.0 &&
           std::isfinite(band.upper_edge) && band.lower_edge < band.upper_edge;
}

struct Range {
    double low = INFINITY;
    double high = -INFINITY;
    bool empty() const { return low > high; }
    void add(double value) {
        if (value < low) low = value;
        if (value > high) high = value;
    }
};

struct Axes {
    LogAxis x;
    LogAxis y;
    double x_pixel(double frequency) const {
        return FRAME_LEFT + axis_fraction(x, std::log10(frequency)) * FRAME_WIDTH;
    }
    double y_pixel(double psd) const {
        return FRAME_BOTTOM - axis_fraction(y, std::log10(psd)) * FRAME_HEIGHT;
    }
};

// The axes cover every drawable point and every drawable step, edges included.
Axes choose_axes(const PlotInput& input) {
    Range x;
    Range y;
    for (int k = 0; k < input.point_count; ++k) {
        if (!point_drawable(input.frequency[k], input.psd[k])) continue;
        x.add(input.frequency[k]);
        y.add(input.psd[k]);
    }
    for (int b = 0; b < input.band_count; ++b) {
        const ReportedBand& band = input.bands[b];
        if (!band_drawable(band)) continue;
        x.add(band.lower_edge);
        x.add(band.upper_edge);
        y.add(band.mean);
    }
    if (x.empty()) return {EMPTY_FREQUENCY_AXIS, EMPTY_PSD_AXIS};
    return {choose_log_axis(x.low, x.high), choose_log_axis(y.low, y.high)};
}

void append_pixel(std::string& svg, double value) { append_fixed(svg, value, PIXEL_DECIMALS); }

void append_attribute(std::string& svg, const char* name, double pixel) {
    svg += ' ';
    svg += name;
    svg += "=\"";
    append_pixel(svg, pixel);
    svg += '"';
}

void append_line(std::string& svg, double x1, double y1, double x2, double y2) {
    svg += "<line";
    append_attribute(svg, "x1", x1);
    append_attribute(svg, "y1", y1);
    append_attribute(svg, "x2", x2);
    append_attribute(svg, "y2", y2);
    svg += "/>\n";
}

void append_escaped(std::string& svg, const char* text) {
    for (; *text != '\0'; ++text) {
        switch (*text) {
        case '&': svg += "&amp;"; break;
        case '<': svg += "&lt;"; break;
        case '>': svg += "&gt;"; break;
        case '"': svg += "&quot;"; break;
        default: svg += *text;
        }
    }
}

void append_count(std::string& text, int count, const char* one, const char* many) {
    text += std::to_string(count);
    text += ' ';
    text += count == 1 ? one : many;
}

// "PSD of a.in: 3991 points, 5 Hz to 2000 Hz, overall 0.8521 EU rms".
std::string title_text(const PlotInput& input) {
    std::string text = "PSD of ";
    append_escaped(text, input.source_name);
    text += ": ";
    if (input.point_count == 0) return text + "no points";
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
    const std::optional<double> rms = overall_rms(input.frequency, input.psd, input.point_count);
    if (rms) {
        text += ", overall ";
        append_general(text, *rms, RMS_DIGITS);
        text += " EU rms";
    } else {
        text += ", overall rms undefined";
    }
    return text;
}

// One line of text per thing left out of the picture, or the note that there is no data.
std::vector<std::string> caption_lines(const PlotInput& input) {
    std::vector<std::string> lines;
    if (input.point_count == 0) {
        std::string line = "No data: ";
        append_escaped(line, input.source_name);
        lines.push_back(line + " holds no points.");
        return lines;
    }
    int psd_not_positive = 0;
    int other_not_drawable = 0;
    for (int k = 0; k < input.point_count; ++k) {
        const double frequency = input.frequency[k];
        const double psd = input.psd[k];
        if (psd <= 0.0) {
            ++psd_not_positive;
        } else if (!point_drawable(frequency, psd)) {
            ++other_not_drawable;
        }
    }
    int bands_not_drawable = 0;
    for (int b = 0; b < input.band_count; ++b) {
        if (!band_drawable(input.bands[b])) ++bands_not_drawable;
    }
    if (psd_not_positive > 0) {
        std::string line;
        append_count(line, psd_not_positive, "point", "points");
        lines.push_back(line + " with a PSD of zero or below left out of the line: a log axis"
                               " cannot show them.");
    }
    if (other_not_drawable > 0) {
        std::string line;
        append_count(line, other_not_drawable, "point", "points");
        lines.push_back(line + " with a frequency of zero or below, or a value that is not"
                               " finite, left out of the line.");
    }
    if (bands_not_drawable > 0) {
        std::string line;
        append_count(line, bands_not_drawable, "band", "bands");
        lines.push_back(line + " with a mean of zero or below, or not finite, not drawn.");
    }
    return lines;
}

// "1000", or "10" with the exponent raised ("10" then "-3" higher and smaller).
void append_decade_label(std::string& svg, int power, bool plain) {
    if (plain) {
        svg += '1';
        svg.append(static_cast<std::size_t>(power), '0');
        return;
    }
    svg += "10<tspan dy=\"-";
    append_pixel(svg, SUPERSCRIPT_RISE);
    svg += "\" font-size=\"10\">";
    if (power < 0) svg += MINUS_SIGN;
    svg += std::to_string(power < 0 ? -power : power);
    svg += "</tspan>";
}

bool labels_plain(const DecadeTicks& ticks) {
    return ticks.first >= PLAIN_LABEL_LOWEST && ticks.last <= PLAIN_LABEL_HIGHEST;
}

bool on_axis(const LogAxis& axis, double log_value) {
    constexpr double slack = 1e-9;  // a line on the axis' very end still belongs to it
    return log_value >= axis.log_low - slack && log_value <= axis.log_high + slack;
}

// Log10 positions of the grid lines of one axis: minor ones, then decade ones.
void grid_positions(const LogAxis& axis, const DecadeTicks& ticks, double length,
                    std::vector<double>& minor, std::vector<double>& decades) {
    const int lowest = static_cast<int>(std::floor(axis.log_low));
    const int highest = static_cast<int>(std::ceil(axis.log_high));
    const bool every_decade = length / (axis.log_high - axis.log_low) >= MIN_DECADE_LINE_SPACING;
    for (int power = lowest; power <= highest; ++power) {
        const bool labelled =
            power >= ticks.first && power <= ticks.last && (power - ticks.first) % ticks.step == 0;
        if ((labelled || every_decade) && on_axis(axis, power)) decades.push_back(power);
        if (!ticks.minor) continue;
        for (int factor = 2; factor <= 9; ++factor) {
            const double position = power + LOG10_FACTORS[factor];
            if (on_axis(axis, position)) minor.push_back(position);
        }
    }
}

void append_grid(std::string& svg, const Axes& axes, const DecadeTicks& x_ticks,
                 const DecadeTicks& y_ticks) {
    std::vector<double> x_minor, x_decades, y_minor, y_decades;
    grid_positions(axes.x, x_ticks, FRAME_WIDTH, x_minor, x_decades);
    grid_positions(axes.y, y_ticks, FRAME_HEIGHT, y_minor, y_decades);
    const auto vertical = [&](double log_value) {
        const double x = FRAME_LEFT + axis_fraction(axes.x, log_value) * FRAME_WIDTH;
        append_line(svg, x, FRAME_TOP, x, FRAME_BOTTOM);
    };
    const auto horizontal = [&](double log_value) {
        const double y = FRAME_BOTTOM - axis_fraction(axes.y, log_value) * FRAME_HEIGHT;
        append_line(svg, FRAME_LEFT, y, FRAME_RIGHT, y);
    };
    svg += "<g class=\"grid-minor\" stroke=\"";
    svg += MINOR_GRID_COLOUR;
    svg += "\" stroke-width=\"1\">\n";
    for (double position : x_minor) vertical(position);
    for (double position : y_minor) horizontal(position);
    svg += "</g>\n<g class=\"grid-decades\" stroke=\"";
    svg += DECADE_GRID_COLOUR;
    svg += "\" stroke-width=\"1\">\n";
    for (double position : x_decades) vertical(position);
    for (double position : y_decades) horizontal(position);
    svg += "</g>\n";
}

// The line through the drawable points in file order, broken where a point is not
// drawable; a run of one point becomes a dot, since a one-point line shows nothing.
void append_spectrum(std::string& svg, const Axes& axes, const PlotInput& input) {
    svg += "<g class=\"spectrum\" fill=\"none\" stroke=\"";
    svg += SPECTRUM_COLOUR;
    svg += "\" stroke-width=\"";
    svg += SPECTRUM_WIDTH;
    svg += "\" stroke-linejoin=\"round\">\n";
    int k = 0;
    while (k < input.point_count) {
        if (!point_drawable(input.frequency[k], input.psd[k])) {
            ++k;
            continue;
        }
        int end = k + 1;  // one past the run of drawable points starting at k
        while (end < input.point_count && point_drawable(input.frequency[end], input.psd[end])) {
            ++end;
        }
        if (end - k == 1) {
            svg += "<circle";
            append_attribute(svg, "cx", axes.x_pixel(input.frequency[k]));
            append_attribute(svg, "cy", axes.y_pixel(input.psd[k]));
            svg += " r=\"";
            svg += DOT_RADIUS;
            svg += "\" fill=\"";
            svg += SPECTRUM_COLOUR;
            svg += "\" stroke=\"none\"/>\n";
        } else {
            svg += "<polyline points=\"";
            for (int j = k; j < end; ++j) {
                if (j > k) svg += (j - k) % POINTS_PER_TEXT_LINE == 0 ? '\n' : ' ';
                append_pixel(svg, axes.x_pixel(input.frequency[j]));
                svg += ',';
                append_pixel(svg, axes.y_pixel(input.psd[j]));
            }
            svg += "\"/>\n";
        }
        k = end;
    }
    svg += "</g>\n";
}

// A white line under each step, so that the step stays legible where the spectrum
// line is dense; it hides no more than a pixel or two of the line either side.
void append_band_halos(std::string& svg, const Axes& axes, const PlotInput& input) {
    svg += "<g class=\"band-halos\" stroke=\"#ffffff\" stroke-width=\"";
    svg += BAND_HALO_WIDTH;
    svg += "\" stroke-linecap=\"butt\">\n";
    for (int b = 0; b < input.band_count; ++b) {
        const ReportedBand& band = input.bands[b];
        if (!band_drawable(band)) continue;
        const double y = axes.y_pixel(band.mean);
        append_line(svg, axes.x_pixel(band.lower_edge), y, axes.x_pixel(band.upper_edge), y);
    }
    svg += "</g>\n";
}

// One horizontal step per drawable band, from its lower to its upper edge at its
// mean, with the band's numbers as a hover text.
void append_bands(std::string& svg, const Axes& axes, const PlotInput& input) {
    svg += "<g class=\"bands\" stroke=\"";
    svg += BAND_COLOUR;
    svg += "\" stroke-width=\"";
    svg += BAND_WIDTH;
    svg += "\" stroke-linecap=\"butt\">\n";
    for (int b = 0; b < input.band_count; ++b) {
        const ReportedBand& band = input.bands[b];
        if (!band_drawable(band)) continue;
        const double y = axes.y_pixel(band.mean);
        svg += "<line";
        append_attribute(svg, "x1", axes.x_pixel(band.lower_edge));
        append_attribute(svg, "y1", y);
        append_attribute(svg, "x2", axes.x_pixel(band.upper_edge));
        append_attribute(svg, "y2", y);
        svg += "><title>Band ";
        svg += std::to_string(band.band);
        svg += ", centre ";
        append_general(svg, band.centre, VALUE_DIGITS);
        svg += " Hz (";
        append_general(svg, band.lower_edge, VALUE_DIGITS);
        svg += " to ";
        append_general(svg, band.upper_edge, VALUE_DIGITS);
        svg += " Hz): mean ";
        append_general(svg, band.mean, VALUE_DIGITS);
        svg += " EU";
        svg += SQUARED;
        svg += "/Hz</title></line>\n";
    }
    svg += "</g>\n";
}

// The frame, a tick and a label at every labelled power of ten, and the axis titles.
void append_axes(std::string& svg, const Axes& axes, const DecadeTicks& x_ticks,
                 const DecadeTicks& y_ticks) {
    svg += "<rect class=\"frame\"";
    append_attribute(svg, "x", FRAME_LEFT);
    append_attribute(svg, "y", FRAME_TOP);
    append_attribute(svg, "width", FRAME_WIDTH);
    append_attribute(svg, "height", FRAME_HEIGHT);
    svg += " fill=\"none\" stroke=\"";
    svg += FRAME_COLOUR;
    svg += "\" stroke-width=\"1\"/>\n";

    std::string x_marks, x_labels, y_marks, y_labels;
    const bool x_plain = labels_plain(x_ticks);
    for (int power = x_ticks.first; power <= x_ticks.last; power += x_ticks.step) {
        const double x = FRAME_LEFT + axis_fraction(axes.x, power) * FRAME_WIDTH;
        append_line(x_marks, x, FRAME_BOTTOM, x, FRAME_BOTTOM + TICK_LENGTH);
        x_labels += "<text";
        append_attribute(x_labels, "x", x);
        append_attribute(x_labels, "y", X_LABEL_BASELINE);
        x_labels += '>';
        append_decade_label(x_labels, power, x_plain);
        x_labels += "</text>\n";
    }
    const bool y_plain = labels_plain(y_ticks);
    for (int power = y_ticks.first; power <= y_ticks.last; power += y_ticks.step) {
        const double y = FRAME_BOTTOM - axis_fraction(axes.y, power) * FRAME_HEIGHT;
        append_line(y_marks, FRAME_LEFT - TICK_LENGTH, y, FRAME_LEFT, y);
        y_labels += "<text";
        append_attribute(y_labels, "x", Y_LABEL_RIGHT);
        append_attribute(y_labels, "y", y + Y_LABEL_DROP);
        y_labels += '>';
        append_decade_label(y_labels, power, y_plain);
        y_labels += "</text>\n";
    }
    const std::string mark_style =
        std::string("\" stroke=\"") + FRAME_COLOUR + "\" stroke-width=\"1\">\n";
    svg += "<g class=\"x-ticks" + mark_style + x_marks + "</g>\n";
    svg += "<g class=\"y-ticks" + mark_style + y_marks + "</g>\n";
    svg += "<g class=\"x-labels\" text-anchor=\"middle\">\n" + x_labels + "</g>\n";
    svg += "<g class=\"y-labels\" text-anchor=\"end\">\n" + y_labels + "</g>\n";

    svg += "<text class=\"x-title\" text-anchor=\"middle\" font-size=\"14\"";
    append_attribute(svg, "x", FRAME_LEFT + FRAME_WIDTH / 2);
    append_attribute(svg, "y", X_TITLE_BASELINE);
    svg += ">Frequency (Hz)</text>\n";
    const double y_title_middle = FRAME_TOP + FRAME_HEIGHT / 2;
    svg += "<text class=\"y-title\" text-anchor=\"middle\" font-size=\"14\"";
    append_attribute(svg, "x", Y_TITLE_CENTRE);
    append_attribute(svg, "y", y_title_middle);
    svg += " transform=\"rotate(-90 ";
    append_pixel(svg, Y_TITLE_CENTRE);
    svg += ' ';
    append_pixel(svg, y_title_middle);
    svg += ")\">PSD (EU";
    svg += SQUARED;
    svg += "/Hz)</text>\n";
}

void append_legend_entry(std::string& svg, double left, const char* colour, const char* width,
                         const std::string& text) {
    svg += "<line";
    append_attribute(svg, "x1", left);
    append_attribute(svg, "y1", LEGEND_MIDLINE);
    append_attribute(svg, "x2", left + LEGEND_SAMPLE);
    append_attribute(svg, "y2", LEGEND_MIDLINE);
    svg += " stroke=\"";
    svg += colour;
    svg += "\" stroke-width=\"";
    svg += width;
    svg += "\"/>\n<text";
    append_attribute(svg, "x", left + LEGEND_SAMPLE + LEGEND_GAP);
    append_attribute(svg, "y", LEGEND_MIDLINE + LEGEND_TEXT_DROP);
    svg += '>';
    svg += text;
    svg += "</text>\n";
}

void append_legend(std::string& svg, int bands_drawn) {
    svg += "<g class=\"legend\">\n";
    append_legend_entry(svg, FRAME_LEFT, SPECTRUM_COLOUR, SPECTRUM_SAMPLE_WIDTH, "Narrowband PSD");
    std::string bands_text = "Band mean, one-twelfth octave (";
    append_count(bands_text, bands_drawn, "band", "bands");
    append_legend_entry(svg, FRAME_LEFT + LEGEND_SECOND_ENTRY, BAND_COLOUR, BAND_WIDTH,
                        bands_text + ")");
    svg += "</g>\n";
}

}  // namespace

std::string build_svg_plot(const PlotInput& input) {
    const Axes axes = choose_axes(input);
    const DecadeTicks x_ticks = plan_decade_ticks(axes.x, FRAME_WIDTH, MIN_X_LABEL_SPACING);
    const DecadeTicks y_ticks = plan_decade_ticks(axes.y, FRAME_HEIGHT, MIN_Y_LABEL_SPACING);
    const std::string title = title_text(input);
    const std::vector<std::string> captions = caption_lines(input);
    const double height =
        HEIGHT_WITHOUT_CAPTIONS + CAPTION_LINE * static_cast<double>(captions.size());
    int bands_drawn = 0;
    for (int b = 0; b < input.band_count; ++b) {
        if (band_drawable(input.bands[b])) ++bands_drawn;
    }

    std::string size = "width=\"";  // whole pixels
    append_fixed(size, WIDTH, 0);
    size += "\" height=\"";
    append_fixed(size, height, 0);
    size += "\" viewBox=\"0 0 ";
    append_fixed(size, WIDTH, 0);
    size += ' ';
    append_fixed(size, height, 0);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" ";
    svg += size;
    svg += "\" font-family=\"Helvetica, Arial, 'DejaVu Sans', sans-serif\" font-size=\"13\">\n";
    svg += "<title>" + title + "</title>\n";
    svg += "<rect class=\"background\" x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" "
           "fill=\"#ffffff\"/>\n";

    append_grid(svg, axes, x_ticks, y_ticks);
    append_spectrum(svg, axes, input);
    append_band_halos(svg, axes, input);
    append_bands(svg, axes, input);
    append_axes(svg, axes, x_ticks, y_ticks);
    append_legend(svg, bands_drawn);

    svg += "<text class=\"title\" text-anchor=\"middle\" font-size=\"16\" font-weight=\"bold\"";
    append_attribute(svg, "x", WIDTH / 2);
    append_attribute(svg, "y", TITLE_BASELINE);
    svg += '>' + title + "</text>\n";
    for (std::size_t i = 0; i < captions.size(); ++i) {
        svg += "<text class=\"caption\" font-style=\"italic\" fill=\"#444444\"";
        append_attribute(svg, "x", FRAME_LEFT);
        append_attribute(svg, "y", CAPTION_FIRST_BASELINE + CAPTION_LINE * static_cast<double>(i));
        svg += '>' + captions[i] + "</text>\n";
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace psdbands
