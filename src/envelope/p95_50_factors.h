// The tolerance factor of P95/50 for the usual counts of files, written out: the
// same bits on every platform, whatever its maths library.
#pragma once

namespace psdbands {

// Counts of files from 2 up to this one have their factor listed.
inline constexpr int P95_50_LISTED_COUNTS = 2000;

// k for 95 % coverage at 50 % confidence, [n] for n = 2..P95_50_LISTED_COUNTS files.
extern const double P95_50_FACTORS[P95_50_LISTED_COUNTS + 1];

}  // namespace psdbands
