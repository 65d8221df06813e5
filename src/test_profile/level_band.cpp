// The order and edges of an envelope's bands, checked before a profile is fitted.
#include "test_profile/level_band.h"

#include <cmath>
#include <stdexcept>

namespace psdbands {

void check_level_bands(const std::vector<LevelBand>& bands) {
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const LevelBand& b = bands[k];
        if (!(b.lower > 0.0 && b.upper > b.lower && std::isfinite(b.upper))) {
            throw std::invalid_argument("a band's edges are not 0 < lower < upper, finite");
        }
        if (k > 0 && !(b.lower >= bands[k - 1].upper)) {
            throw std::invalid_argument("the bands do not rise without overlap");
        }
    }
}

bool is_profile_level(double level) { return level > 0.0 && std::isfinite(level); }

}  // namespace psdbands
