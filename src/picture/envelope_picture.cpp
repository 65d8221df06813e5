// The layers, summary and captions of the envelope's picture.
#include "picture/envelope_picture.h"

#include <optional>

#include "text/csv_table.h"
#include "core/overall_rms.h"
#include "envelope/envelope_outputs.h"
#include "test_profile/test_profile_text.h"
#include "text/rms_text.h"
#include "text/count_text.h"

namespace psdbands {

namespace {

// ", maximum 9.12 g rms over 9.715–1947 Hz": a staircase's rms (band_spectrum_rms)
// over its bands' edges; nothing for a staircase of no band.
std::string band_rms_text(const char* of, const std::vector<ReportedBand>& steps, const std::string& units) {
    // A staircase of no band returns an empty string here, so steps.front() and steps.back() below
    // are only read when there is at least one step.
    if (steps.empty()) return "";
    return std::string(", ") + of + ' ' +
           rms_over_text(band_spectrum_rms(steps.data(), static_cast<int>(steps.size())), units,
                         steps.front().lower_edge, steps.back().upper_edge);
}

// Sets only the kind, tone and legend; the callers fill in the polylines, staircases or marks
// afterwards.
Layer staircase_layer(LayerKind kind, Tone tone, std::string legend) {
    Layer layer;
    layer.kind = kind;
    layer.tone = tone;
    layer.legend = std::move(legend);
    return layer;
}

// The levels as one dashed line along their steps, broken where a band has no
// level: each band's tread, joined to the next band's where they share an edge.
Layer levels_layer(const std::vector<LevelBand>& levels, std::string legend) {
    Layer layer = staircase_layer(LayerKind::limit_lines, Tone::reference, std::move(legend));
    // Each band with a level adds its tread as two points. Example: bands 10–20 at 1 and 20–30 at
    // 2 give one polyline (10,1),(20,1),(20,2),(30,2), with a riser at 20. If 20–30 had no level,
    // a band 30–40 would open a new polyline.
    for (std::size_t k = 0; k < levels.size(); ++k) {
        const LevelBand& b = levels[k];
        if (!b.level) continue;
        // A band continues the line only if the band before it has a level and ends where this one
        // begins. A band without a level, or a frequency gap between bands, breaks the line.
        const bool joined = k > 0 && levels[k - 1].level && levels[k - 1].upper == b.lower;
        if (!joined) layer.polylines.emplace_back();
        layer.polylines.back().push_back({b.lower, *b.level});
        layer.polylines.back().push_back({b.upper, *b.level});
    }
    return layer;
}

// The test profile's line through its breakpoints as written, each marked with
// its frequency and level as the file gives them ("80 Hz" over "0.0412"); its
// legend gives its rms over its span (units: the amplitude unit).
Layer test_profile_layer(const TestProfile& test, const std::string& units) {
    // points.front() and points.back() give the span in the legend, so the written profile must
    // hold at least one breakpoint.
    const std::vector<Breakpoint>& points = test.written.breakpoints;
    Layer layer =
        staircase_layer(LayerKind::reference_curve, Tone::reference,
                        "Test profile, " + count_text(points.size(), "breakpoint", "breakpoints") + ": " +
                            rms_over_text(test.rms, units, points.front().frequency, points.back().frequency));
    layer.polylines.emplace_back();
    for (const Breakpoint& b : points) {
        layer.polylines.back().push_back({b.frequency, b.level});
        // Each breakpoint gets a mark labelled on two lines: the frequency as csv_number writes
        // it, then the level to LEVEL_DIGITS significant digits with Rounding::up.
        layer.marks.push_back(
            {{b.frequency, b.level},
             csv_number(b.frequency) + " Hz\n" + significant_text(b.level, LEVEL_DIGITS, Rounding::up)});
    }
    return layer;
}

}  // namespace

PictureModel build_envelope_picture(const EnvelopePictureInput& input) {
    const std::vector<BandEnvelope>& bands = *input.bands;
    const std::vector<std::shared_ptr<const KeptFile>>& files = *input.files;
    const auto file_count = static_cast<std::size_t>(input.file_count);
    // At or below SAMPLED_FILES, every file counted is drawn and the legend counts them all. Above
    // it, the legend gives drawn of total and a caption below says which files were drawn.
    const bool every_file = file_count <= SAMPLED_FILES;
    // This table is indexed directly by band number, so its size is BAND_COUNT + 1. Entries for
    // bands absent from the envelope stay nullptr, and a file's mean in such a band is skipped.
    const BandEnvelope* by_band[BAND_COUNT + 1] = {};
    for (const BandEnvelope& b : bands) by_band[b.band] = &b;

    Layer family = staircase_layer(LayerKind::spectrum_family, Tone::family,
                                   every_file ? "Band means of each file (" + count_text(file_count, "file)", "files)")
                                              : "Band means of " + std::to_string(files.size()) + " of " +
                                                    std::to_string(file_count) + " files");
    for (const std::shared_ptr<const KeptFile>& file : files) {
        // Each drawn file becomes one staircase. Its centre and edges come from the envelope's
        // band, and its level is the file's own mean in that band.
        std::vector<ReportedBand> steps;
        steps.reserve(file->means.size());
        for (const FileBandMean& m : file->means) {
            const BandEnvelope* b = by_band[m.band];
            if (b != nullptr) steps.push_back({m.band, b->centre, b->lower_edge, b->upper_edge, m.mean});
        }
        family.staircases.push_back(std::move(steps));
    }
    Layer statistical = staircase_layer(LayerKind::envelope_steps, Tone::statistical, "P95/50");
    Layer maximum = staircase_layer(LayerKind::envelope_steps, Tone::maximum, "Maximum");
    statistical.staircases.resize(1);
    maximum.staircases.resize(1);
    std::size_t without_limit = 0;
    // The maximum takes every band. P95/50 takes only the bands whose limit_gap is none, and
    // without_limit counts the rest.
    for (const BandEnvelope& b : bands) {
        maximum.staircases[0].push_back({b.band, b.centre, b.lower_edge, b.upper_edge, b.maximum});
        if (b.limit_gap == LimitGap::none) {
            statistical.staircases[0].push_back({b.band, b.centre, b.lower_edge, b.upper_edge, b.p95_50});
        } else {
            ++without_limit;
        }
    }

    PictureInput picture;
    // The default unit is settled here, before the summary, so the rms texts and the test
    // profile's legend all name the same unit.
    picture.units = units_or_default(input.units);
    picture.title = input.title ? *input.title : "Envelope of " + count_text(file_count, "file", "files");
    picture.summary = count_text(file_count, "file", "files") + " over " + count_text(bands.size(), "band", "bands");
    picture.summary += band_rms_text("maximum", maximum.staircases[0], picture.units);
    picture.summary += band_rms_text("P95/50", statistical.staircases[0], picture.units);
    // This is added only when P95/50 has some bands and some were dropped. Example: 30 bands, 2
    // with a limit gap, gives a P95/50 rms over 28 bands while the maximum's covers 30.
    if (!statistical.staircases[0].empty() && without_limit > 0) picture.summary += " (its bands only)";
    picture.captions = input.captions;
    if (!every_file) {
        picture.captions.push_back("Drawn faint: the files that hold a band's maximum or minimum, and the " +
                                   std::to_string(SAMPLED_FILES) +
                                   " whose names hash lowest, a sample the order of the files does not change.");
    }
    const std::string gaps = limit_gap_counts(bands);
    if (!gaps.empty()) picture.captions.push_back("No P95/50 in " + gaps + ".");
    // The first layer is drawn lowest, so the levels and then the test profile are drawn over both
    // envelopes.
    picture.layers = {std::move(family), std::move(statistical), std::move(maximum)};
    if (input.levels != nullptr) picture.layers.push_back(levels_layer(*input.levels, input.levels_legend));
    if (input.test_profile != nullptr) picture.layers.push_back(test_profile_layer(*input.test_profile, picture.units));
    return build_picture(picture);
}

}  // namespace psdbands
