// The check's picture: psdbands-plot's layers with the reference, its lines and
// the marked bands around them.
#include "check/check_picture.h"

#include "cli/output_path.h"
#include "core/portable_math.h"
#include "core/shown_number.h"

namespace psdbands {

namespace {

constexpr int DB_DIGITS = 5;  // of the lines in legends and captions

// "3" or "1.5": a line's distance from the reference, in dB.
std::string db_text(double db) {
    std::string text;
    append_general(text, db, DB_DIGITS);
    return text;
}

// "+4.5 dB", "-7.9 dB"; "nan dB" for a mean that is not a number.
std::string deviation_text(double deviation_db) { return shown_decibels(deviation_db) + " dB"; }

// "Band 31, centre 125 Hz: +4.5 dB, beyond alarm"; "Band 40, centre 10000 Hz: no data".
std::string band_note(const BandCheck& band, const char* state_words) {
    std::string note = "Band " + std::to_string(band.band) + ", centre ";
    append_general(note, band.centre, DB_DIGITS);
    note += " Hz: ";
    if (band.deviation_db) note += deviation_text(*band.deviation_db) + ", ";
    return note + state_words;
}

// The bands in one state as a marked layer: "Beyond alarm (3 bands)".
Layer marked_layer(const std::vector<BandCheck>& bands, BandState state, Tone tone,
                   const char* legend, const char* state_words) {
    Layer layer;
    layer.kind = LayerKind::marked_bands;
    layer.tone = tone;
    for (const BandCheck& band : bands) {
        if (band.state == state) layer.spans.push_back({band.lower, band.upper, band_note(band, state_words)});
    }
    const std::size_t count = layer.spans.size();
    layer.legend = std::string(legend) + " (" + std::to_string(count) + (count == 1 ? " band)" : " bands)");
    return layer;
}

// The reference's breakpoints times factor, as one polyline.
std::vector<DataPoint> scaled_reference(const Profile& profile, double factor) {
    std::vector<DataPoint> line;
    line.reserve(profile.breakpoints.size());
    for (const Breakpoint& b : profile.breakpoints) line.push_back({b.frequency, b.level * factor});
    return line;
}

// One limit either side of the reference: "Alarm ±3 dB".
Layer limit_layer(const Profile& profile, double db, Tone tone, const char* name) {
    Layer layer;
    layer.kind = LayerKind::limit_lines;
    layer.tone = tone;
    layer.legend = std::string(name) + " \u00b1" + db_text(db) + " dB";
    layer.polylines = {scaled_reference(profile, portable_pow10(db / 10.0)),
                       scaled_reference(profile, portable_pow10(-db / 10.0))};
    return layer;
}

}  // namespace

std::string check_svg_path(std::string_view input_path) {
    return path_beside(input_path, CHECK_SVG_EXTENSION);
}

PictureModel build_check_picture(const CheckPictureInput& input) {
    const std::vector<BandCheck>& bands = *input.bands;
    const Profile& profile = *input.profile;
    PictureInput picture = plot_picture_input(input.plot);
    if (input.plot.title == nullptr)
        picture.title = "PSD of " + std::string(input.plot.source_name) + " against " + input.profile_name;

    Layer reference;
    reference.kind = LayerKind::reference_curve;
    reference.legend = "Reference";
    reference.polylines = {scaled_reference(profile, 1.0)};

    std::vector<Layer> layers = {
        marked_layer(bands, BandState::no_data, Tone::no_data, "No data", "no data"),
        marked_layer(bands, BandState::beyond_alarm, Tone::alarm, "Beyond alarm", "beyond alarm"),
        marked_layer(bands, BandState::beyond_abort, Tone::abort, "Beyond abort", "beyond abort"),
    };
    for (Layer& layer : picture.layers) layers.push_back(std::move(layer));
    layers.push_back(limit_layer(profile, input.tolerance.abort_db, Tone::abort, "Abort"));
    layers.push_back(limit_layer(profile, input.tolerance.alarm_db, Tone::alarm, "Alarm"));
    layers.push_back(std::move(reference));
    picture.layers = std::move(layers);

    picture.captions.push_back("Against " + input.profile_name + ", alarm \u00b1" +
                               db_text(input.tolerance.alarm_db) + " dB, abort \u00b1" +
                               db_text(input.tolerance.abort_db) + " dB: " + input.result);
    return build_picture(picture);
}

}  // namespace psdbands
