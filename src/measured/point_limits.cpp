// The note that names the programs that read more points.
#include "measured/point_limits.h"

namespace psdbands {

std::string larger_limit_note(std::int32_t limit) {
    if (limit >= LARGE_POINT_LIMIT) return std::string();
    return " (psdbands-plot, psdbands-check and psdbands-envelope read up to " + std::to_string(LARGE_POINT_LIMIT) +
           " points)";
}

}  // namespace psdbands
