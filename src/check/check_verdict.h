// One file's verdict: what part of the profile's span nothing judged, which bands
// without data the lines judge instead, and the status that the bands, the lines,
// the rms and the span together give.
#pragma once

#include <optional>
#include <vector>

#include "check/band_check.h"
#include "check/line_check.h"

namespace psdbands {

// One measured file against the profile: every band, the lines, the overall rms,
// what nothing judged, the bands the lines judge instead, and the file's status.
// Where the degrees of freedom the lines are judged with come from.
enum class DofSource {
    assumed,     // neither the file nor the caller states them: ASSUMED_DEGREES_OF_FREEDOM
    file,        // the file states them
    given,       // the caller gives them (--dof, dof=) and the file states none
    overriding,  // the caller gives them over the file's
};

struct FileCheck {
    std::vector<BandCheck> bands;
    LineCheck lines;
    OverallCheck overall;
    std::vector<Interval> not_judged;
    std::vector<int> bands_judged_by_lines;  // band numbers
    double span_width = 0.0;                 // of the profile's span, Hz
    std::optional<DecibelLimits> rms_tolerance;
    double degrees_of_freedom = 0.0;                // of the lines, as judged
    std::optional<double> file_degrees_of_freedom;  // the file's, when given ones override them
    DofSource dof_source = DofSource::assumed;
    int status = 0;
};

// The parts of first..last that neither a band with data (over its covered part)
// nor a line judges, rising. A part narrower than a billionth of its upper
// frequency is rounding, and left out.
std::vector<Interval> not_judged_parts(double first, double last, const std::vector<BandCheck>& bands,
                                       const LineCheck& lines);

// The bands without data whose covered part the lines judge whole: bands narrower
// than the lines' spacing, mostly, which no line falls into.
std::vector<int> bands_judged_by_lines(const std::vector<BandCheck>& bands, const LineCheck& lines);

// The status of one file: the worst (worse_status) of EXIT_BEYOND_ABORT for a band
// or a line beyond an abort line; EXIT_BEYOND_ALARM for one beyond an alarm line
// and not allowed, or the rms beyond its tolerance; EXIT_PARTIAL_INPUT when the
// report is not made from the whole file (whole false); EXIT_NOT_JUDGED for a part
// of the span nothing judged or an rms tolerance with no rms to judge; otherwise
// EXIT_COMPLETE.
int check_status(const std::vector<BandCheck>& bands, const LineCheck& lines, const OverallCheck& overall,
                 const std::vector<Interval>& not_judged, bool whole);

}  // namespace psdbands
