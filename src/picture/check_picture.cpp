// The check's picture: psdbands-plot's layers with the reference, its lines, the
// judged span and the marked bands and lines around them.
#include "picture/check_picture.h"

#include <algorithm>
#include <cmath>

#include "profile/reference.h"
#include "measured/output_path.h"
#include "core/portable_math.h"
#include "core/shown_number.h"
#include "picture/thinning.h"
#include "text/rms_text.h"
#include "text/count_text.h"

namespace psdbands {

namespace {

constexpr int DB_DIGITS = 5;  // of the lines in legends and captions
constexpr double BAND_DECIBELS = 10.0;

// "+4.5 dB", "-7.9 dB"; "nan dB" for a mean that is not a number.
std::string deviation_text(double deviation_db) { return shown_decibels(deviation_db) + " dB"; }

// "Band 31, centre 125 Hz: +4.5 dB, beyond alarm".
std::string band_note(const BandCheck& band, const char* state_words) {
    std::string note = "Band " + std::to_string(band.band) + ", centre ";
    append_general(note, band.centre, DB_DIGITS);
    note += " Hz: ";
    if (band.deviation_db) note += deviation_text(*band.deviation_db) + ", ";
    return note + state_words;
}

// The bands in one state as a marked layer: "Beyond alarm (3 bands)".
Layer marked_layer(const std::vector<BandCheck>& bands, BandState state, Tone tone, const char* legend,
                   const char* state_words) {
    Layer layer;
    layer.kind = LayerKind::marked_bands;
    layer.tone = tone;
    for (const BandCheck& band : bands) {
        if (band.state == state) layer.spans.push_back({band.lower, band.upper, band_note(band, state_words)});
    }
    layer.legend = std::string(legend) + " (" + count_text(layer.spans.size(), "band)", "bands)");
    return layer;
}

// The span less the parts not judged, pale; the parts not judged, grey.
std::vector<Layer> span_layers(double first, double last, const std::vector<Interval>& not_judged) {
    Layer judged;
    judged.kind = LayerKind::marked_bands;
    judged.tone = Tone::judged;
    judged.legend = "Judged, of the span " + span_text(first, last);
    Layer gaps;
    gaps.kind = LayerKind::marked_bands;
    gaps.tone = Tone::no_data;
    double from = first;
    for (const Interval& part : not_judged) {
        if (part.lower > from) judged.spans.push_back({from, part.lower, ""});
        gaps.spans.push_back({part.lower, part.upper, "Not judged: " + span_text(part.lower, part.upper)});
        from = part.upper;
    }
    if (last > from) judged.spans.push_back({from, last, ""});
    gaps.legend = "Not judged (" + count_text(gaps.spans.size(), "part)", "parts)");
    std::vector<Layer> layers = {std::move(judged)};
    if (!gaps.spans.empty()) layers.push_back(std::move(gaps));
    return layers;
}

// The lines in one state, each run of neighbouring points a polyline (a lone one
// a dot): "Lines beyond alarm (12)".
Layer lines_layer(const std::vector<LineBeyond>& lines, LineState state, Tone tone, const char* legend) {
    Layer layer;
    layer.kind = LayerKind::narrowband_line;
    layer.tone = tone;
    std::int64_t count = 0;
    std::int64_t previous = -1;
    for (const LineBeyond& line : lines) {
        if (line.state != state) continue;
        ++count;
        if (layer.polylines.empty() || line.point != previous + 1) layer.polylines.emplace_back();
        layer.polylines.back().push_back({line.frequency, line.measured});
        previous = line.point;
    }
    layer.polylines = thinned_polylines(std::move(layer.polylines));
    if (count > 0) layer.legend = std::string(legend) + " (" + std::to_string(count) + ")";
    return layer;
}

// The reference at f, within the span.
double reference_at(const Profile& profile, double f) { return *reference_level(profile, f); }

// One line above (sign +1) or below (-1) the reference, range by range: the
// reference at each range's edges and the breakpoints inside it, times
// 10^(sign dB / 10) with that range's distance on that side.
std::vector<DataPoint> limit_polyline(const Profile& profile, const std::vector<ToleranceRange>& ranges, bool alarm,
                                      int sign) {
    std::vector<DataPoint> line;
    for (const ToleranceRange& range : ranges) {
        const DecibelLimits& limits = alarm ? range.alarm : range.abort;
        const double factor = portable_pow10(sign * (sign > 0 ? limits.above : limits.below) / BAND_DECIBELS);
        line.push_back({range.lower, reference_at(profile, range.lower) * factor});
        for (const Breakpoint& b : profile.breakpoints) {
            if (b.frequency > range.lower && b.frequency < range.upper) line.push_back({b.frequency, b.level * factor});
        }
        line.push_back({range.upper, reference_at(profile, range.upper) * factor});
    }
    return line;
}

// "Alarm ±3 dB" when one distance holds everywhere, "Alarm" otherwise.
std::string limit_legend(const std::vector<ToleranceRange>& ranges, bool alarm, const char* name) {
    const DecibelLimits& first = alarm ? ranges.front().alarm : ranges.front().abort;
    for (const ToleranceRange& range : ranges) {
        const DecibelLimits& limits = alarm ? range.alarm : range.abort;
        if (limits.above != first.above || limits.below != first.below) return std::string(name) + ", by range";
    }
    return std::string(name) + " " + limits_text(first);
}

Layer limit_layer(const Profile& profile, const std::vector<ToleranceRange>& ranges, bool alarm) {
    Layer layer;
    layer.kind = LayerKind::limit_lines;
    layer.tone = alarm ? Tone::alarm : Tone::abort;
    layer.legend = limit_legend(ranges, alarm, alarm ? "Alarm" : "Abort");
    layer.polylines = {limit_polyline(profile, ranges, alarm, +1), limit_polyline(profile, ranges, alarm, -1)};
    return layer;
}

// "alarm ±3 dB, abort ±6 dB" and the allowance when it is not the default.
std::string range_text(const ToleranceRange& range) {
    std::string text = "alarm " + limits_text(range.alarm) + ", abort " + limits_text(range.abort);
    if (range.allowance.share != DEFAULT_LINE_ALLOWANCE || range.allowance.bound.above != range.abort.above ||
        range.allowance.bound.below != range.abort.below) {
        text += ", lines allowed over " + shown_general(100.0 * range.allowance.share, DB_DIGITS) + " % within " +
                limits_text(range.allowance.bound);
    }
    return text;
}

// "Against profile.txt: alarm ±3 dB, abort ±6 dB; rms ±1 dB", ranges named by their span.
std::string tolerance_caption(const std::string& profile_name, const Tolerance& tolerance) {
    std::string caption = "Against " + profile_name + ": ";
    const std::vector<ToleranceRange>& ranges = tolerance.ranges;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        if (k > 0) caption += "; ";
        caption += range_text(ranges[k]);
        if (ranges.size() > 1) caption += " over " + span_text(ranges[k].lower, ranges[k].upper);
    }
    if (tolerance.rms) caption += "; rms " + limits_text(*tolerance.rms);
    return caption;
}

}  // namespace

