// rms values with their unit and span, in words.
#include "text/rms_text.h"

#include <cmath>

#include "core/overall_rms.h"
#include "core/psd_units.h"
#include "core/shown_number.h"

namespace psdbands {

namespace {

constexpr int RMS_DIGITS = 3;
constexpr int FREQUENCY_DIGITS = 4;  // at the least; more where the integer part has more
// Caps the widening in append_frequency; an infinite hz stays infinite when divided, so the loop
// ends here.
constexpr int MOST_DIGITS = 17;
constexpr char EN_DASH[] = "\u2013";

// Adds one significant digit for each integer digit past four: 12346 Hz gives 5 digits (12346 ≥
// 1e4, then 1234.6 stops), while 1947 Hz keeps 4. fabs makes negatives widen alike, and a NaN
// fails the comparison and keeps 4.
void append_frequency(std::string& text, double hz) {
    int digits = FREQUENCY_DIGITS;
    for (double whole = std::fabs(hz); whole >= 1e4 && digits < MOST_DIGITS; whole /= 10) ++digits;
    append_general(text, hz, digits);
}

}  // namespace

std::string rms_value_text(double rms) { return shown_significant(rms, RMS_DIGITS); }

std::string span_text(double low_hz, double high_hz) {
    std::string text;
    append_frequency(text, low_hz);
    text += EN_DASH;
    append_frequency(text, high_hz);
    return text + " Hz";
}

std::string over_span_text(double low_hz, double high_hz) {
    // Ends that compare equal take the single-frequency form; a NaN end compares unequal and still
    // gets a span.
    if (low_hz != high_hz) return " over " + span_text(low_hz, high_hz);
    std::string text = " at ";
    append_frequency(text, low_hz);
    return text + " Hz";
}

std::string rms_over_text(const std::optional<double>& rms, const std::string& amplitude, double low_hz,
                          double high_hz) {
    // Without a value, RMS_UNDEFINED replaces both the number and its unit.
    const std::string value = rms ? rms_value_text(*rms) + ' ' + rms_unit(amplitude) : RMS_UNDEFINED;
    return value + over_span_text(low_hz, high_hz);
}

std::string rms_against_text(const std::string& measured, double reference, const std::string& amplitude, double low_hz,
                             double high_hz) {
    return measured + " against " + rms_value_text(reference) + ' ' + rms_unit(amplitude) +
           over_span_text(low_hz, high_hz);
}

}  // namespace psdbands
