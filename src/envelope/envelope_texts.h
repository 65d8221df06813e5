// The texts of an envelope's outputs, made from its statistics alone: NAME.csv,
// NAME.svg and NAME.profile.txt. A run over files and a merge of partial
// envelopes write them through this one routine, so the same statistics give
// the same bytes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "envelope/band_envelope.h"

namespace psdbands {

struct EnvelopeTexts {
    std::vector<BandEnvelope> bands;  // as envelope.bands() gives them, for the summary
    std::string csv;                  // envelope_csv
    std::string svg;                  // the picture: build_envelope_picture, its captions the files left out
    std::string profile;              // envelope_profile over the files used, in byte order
};

// units and title as the options give them (units empty: DEFAULT_UNITS in the
// picture; no title: the picture's own, and none in the profile).
EnvelopeTexts envelope_texts(const EnvelopeAccumulator& envelope, const std::string& units,
                             const std::optional<std::string>& title);

}  // namespace psdbands
