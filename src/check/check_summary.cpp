// Counting the states and setting the summary's numbers as text.
#include "check/check_summary.h"

#include <cmath>

#include "core/overall_rms.h"
#include "core/shown_number.h"
#include "picture/rms_text.h"

namespace psdbands {

namespace {

constexpr int CENTRE_DECIMALS = 2;

// A nominal centre with at most two decimals, trailing zeros dropped: "630", "31.56".
std::string centre_text(double centre) {
    std::string shown = shown_fixed(centre, CENTRE_DECIMALS);
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
    return shown;
}

// "2 beyond alarm (largest +4.1 dB at 630 Hz)", or "0 beyond alarm".
std::string state_count(const std::vector<BandCheck>& bands, BandState state, const char* words) {
    int count = 0;
    const BandCheck* largest = nullptr;
    for (const BandCheck& band : bands) {
        if (band.state != state) continue;
        ++count;
        const double size = std::fabs(*band.deviation_db);
        if (largest == nullptr || size > std::fabs(*largest->deviation_db) ||
            (std::isnan(size) && !std::isnan(*largest->deviation_db))) {
            largest = &band;
        }
    }
    std::string text = std::to_string(count) + " " + words;
    if (largest != nullptr) {
        text += " (largest " + shown_decibels(*largest->deviation_db) + " dB at " +
                centre_text(largest->centre) + " Hz)";
    }
    return text;
}

}  // namespace

std::string summary_result(const std::vector<BandCheck>& bands, const OverallCheck& overall,
                           const std::string& units) {
    int checked = 0;
    int no_data = 0;
    for (const BandCheck& band : bands) {
        checked += band.state != BandState::not_checked;
        no_data += band.state == BandState::no_data;
    }
    std::string line = std::to_string(checked) + (checked == 1 ? " band checked, " : " bands checked, ") +
                       state_count(bands, BandState::beyond_alarm, "beyond alarm") + ", " +
                       state_count(bands, BandState::beyond_abort, "beyond abort");
    if (no_data > 0) line += ", " + std::to_string(no_data) + " no data";
    line += "; ";
    const std::string measured = overall.measured_rms  ? rms_value_text(*overall.measured_rms)
                                 : overall.span_points > 0 ? std::string("measured ") + RMS_UNDEFINED
                                                           : std::string("no points");
    line += rms_against_text(measured, overall.reference_rms, units, overall.span_low,
                             overall.span_high);
    if (overall.measured_rms) line += " (" + shown_decibels(*overall.difference_db) + " dB)";
    return line;
}

std::string summary_line(const std::string& name, const std::vector<BandCheck>& bands,
                         const OverallCheck& overall, const std::string& units) {
    return name + ": " + summary_result(bands, overall, units);
}

}  // namespace psdbands
