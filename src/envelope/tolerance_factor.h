// The one-sided normal tolerance factor: the k for which mean + k·s of a sample
// of n values from a normal population lies, with a given confidence, above a
// given fraction (the coverage) of that population.
#pragma once

namespace psdbands {

// P95/50: 95 % coverage at 50 % confidence.
inline constexpr double P95_50_COVERAGE = 0.95;
inline constexpr double P95_50_CONFIDENCE = 0.50;

// k = t'(confidence; n - 1, z(coverage)·√n) / √n, where t' is the quantile of the
// noncentral t distribution and z that of the standard normal. count >= 2;
// coverage and confidence lie strictly between 0 and 1. Throws
// std::domain_error outside that range. P95/50 for up to P95_50_LISTED_COUNTS
// files comes from its written-out table, the same bits everywhere; any other
// from Boost.Math, whose last bit may differ between maths libraries.
double one_sided_tolerance_factor(int count, double coverage, double confidence);

// The same from Boost.Math alone, table or not: what the table was written from.
double computed_tolerance_factor(int count, double coverage, double confidence);

// z(coverage), the standard normal quantile in the factor: 1.6448536269514724 for
// P95/50's 95 %.
double coverage_quantile(double coverage);

}  // namespace psdbands
