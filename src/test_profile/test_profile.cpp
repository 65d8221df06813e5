// The test profile's steps: the refusals, the lattice search over band edges, the
// levels refined under the exact band means, the text for people and its rms.
#include "test_profile/test_profile.h"

#include <cmath>
#include <limits>

#include "profile/reference.h"
#include "core/portable_math.h"
#include "core/report_selection.h"
#include "test_profile/covering_search.h"
#include "test_profile/level_refinement.h"
#include "test_profile/test_profile_text.h"
#include "core/overall_rms.h"

namespace psdbands {
namespace {

// Levels times frequencies, and their least, stay this far inside a double's range,
// so that no integral of the search or of the reference overflows or vanishes.
constexpr double INTEGRAL_ROOM = 1e300;
constexpr double INFINITY_LEVEL = std::numeric_limits<double>::infinity();

TestProfileRefusal refusal(NoTestProfile reason, std::string why, int band = 0) {
    return {reason, band, std::move(why)};
}

std::optional<double> envelope_rms(const std::vector<LevelBand>& bands) {
    std::vector<ReportedBand> levels;
    for (const LevelBand& b : bands) {
        if (b.level) levels.push_back({b.band, 0.0, b.lower, b.upper, *b.level});
    }
    return band_spectrum_rms(levels.data(), static_cast<int>(levels.size()));
}

}  // namespace

std::variant<TestProfile, TestProfileRefusal> derive_test_profile(const std::vector<LevelBand>& bands,
                                                                  int breakpoints) {
    check_level_bands(bands);
    if (breakpoints < TEST_PROFILE_BREAKPOINTS_MIN || breakpoints > TEST_PROFILE_BREAKPOINTS_MAX) {
        return refusal(NoTestProfile::breakpoints_out_of_range,
                       std::to_string(breakpoints) + " breakpoints; a test profile has " +
                           std::to_string(TEST_PROFILE_BREAKPOINTS_MIN) + " to " +
                           std::to_string(TEST_PROFILE_BREAKPOINTS_MAX));
    }
    for (const LevelBand& b : bands) {
        // A level of -inf is met by any profile, as any at or below 0 is.
        if (b.level && (std::isnan(*b.level) || *b.level == INFINITY_LEVEL)) {
            return refusal(NoTestProfile::level_not_finite,
                           "band " + std::to_string(b.band) + "'s level is " +
                               (std::isnan(*b.level) ? "not a number" : "infinite") + "; no profile covers it",
                           b.band);
        }
    }
    const CoveringProblem problem = covering_problem(bands);
    if (problem.demands.empty()) {
        return refusal(NoTestProfile::no_level, "no band has a level above 0; there is nothing to cover");
    }
    const int edges = static_cast<int>(problem.edges.size());
    if (breakpoints > edges) {
        return refusal(NoTestProfile::too_few_edges, std::to_string(breakpoints) +
                                                         " breakpoints need as many band edges from the lowest "
                                                         "band with data to the highest; there are " +
                                                         std::to_string(edges));
    }

    const double floor = lattice_floor(problem);
    if (!(floor > 1.0 / INTEGRAL_ROOM && lattice_top(problem) * problem.edges.back() < INTEGRAL_ROOM)) {
        return refusal(NoTestProfile::not_written,
                       "the levels lie beyond the range in which a profile's integrals are worked out");
    }

    TestProfile result;
    result.derived = least_rms_on_lattice(problem, breakpoints);
    raise_to_cover(result.derived, problem.demands);  // the lattice's condition covers but for rounding
    refine_levels(result.derived, problem.demands, floor);
    std::optional<WrittenProfile> written = write_for_people(result.derived, problem.demands, floor);
    if (!written) {
        return refusal(NoTestProfile::not_written,
                       "no profile text covers the envelope: a level lies beyond the range of a double");
    }
    result.text = std::move(written->text);
    result.written = std::move(written->read);
    result.rms = reference_rms(result.written);
    result.envelope_rms = envelope_rms(bands);
    if (result.envelope_rms && *result.envelope_rms > 0.0) {
        result.excess_db = 20.0 * portable_log10(result.rms / *result.envelope_rms);
    }
    return result;
}

}  // namespace psdbands
