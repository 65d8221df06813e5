// The one line per file on standard output: bands checked, those beyond each line
// with the largest deviation among them, and the two rms values.
#pragma once

#include <string>
#include <vector>

#include "check/band_check.h"

namespace psdbands {

// "run1.txt: 68 bands checked, 2 beyond alarm (largest +4.1 dB at 630 Hz), 0 beyond
// abort; 14.3 against 14.1 g rms over 20–2000 Hz (+0.1 dB)", no line end. Bands checked are those
// the profile covers whole (no data included); ", 3 no data" follows the abort count
// when there are any. The counts are of bands in that state alone (a band beyond
// abort is not counted beyond alarm). "largest" is the deviation of greatest
// magnitude in that state (the lower band on a tie), at the band's nominal centre.
// Deviations have one decimal and a sign; rms values three significant digits at
// every magnitude (shown_significant: "0.0123", "1234", "1.40e-152"), over the
// profile's span (rms_text.h). Without points in the span: "no points against 14.1
// g rms over 20–2000 Hz"; with points whose rms cannot be computed (an infinite or
// negative PSD among them): "measured rms undefined against 14.1 g rms over
// 20–2000 Hz". units is the amplitude unit ("g"); name is the input as a message
// shows it.
std::string summary_line(const std::string& name, const std::vector<BandCheck>& bands,
                         const OverallCheck& overall, const std::string& units);

// The summary line after "<name>: ", as the picture's caption gives it.
std::string summary_result(const std::vector<BandCheck>& bands, const OverallCheck& overall,
                           const std::string& units);

}  // namespace psdbands
