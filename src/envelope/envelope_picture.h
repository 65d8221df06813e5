// The envelope's picture, NAME.svg: every file's band means as a faint staircase,
// the maximum and the P95/50 envelopes bold over them, and a legend.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "envelope/band_envelope.h"
#include "picture/picture_model.h"

namespace psdbands {

// One band mean of one file: what the faint staircases need of it. A file keeps at
// most BAND_COUNT of these (16 bytes each; 500 files take about 600 kB), so
// memory grows with the files only by this.
struct FileBandMean {
    int band;  // 1..BAND_COUNT
    double mean;
};
static_assert(sizeof(FileBandMean) <= 16, "a band mean per band and file, no more");

using FileBandMeans = std::vector<FileBandMean>;

struct EnvelopePictureInput {
    const std::vector<BandEnvelope>* bands;  // the envelope, ascending
    const std::vector<FileBandMeans>* files; // one per file used, in order
    std::optional<std::string> title;        // none: "Envelope of <n> files"
    std::string units;                       // the amplitude unit (psd_units.h); empty: DEFAULT_UNITS
    std::vector<std::string> captions;       // what the run left out, in order
};

// The layers, first lowest: the files (spectrum_family, one staircase each, their
// bands' edges from the envelope), P95/50 (envelope_steps, statistical) over the
// bands that have it, then the maximum (envelope_steps, maximum) over every band.
// The summary line gives the files, the bands and the rms of each envelope
// (band_spectrum_rms); the captions are the given ones, then why bands have no
// P95/50.
PictureModel build_envelope_picture(const EnvelopePictureInput& input);

}  // namespace psdbands
