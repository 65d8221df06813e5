// The words every rms value is given in, on a picture or in a summary, with the
// span of frequencies it covers: "8.11 g rms over 5–2000 Hz", "8.06 against 6.85 g
// rms over 20–1900 Hz"; and every span of frequencies shown, in one form.
#pragma once

#include <optional>
#include <string>

namespace psdbands {

// An rms value to three significant digits at any magnitude (shown_significant):
// "8.11", "0.0123", "1234", "1.40e-152".
std::string rms_value_text(double rms);

// A span of frequencies, wherever one is shown: "9.715–1947 Hz". Each end with
// four significant digits, or all of its integer digits ("9.715", "20", "1947",
// "12346"); an en dash between.
std::string span_text(double low_hz, double high_hz);

// " over 5–2000 Hz" (span_text), or " at 100 Hz" where both ends are one frequency.
std::string over_span_text(double low_hz, double high_hz);

// "8.11 g rms over 5–2000 Hz", or "rms undefined over 5–2000 Hz" without a value.
// amplitude is the unit of the values' amplitude (psd_units.h: "g", "m/s²").
std::string rms_over_text(const std::optional<double>& rms, const std::string& amplitude, double low_hz,
                          double high_hz);

// "<measured> against 6.85 g rms over 20–1900 Hz": measured is what stands
// against the reference ("8.06", "no points", "measured rms undefined").
std::string rms_against_text(const std::string& measured, double reference, const std::string& amplitude, double low_hz,
                             double high_hz);

}  // namespace psdbands
