// The texts of an envelope's outputs, made from its statistics alone: NAME.csv,
// NAME.svg, NAME.profile.txt and, when asked for, NAME.test-profile.txt. A run over
// files and a merge of partial envelopes write them through this one routine, so
// the same statistics give the same bytes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "envelope/band_envelope.h"
#include "envelope/envelope_levels.h"

namespace psdbands {

struct EnvelopeTexts {
    // Why no sound profile can be made (envelope_profiles.h): nothing is to be
    // written, and the texts are empty.
    std::string refusal;
    std::vector<BandEnvelope> bands;          // as envelope.bands() gives them, for the summary
    std::string csv;                          // envelope_csv
    std::string svg;                          // the picture: build_envelope_picture, its captions the files left out
    std::string profile;                      // the exact profile of the levels chosen
    std::optional<std::string> test_profile;  // when choice.breakpoints is given
    std::vector<std::string> notes;           // for standard error: bands the profiles cannot take as they are
    std::string summary_tail;                 // "; test profile of 12 breakpoints: ..." or ""
};

// units and title as the options give them (units empty: DEFAULT_UNITS in the
// picture; no title: the picture's own, and none in the profiles); choice:
// --statistic, --margin and --breakpoints.
EnvelopeTexts envelope_texts(const EnvelopeAccumulator& envelope, const std::string& units,
                             const std::optional<std::string>& title, const ProfileChoice& choice);

}  // namespace psdbands
