// The published profile and spectra on it, by hand.
#include "check_spectra.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace psdbands::test {

const std::string PUBLISHED_PROFILE = "# components, 14.1 g rms\n"
                                      "20    0.026\n"
                                      "50    +6dB/oct\n"
                                      "800   0.16\n"
                                      "2000  -6 dB/oct\n";

// 6 dB/oct is the exponent 6 / (10 log10 2) on log-log axes; the middle segment
// runs from the level the slope gives at 50 Hz to 0.16.
double published_level(double f) {
    const double n = 0.6 / std::log10(2.0);
    const double at_50 = 0.026 * std::pow(50.0 / 20.0, n);
    if (f <= 50) return 0.026 * std::pow(f / 20.0, n);
    if (f <= 800) return at_50 * std::pow(f / 50.0, std::log(0.16 / at_50) / std::log(16.0));
    return 0.16 * std::pow(f / 800.0, -n);
}

const BandTable& bands() { return twelfth_octave_bands(); }

std::string spectrum_on_profile(int raised, double factor, int missing) {
    std::string text;
    for (int band = 1; band <= BAND_COUNT + 1; ++band) {
        // The part above the last band, up to 2000 Hz, as a band of its own.
        const double lower =
            std::max(band > BAND_COUNT ? bands().upper_edge[BAND_COUNT] : bands().lower_edge[band], 20.0);
        const double upper = band > BAND_COUNT ? 2000.0 : std::min(bands().upper_edge[band], 2000.0);
        if (!(upper > lower) || band == missing) continue;
        for (int k = 0; k < POINTS_PER_BAND; ++k) {
            const double f = lower + (k + 0.5) * (upper - lower) / POINTS_PER_BAND;
            char line[80];
            std::snprintf(line, sizeof line, "%.17g %.17g\n", f, published_level(f) * (band == raised ? factor : 1.0));
            text += line;
        }
    }
    return text;
}

namespace {

// A uniform variate in (0, 1) from 53 bits of a 64-bit generator.
double uniform(std::mt19937_64& generator) { return ((generator() >> 11) + 0.5) / 9007199254740992.0; }

// A chi-square variate of dof degrees of freedom over dof: the mean of dof squared
// standard normals (Box-Muller, both of each pair).
double scatter(std::mt19937_64& generator, int dof) {
    double sum = 0;
    for (int k = 0; k < dof; k += 2) {
        const double radius = std::sqrt(-2.0 * std::log(uniform(generator)));
        const double angle = 6.283185307179586 * uniform(generator);
        const double a = radius * std::cos(angle), b = radius * std::sin(angle);
        sum += a * a + (k + 1 < dof ? b * b : 0.0);
    }
    return sum / dof;
}

}  // namespace

std::string spectrum_at_spacing(double spacing, double from, double to, const std::vector<Excess>& excess, int dof,
                                unsigned seed) {
    std::mt19937_64 generator(seed);
    std::string text;
    for (long k = 0;; ++k) {
        const double f = from + static_cast<double>(k) * spacing;
        if (f > to * (1 + 1e-12)) break;
        double psd = published_level(f);
        for (const Excess& e : excess) {
            if (f >= e.lower && f <= e.upper) psd *= std::pow(10.0, e.db / 10);
        }
        if (dof > 0) psd *= scatter(generator, dof);
        char line[80];
        std::snprintf(line, sizeof line, "%.10g %.17g\n", f, psd);
        text += line;
    }
    return text;
}

bool covered(int band) { return bands().lower_edge[band] >= 20.0 && bands().upper_edge[band] <= 2000.0; }

}  // namespace psdbands::test
