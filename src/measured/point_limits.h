// The points each program reads from a file at most. The core takes its limit as a
// parameter; the programs, the module and the tests take it from here.
#pragma once

#include <cstdint>
#include <string>

namespace psdbands {

// psdbands' own fixed limit, which the module's read() takes by default.
inline constexpr std::int32_t PSDBANDS_POINT_LIMIT = 20000;

// psdbands-plot's, psdbands-check's and psdbands-envelope's: exports at 0.01 Hz hold
// 200,000 lines.
inline constexpr std::int32_t LARGE_POINT_LIMIT = 1000000;

static_assert(PSDBANDS_POINT_LIMIT < LARGE_POINT_LIMIT, "the large limit takes what psdbands takes");

// What to say after a stop at limit points: " (psdbands-plot, psdbands-check and
// psdbands-envelope read up to 1000000 points)" when limit is below
// LARGE_POINT_LIMIT, else empty.
std::string larger_limit_note(std::int32_t limit);

}  // namespace psdbands
