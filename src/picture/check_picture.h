// The check's picture beside each input: "run1.txt" gives "run1.check.svg". The
// picture of psdbands-plot, with the reference, the tolerance's alarm and abort
// lines on both sides of it, the span judged and the parts not judged, the bands
// and the lines beyond the lines marked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/check_verdict.h"
#include "profile/profile.h"
#include "profile/tolerance.h"
#include "picture/plot_picture.h"

namespace psdbands {

inline constexpr char CHECK_SVG_EXTENSION[] = ".check.svg";

// The input's name with its extension changed to ".check.svg" (path_beside:
// "run1.txt" gives "run1.check.svg", record 3 of "flight.uff"
// "flight.3.check.svg"); empty when the path names no file to write beside.
std::string check_svg_path(std::string_view input_path, std::int32_t record = 0);

struct CheckPictureInput {
    PictureInput plot;                 // what psdbands-plot draws of the file (plot_picture_input)
    const Profile* profile;            // the reference
    const Tolerance* tolerance;        // the lines, in dB, by range
    const FileCheck* checked;          // check_measured_file's result
    std::string profile_name;          // as the user named it
    std::vector<std::string> clauses;  // the summary's clauses (summary_clauses)
    bool title_given = false;          // plot's title is the user's, kept as it is
};

// The layers, first lowest: the judged parts of the span (pale green) and the parts
// not judged (grey, a hover text each), the bands beyond alarm and beyond abort
// (marked_bands in tones alarm and abort, a hover text per band), psdbands-plot's
// narrowband line, the lines allowed, beyond alarm and beyond abort, each run of
// neighbouring ones a polyline in the light form of its tone (thinned as
// picture/thinning.h says), psdbands-plot's band steps over all of them, the abort and
// the alarm lines (limit_lines, a polyline above and one below the reference: its
// level at the breakpoints and the ranges' edges times 10^(+-dB/10), stepping
// where a range's lines change), then the reference curve through the
// breakpoints. The title says what was checked against what ("PSD of run1.txt
// against profile.txt") unless the user gave it; psdbands-plot's summary and
// captions, then a caption naming the profile and its tolerance, and one per
// summary clause (its first letter a capital).
PictureModel build_check_picture(CheckPictureInput input);

}  // namespace psdbands
