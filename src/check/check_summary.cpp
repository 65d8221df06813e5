// Counting the states and setting the summary's numbers as text.
#include "check/check_summary.h"

#include <cmath>

#include "core/overall_rms.h"
#include "core/shown_number.h"
#include "text/rms_text.h"

namespace psdbands {

namespace {

constexpr int CENTRE_DECIMALS = 2;
constexpr int SHARE_DIGITS = 2;         // of a share of the span, in per cent
constexpr int FREQUENCY_DIGITS = 6;     // of a line's frequency and the parts' total
constexpr int WIDTH_DIGITS = 3;         // of a band's width and the spacing
constexpr std::size_t PARTS_NAMED = 3;  // parts not judged, and bands judged by lines, named in full

// A nominal centre with at most two decimals, trailing zeros dropped: "630", "31.56".
std::string centre_text(double centre) {
    std::string shown = shown_fixed(centre, CENTRE_DECIMALS);
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
    return shown;
}

std::string hertz_text(double f) { return shown_general(f, FREQUENCY_DIGITS); }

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
        text +=
            " (largest " + shown_decibels(*largest->deviation_db) + " dB at " + centre_text(largest->centre) + " Hz)";
    }
    return text;
}

std::string bands_clause(const std::vector<BandCheck>& bands) {
    int checked = 0;
    int no_data = 0;
    for (const BandCheck& band : bands) {
        checked += band.state != BandState::not_checked;
        no_data += band.state == BandState::no_data;
    }
    std::string clause = std::to_string(checked) + (checked == 1 ? " band checked, " : " bands checked, ") +
                         state_count(bands, BandState::beyond_alarm, "beyond alarm") + ", " +
                         state_count(bands, BandState::beyond_abort, "beyond abort");
    if (no_data > 0) clause += ", " + std::to_string(no_data) + " no data";
    return clause;
}

// "2 beyond alarm (0.0051 % of the span)", "0 beyond abort".
std::string tally_text(const LineTally& tally, const char* words, double span, bool first_share) {
    std::string text = std::to_string(tally.count) + " " + words;
    if (tally.count > 0) {
        text += " (" + shown_significant(100.0 * tally.bandwidth / span, SHARE_DIGITS) +
                (first_share ? " % of the span)" : " %)");
    }
    return text;
}

std::string lines_clause(const LineCheck& lines, double span) {
    if (lines.judged == 0) return "no lines in the span";
    std::string clause = std::to_string(lines.judged) + (lines.judged == 1 ? " line checked, " : " lines checked, ");
    bool first_share = true;
    const auto tally = [&](const LineTally& t, const char* words) {
        std::string text = tally_text(t, words, span, first_share);
        if (t.count > 0) first_share = false;
        return text;
    };
    clause += tally(lines.beyond_alarm, "beyond alarm");
    clause += ", " + tally(lines.beyond_abort, "beyond abort");
    if (lines.allowed.count > 0) clause += ", " + tally(lines.allowed, "allowed");
    if (lines.worst) {
        clause += ", worst " + shown_decibels(lines.worst->deviation_db) + " dB at " +
                  hertz_text(lines.worst->frequency) + " Hz";
    }
    return clause;
}

// "lines judged with 70.2 degrees of freedom (the file's)", "(given)" or "(given,
// over the file's 70.2)"; empty when they are the assumed ones.
std::string dof_clause(const FileCheck& checked) {
    constexpr int DOF_DIGITS = 3;
    const std::string dof = shown_significant(checked.degrees_of_freedom, DOF_DIGITS);
    switch (checked.dof_source) {
    case DofSource::assumed: return "";
    case DofSource::file: return "lines judged with " + dof + " degrees of freedom (the file's)";
    case DofSource::given: return "lines judged with " + dof + " degrees of freedom (given)";
    case DofSource::overriding:
        return "lines judged with " + dof + " degrees of freedom (given, over the file's " +
               shown_significant(checked.file_degrees_of_freedom.value_or(0.0), DOF_DIGITS) + ")";
    }
    return "";
}