std::string check_svg_path(std::string_view input_path, std::int32_t record) {
    return path_beside(input_path, record, CHECK_SVG_EXTENSION);
}

PictureModel build_check_picture(CheckPictureInput input) {
    const FileCheck& checked = *input.checked;
    const std::vector<BandCheck>& bands = checked.bands;
    const Profile& profile = *input.profile;
    const std::vector<ToleranceRange>& ranges = input.tolerance->ranges;
    const std::vector<LineBeyond>& lines = checked.lines.beyond;
    PictureInput picture = std::move(input.plot);
    if (!input.title_given) picture.title += " against " + input.profile_name;

    Layer reference;
    reference.kind = LayerKind::reference_curve;
    reference.legend = "Reference";
    reference.polylines = {{}};
    for (const Breakpoint& b : profile.breakpoints) reference.polylines.front().push_back({b.frequency, b.level});

    std::vector<Layer> layers =
        span_layers(profile.breakpoints.front().frequency, profile.breakpoints.back().frequency, checked.not_judged);
    layers.push_back(marked_layer(bands, BandState::beyond_alarm, Tone::alarm, "Beyond alarm", "beyond alarm"));
    layers.push_back(marked_layer(bands, BandState::beyond_abort, Tone::abort, "Beyond abort", "beyond abort"));
    // The lines beyond, narrowband points too, lie with the narrowband line beneath
    // the band steps, so that a dense spectrum never hides a step.
    std::vector<Layer> steps;
    for (Layer& layer : picture.layers) {
        (layer.kind == LayerKind::band_steps ? steps : layers).push_back(std::move(layer));
    }
    layers.push_back(lines_layer(lines, LineState::allowed, Tone::marked, "Lines allowed"));
    layers.push_back(lines_layer(lines, LineState::beyond_alarm, Tone::alarm, "Lines beyond alarm"));
    layers.push_back(lines_layer(lines, LineState::beyond_abort, Tone::abort, "Lines beyond abort"));
    for (Layer& layer : steps) layers.push_back(std::move(layer));
    layers.push_back(limit_layer(profile, ranges, false));
    layers.push_back(limit_layer(profile, ranges, true));
    layers.push_back(std::move(reference));
    picture.layers = std::move(layers);

    picture.captions.push_back(tolerance_caption(input.profile_name, *input.tolerance));
    for (std::string clause : input.clauses) {
        // A clause opens a caption of its own: its first letter a capital.
        if (!clause.empty() && clause[0] >= 'a' && clause[0] <= 'z')
            clause[0] = static_cast<char>(clause[0] - 'a' + 'A');
        picture.captions.push_back(std::move(clause));
    }
    return build_picture(picture);
}

}  // namespace psdbands
