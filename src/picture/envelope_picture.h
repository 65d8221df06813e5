// The envelope's picture, NAME.svg: files' band means as faint staircases (every
// file of a small envelope; of a large one those that hold a band's maximum or
// minimum and a sample), the maximum and the P95/50 envelopes bold over them, and
// a legend.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "envelope/band_envelope.h"
#include "test_profile/level_band.h"
#include "test_profile/test_profile.h"
#include "picture/picture_model.h"

namespace psdbands {

struct EnvelopePictureInput {
    const std::vector<BandEnvelope>* bands;  // the envelope, ascending
    // The files drawn faint (EnvelopeAccumulator::drawn_files), drawn in this order.
    const std::vector<std::shared_ptr<const KeptFile>>* files;
    std::int64_t file_count;            // files in the envelope
    std::optional<std::string> title;   // none: "Envelope of <n> files"
    std::string units;                  // the amplitude unit (psd_units.h); empty: DEFAULT_UNITS
    std::vector<std::string> captions;  // what the run left out, in order
    // The levels the profiles are fitted to, drawn when they are neither
    // staircase above (a margin, or the mean), under this legend; none: not drawn.
    const std::vector<LevelBand>* levels = nullptr;
    std::string levels_legend;
    const TestProfile* test_profile = nullptr;  // drawn over all when given
};

// The layers, first lowest: the files drawn (spectrum_family, one staircase each,
// their bands' edges from the envelope; when file_count is above SAMPLED_FILES the
// legend gives how many of the files are drawn and a caption says which), P95/50
// (envelope_steps, statistical) over the bands that have it, then the maximum
// (envelope_steps, maximum) over every band; then the levels given, dashed
// (limit_lines, reference tone), and the test profile's line through its
// breakpoints as written, each labelled with its frequency and level
// (reference_curve with marks).
// The summary line gives the files, the bands and the rms of each envelope
// (band_spectrum_rms) and of the test profile; the captions are the given ones, then why bands have no
// P95/50.
PictureModel build_envelope_picture(const EnvelopePictureInput& input);

}  // namespace psdbands