std::string rms_clause(const OverallCheck& overall, const std::optional<DecibelLimits>& tolerance,
                       const std::string& units) {
    const std::string measured = overall.measured_rms      ? rms_value_text(*overall.measured_rms)
                                 : overall.span_points > 0 ? std::string("measured ") + RMS_UNDEFINED
                                                           : std::string("no points");
    std::string clause = rms_against_text(measured, overall.reference_rms, units, overall.span_low, overall.span_high);
    if (overall.measured_rms) clause += " (" + shown_decibels(*overall.difference_db) + " dB)";
    switch (overall.verdict) {
    case RmsVerdict::not_given: break;
    case RmsVerdict::within: clause += ", within " + limits_text(*tolerance); break;
    case RmsVerdict::beyond: clause += ", beyond " + limits_text(*tolerance); break;
    case RmsVerdict::not_judged: clause += ", not judged against " + limits_text(*tolerance); break;
    }
    return clause;
}

std::string not_judged_clause(const std::vector<Interval>& parts) {
    std::string clause = "not judged: ";
    double total = 0.0;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        total += parts[k].upper - parts[k].lower;
        if (k >= PARTS_NAMED) continue;
        if (k > 0) clause += ", ";
        clause += span_text(parts[k].lower, parts[k].upper);
    }
    if (parts.size() > PARTS_NAMED) {
        clause += " and " + std::to_string(parts.size() - PARTS_NAMED) + " more parts, " +
                  shown_general(total, FREQUENCY_DIGITS) + " Hz in all";
    }
    return clause;
}

std::string width_text(const BandCheck& band) {
    return shown_general(*band.covered_upper - *band.covered_lower, WIDTH_DIGITS) + " Hz wide";
}

const BandCheck& band_numbered(const std::vector<BandCheck>& bands, int number) {
    for (const BandCheck& band : bands) {
        if (band.band == number) return band;
    }
    return bands.front();  // every number given is one of the bands'
}

std::string judged_by_lines_clause(const std::vector<BandCheck>& bands, const std::vector<int>& numbers,
                                   double spacing) {
    const std::string at_spacing = " no line at " + shown_general(spacing, WIDTH_DIGITS) + " Hz spacing: ";
    if (numbers.size() == 1) {
        const BandCheck& band = band_numbered(bands, numbers[0]);
        return "band " + std::to_string(band.band) + ", " + width_text(band) + ", holds" + at_spacing +
               "the lines beside it judge it";
    }
    std::string clause = "bands ";
    for (std::size_t k = 0; k < numbers.size() && k < PARTS_NAMED; ++k) {
        const BandCheck& band = band_numbered(bands, numbers[k]);
        if (k > 0) clause += ", ";
        clause += std::to_string(band.band) + " (" + width_text(band) + ")";
    }
    if (numbers.size() > PARTS_NAMED) clause += " and " + std::to_string(numbers.size() - PARTS_NAMED) + " more";
    return clause + " hold" + at_spacing + "the lines beside them judge them";
}

}  // namespace

std::vector<std::string> summary_clauses(const FileCheck& checked, const std::string& units) {
    std::vector<std::string> clauses = {bands_clause(checked.bands), lines_clause(checked.lines, checked.span_width),
                                        rms_clause(checked.overall, checked.rms_tolerance, units)};
    if (!checked.not_judged.empty()) clauses.push_back(not_judged_clause(checked.not_judged));
    if (!checked.bands_judged_by_lines.empty())
        clauses.push_back(judged_by_lines_clause(checked.bands, checked.bands_judged_by_lines, checked.lines.spacing));
    if (std::string dof = dof_clause(checked); !dof.empty()) clauses.push_back(std::move(dof));
    return clauses;
}

std::string joined_clauses(const std::vector<std::string>& clauses) {
    std::string joined;
    for (const std::string& clause : clauses) {
        if (!joined.empty()) joined += "; ";
        joined += clause;
    }
    return joined;
}

std::string summary_line(const std::string& name, const FileCheck& checked, const std::string& units) {
    return name + ": " + joined_clauses(summary_clauses(checked, units));
}

}  // namespace psdbands
