// Builds the band table: the listed centres in the odd slots, the geometric means
// between them in the even slots, and edges that join band to band without gap.
#include "core/band_table.h"

#include <cfloat>
#include <cmath>

namespace psdbands {

// Every product, quotient and square root below must round to double at once, or
// the edges move by an ulp between compilers and the membership of a point on an
// edge changes with them.
static_assert(FLT_EVAL_METHOD == 0, "intermediates must round to double");

namespace {

// Centres of the odd slots 1, 3, ..., 77 in Hz, as the band set lists them. No
// formula gives them and they are not evenly spaced in log frequency: 28.06 is
// followed by 35.5, and 40, 50, 63 are a third of an octave apart.
constexpr double LISTED_CENTRES[] = {
    // clang-format off
    10,      14.14,   16,      17.89,   20,      22.36,   25,      28.06,   35.5,    40,
    50,      63,      70.99,   80,      100,     125,     160,     178.89,  200,     223.61,
    250,     280.62,  315,     354.96,  400,     447.21,  500,     561.25,  630,     709.93,
    800,     894.43,  1000,    1118.03, 1250,    1414.21, 1600,    1788.85, 2000,
    // clang-format on
};
constexpr int LISTED_COUNT = static_cast<int>(sizeof LISTED_CENTRES / sizeof LISTED_CENTRES[0]);
static_assert(2 * LISTED_COUNT - 1 == CENTRE_SLOTS, "listed centres fill every odd slot");

}  // namespace

void fill_centre_frequencies(BandTable& table) {
    for (int listed = 0; listed < LISTED_COUNT; ++listed) {
        table.centre[2 * listed + 1] = LISTED_CENTRES[listed];
    }
    // An even slot is the geometric mean of its two listed neighbours: 31.56 Hz
    // between 28.06 and 35.5, not a rounder 31.5.
    for (int slot = 2; slot < CENTRE_SLOTS; slot += 2) {
        const double product = table.centre[slot - 1] * table.centre[slot + 1];
        table.centre[slot] = std::sqrt(product);
    }
}

void compute_band_edges(BandTable& table) {
    const double factor = HALF_BAND_FACTOR;
    for (int band = 1; band <= BAND_COUNT; ++band) {
        table.lower_edge[band] = table.centre[band] / factor;
    }
    // Each band ends where the next begins, bit for bit, so no frequency falls
    // between two bands or into both. Only the last band ends at its own centre
    // times the factor; slot 77 is no band.
    for (int band = 1; band < BAND_COUNT; ++band) {
        table.upper_edge[band] = table.lower_edge[band + 1];
    }
    table.upper_edge[BAND_COUNT] = factor * table.centre[BAND_COUNT];
}

const BandTable& twelfth_octave_bands() {
    static const BandTable table = [] {
        BandTable built{};
        fill_centre_frequencies(built);
        compute_band_edges(built);
        return built;
    }();
    return table;
}

}  // namespace psdbands
