// The check's picture beside each input: "run1.txt" gives "run1.check.svg". The
// picture of psdbands-plot, with the reference, the alarm and abort lines on both
// sides of it and the bands beyond them marked.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/band_check.h"
#include "check/profile.h"
#include "picture/plot_picture.h"

namespace psdbands {

inline constexpr char CHECK_SVG_EXTENSION[] = ".check.svg";

// The input's name with its extension changed to ".check.svg" (path_beside:
// "run1.txt" gives "run1.check.svg"); empty when the path names no file to write
// beside.
std::string check_svg_path(std::string_view input_path);

struct CheckPictureInput {
    PlotInput plot;                         // what psdbands-plot draws of the file
    const Profile* profile;                 // the reference
    Tolerance tolerance;                    // the lines, in dB
    const std::vector<BandCheck>* bands;    // check_bands' result, every band in order
    std::string profile_name;               // as the user named it
    std::string result;                     // the summary's result (summary_result)
};

// The layers, first lowest: the bands without data, beyond alarm and beyond abort
// marked (marked_bands in tones no_data, alarm and abort, a hover text per band),
// psdbands-plot's narrowband line and band steps over it, the abort and the alarm lines
// (limit_lines, each a polyline above and one below the reference: the
// breakpoints' levels times 10^(±dB/10), which are straight on log-log axes too),
// then the reference curve through the breakpoints. The title says what was checked
// against what ("PSD of run1.txt against profile.txt") unless the plot's title is
// given; psdbands-plot's summary and captions, then a caption naming the profile
// and the lines with the result.
PictureModel build_check_picture(const CheckPictureInput& input);

}  // namespace psdbands
