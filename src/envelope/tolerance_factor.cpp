// The one-sided normal tolerance factor: P95/50's from its table for the usual
// counts, every other from Boost.Math's noncentral t distribution.
#include "envelope/tolerance_factor.h"

#include "envelope/p95_50_factors.h"

#include <boost/math/distributions/non_central_t.hpp>
#include <boost/math/distributions/normal.hpp>

#include <cmath>
#include <stdexcept>

namespace psdbands {

double one_sided_tolerance_factor(int count, double coverage, double confidence) {
    if (coverage == P95_50_COVERAGE && confidence == P95_50_CONFIDENCE && count >= 2 && count <= P95_50_LISTED_COUNTS)
        return P95_50_FACTORS[count];
    return computed_tolerance_factor(count, coverage, confidence);
}

double computed_tolerance_factor(int count, double coverage, double confidence) {
    if (count < 2) throw std::domain_error("a tolerance factor needs at least 2 values");
    if (!(coverage > 0.0 && coverage < 1.0) || !(confidence > 0.0 && confidence < 1.0)) {
        throw std::domain_error("coverage and confidence lie strictly between 0 and 1");
    }
    const double root_count = std::sqrt(static_cast<double>(count));
    const double z = coverage_quantile(coverage);
    const boost::math::non_central_t_distribution<double> t(count - 1, z * root_count);
    return boost::math::quantile(t, confidence) / root_count;
}

double coverage_quantile(double coverage) {
    return boost::math::quantile(boost::math::normal_distribution<double>(), coverage);
}

}  // namespace psdbands
