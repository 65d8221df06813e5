// Several spectra in one picture: each file's band means as a bold staircase in a
// series tone of its own over its narrowband line drawn faint, and a legend that
// names each file with its overall rms and span.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "picture/plot_picture.h"

namespace psdbands {

struct OverlayInput {
    std::vector<PlotInput> files;       // the files drawn, in the order named; at least one
    std::string units = DEFAULT_UNITS;  // the amplitude unit (psd_units.h)
    std::optional<std::string> title;   // none: "PSD of <n> files"
    std::vector<std::string> captions;  // what the run left out, first
};

// The layers, first lowest: every file's line (narrowband_line, light), then every
// file's steps (band_steps), the last file's lowest, so that the first named lies
// on top and heads the legend. File k is drawn in series_tone(k); beyond
// SERIES_COUNT files the tones repeat, and a caption says so. A legend entry per
// file, "run1.txt: 8.11 g rms over 5–2000 Hz" (overall_rms_text), on its steps, or
// on its line where no band can be drawn. Captions: the given ones, then each
// file's (plot_captions, prefixed with its name). The files' arrays must outlive
// build_picture.
PictureInput overlay_picture_input(const OverlayInput& input);

}  // namespace psdbands
