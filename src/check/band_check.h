// The measured spectrum against the reference, band by band and overall: each
// band's deviation in dB and its state against the alarm and abort lines, and the
// two rms values over the profile's span.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/profile.h"
#include "core/report_selection.h"
#include "core/band_table.h"

namespace psdbands {

inline constexpr double DEFAULT_ALARM_DB = 3.0;
inline constexpr double DEFAULT_ABORT_DB = 6.0;

// The lines on both sides of the reference, in dB: 0 <= alarm_db <= abort_db, finite.
struct Tolerance {
    double alarm_db = DEFAULT_ALARM_DB;
    double abort_db = DEFAULT_ABORT_DB;
};

// Why tolerance cannot be used, naming the lines as the caller takes them
// ("--alarm", "alarm_db"): "--alarm and --abort must be finite and not below 0",
// "--alarm must not lie above --abort"; or "" when 0 <= alarm <= abort, both finite.
std::string tolerance_fault(const Tolerance& tolerance, const char* alarm_name, const char* abort_name);

// Points each band holds, index 1..BAND_COUNT like BandTable; index 0 unused.
using BandPoints = std::array<std::int32_t, BAND_COUNT + 1>;

enum class BandState {
    within,        // |deviation| <= alarm line
    beyond_alarm,  // alarm line < |deviation| <= abort line
    beyond_abort,  // |deviation| > abort line, or a deviation that is not a number
    no_data,       // the profile covers the band, but the report holds no mean for it
    not_checked,   // the profile does not cover the whole band
};

// "within", "beyond_alarm", "beyond_abort", "no_data", "not_checked".
const char* state_name(BandState state);

struct BandCheck {
    int band;  // 1..BAND_COUNT
    double centre, lower, upper;
    std::int32_t points;                   // points the band holds, reported or not
    std::optional<double> measured;        // the reported mean, when the report holds the band
    std::optional<double> reference;       // the reference's exact mean, when covered
    std::optional<double> deviation_db;    // 10 log10(measured / reference), when both exist
    BandState state;
};

// The state of a deviation: beyond a line means strictly above it in magnitude, so
// a deviation on a line is still inside it. A deviation that is not a number
// (a band mean that is not one) is beyond abort.
BandState state_of_deviation(double deviation_db, const Tolerance& tolerance);

// Every band 1..BAND_COUNT in order. reported is what the band report holds
// (ReportSelection's bands), band_points what each band holds; a band the
// profile covers but the report leaves out (no points, or left out by the stop
// rule) has no data.
std::vector<BandCheck> check_bands(const Profile& profile, const Tolerance& tolerance,
                                   const BandTable& table,
                                   const std::vector<ReportedBand>& reported,
                                   const BandPoints& band_points);

struct OverallCheck {
    double reference_rms;                   // exact, over the profile's span
    std::optional<double> measured_rms;     // overall_rms of the points within the span
    std::optional<double> difference_db;    // 20 log10(measured_rms / reference_rms)
    // Points within the span: with some, and no measured_rms, the rms is undefined
    // (an infinite or negative PSD among them), not missing.
    std::int64_t span_points = 0;
    double span_low = 0.0;   // the span both rms values cover, Hz: the profile's first
    double span_high = 0.0;  // and last breakpoints
};

// The points whose frequency lies within the profile's span (its first to last
// breakpoint, both included), in file order, integrated by overall_rms, against
// the reference's rms over the same span. No point is interpolated at the span's
// ends.
OverallCheck check_overall(const Profile& profile, const std::vector<double>& frequency,
                           const std::vector<double>& psd);

// EXIT_COMPLETE when every band checked is within; EXIT_BEYOND_ALARM when one is
// beyond alarm; EXIT_BEYOND_ABORT when one is beyond abort or has no data.
int status_of_bands(const std::vector<BandCheck>& bands);

}  // namespace psdbands
