// The bands, the lines and the rms of one measured spectrum against a profile,
// with what nothing judged and the status.
#include "check/measured_check.h"

#include <limits>
#include <vector>

#include "check/line_check.h"
#include "core/band_table.h"

namespace psdbands {

double report_reach(const MeasuredFile& measured) {
    const std::vector<double>& frequency = measured.spectrum.frequency;
    if (frequency.empty()) return std::numeric_limits<double>::infinity();
    const BandTable& table = twelfth_octave_bands();
    const double last_read = frequency.back();
    for (int band = 1; band <= BAND_COUNT; ++band) {
        if (table.lower_edge[band] > last_read) return table.lower_edge[band];
    }
    return std::numeric_limits<double>::infinity();
}

FileCheck check_measured_file(const Profile& profile, const Tolerance& given_tolerance, const MeasuredFile& measured,
                              std::optional<double> given_dof) {
    FileCheck checked;
    if (given_dof) {
        checked.degrees_of_freedom = *given_dof;
        checked.dof_source = measured.degrees_of_freedom ? DofSource::overriding : DofSource::given;
        checked.file_degrees_of_freedom = measured.degrees_of_freedom;
    } else if (measured.degrees_of_freedom) {
        checked.degrees_of_freedom = *measured.degrees_of_freedom;
        checked.dof_source = DofSource::file;
    } else {
        checked.degrees_of_freedom = ASSUMED_DEGREES_OF_FREEDOM;
    }
    const Tolerance sized = checked.dof_source == DofSource::assumed
                                ? Tolerance{}
                                : tolerance_for_scatter(given_tolerance, checked.degrees_of_freedom);
    const Tolerance& tolerance = checked.dof_source == DofSource::assumed ? given_tolerance : sized;
    const ReportSelection& report = measured.report;
    BandPoints band_points{};
    for (int band = 1; band <= BAND_COUNT; ++band) band_points[band] = measured.totals.psd_count[band];
    const MeasuredPoints points = measured_points(measured.spectrum.frequency, measured.spectrum.psd);
    checked.bands =
        check_bands(profile, tolerance, twelfth_octave_bands(),
                    std::vector<ReportedBand>(report.bands, report.bands + report.band_count), band_points, points);
    checked.lines = check_lines(profile, tolerance, points, report_reach(measured));
    checked.overall = check_overall(profile, tolerance.rms, points);
    checked.not_judged = not_judged_parts(profile.breakpoints.front().frequency, profile.breakpoints.back().frequency,
                                          checked.bands, checked.lines);
    checked.bands_judged_by_lines = bands_judged_by_lines(checked.bands, checked.lines);
    checked.span_width = profile.breakpoints.back().frequency - profile.breakpoints.front().frequency;
    checked.rms_tolerance = tolerance.rms;
    const bool whole = report_is_whole(measured.spectrum.stop.end, report.shortfall);
    checked.status = check_status(checked.bands, checked.lines, checked.overall, checked.not_judged, whole);
    return checked;
}

}  // namespace psdbands
