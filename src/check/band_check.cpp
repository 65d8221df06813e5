// Band states from the report's means and the reference's exact means, and the
// overall rms values over the profile's span.
#include "check/band_check.h"

#include <cmath>

#include "check/reference.h"
#include "cli/exit_status.h"
#include "core/overall_rms.h"
#include "core/portable_math.h"

namespace psdbands {

const char* state_name(BandState state) {
    switch (state) {
    case BandState::within: return "within";
    case BandState::beyond_alarm: return "beyond_alarm";
    case BandState::beyond_abort: return "beyond_abort";
    case BandState::no_data: return "no_data";
    case BandState::not_checked: return "not_checked";
    }
    return "";
}

std::string tolerance_fault(const Tolerance& tolerance, const char* alarm_name, const char* abort_name) {
    if (!std::isfinite(tolerance.alarm_db) || !std::isfinite(tolerance.abort_db) || tolerance.alarm_db < 0)
        return std::string(alarm_name) + " and " + abort_name + " must be finite and not below 0";
    if (tolerance.alarm_db > tolerance.abort_db)
        return std::string(alarm_name) + " must not lie above " + abort_name;
    return "";
}

BandState state_of_deviation(double deviation_db, const Tolerance& tolerance) {
    const double size = std::fabs(deviation_db);
    if (size <= tolerance.alarm_db) return BandState::within;
    if (size <= tolerance.abort_db) return BandState::beyond_alarm;
    return BandState::beyond_abort;  // NaN included: no comparison holds
}

std::vector<BandCheck> check_bands(const Profile& profile, const Tolerance& tolerance,
                                   const BandTable& table,
                                   const std::vector<ReportedBand>& reported,
                                   const BandPoints& band_points) {
    std::array<std::optional<double>, BAND_COUNT + 1> means;
    for (const ReportedBand& band : reported) means[static_cast<std::size_t>(band.band)] = band.mean;

    std::vector<BandCheck> bands;
    bands.reserve(BAND_COUNT);
    for (int band = 1; band <= BAND_COUNT; ++band) {
        const auto slot = static_cast<std::size_t>(band);
        BandCheck check = {band,
                           table.centre[band],
                           table.lower_edge[band],
                           table.upper_edge[band],
                           band_points[slot],
                           means[slot],
                           reference_band_mean(profile, table.lower_edge[band], table.upper_edge[band]),
                           std::nullopt,
                           BandState::not_checked};
        if (check.reference && !check.measured) {
            check.state = BandState::no_data;
        } else if (check.reference) {
            check.deviation_db = 10.0 * portable_log10(*check.measured / *check.reference);
            check.state = state_of_deviation(*check.deviation_db, tolerance);
        }
        bands.push_back(check);
    }
    return bands;
}

OverallCheck check_overall(const Profile& profile, const std::vector<double>& frequency,
                           const std::vector<double>& psd) {
    const double first = profile.breakpoints.front().frequency;
    const double last = profile.breakpoints.back().frequency;
    std::vector<double> span_frequency;
    std::vector<double> span_psd;
    for (std::size_t k = 0; k < frequency.size(); ++k) {
        if (frequency[k] >= first && frequency[k] <= last) {
            span_frequency.push_back(frequency[k]);
            span_psd.push_back(psd[k]);
        }
    }
    OverallCheck overall = {reference_rms(profile),
                            overall_rms(span_frequency.data(), span_psd.data(),
                                        static_cast<int>(span_frequency.size())),
                            std::nullopt,
                            static_cast<std::int64_t>(span_frequency.size()),
                            first,
                            last};
    if (overall.measured_rms) {
        overall.difference_db = 20.0 * portable_log10(*overall.measured_rms / overall.reference_rms);
    }
    return overall;
}

int status_of_bands(const std::vector<BandCheck>& bands) {
    int status = EXIT_COMPLETE;
    for (const BandCheck& band : bands) {
        if (band.state == BandState::beyond_abort || band.state == BandState::no_data) {
            status = worse_status(status, EXIT_BEYOND_ABORT);
        } else if (band.state == BandState::beyond_alarm) {
            status = worse_status(status, EXIT_BEYOND_ALARM);
        }
    }
    return status;
}

}  // namespace psdbands
