// The 76 one-twelfth-octave bands: nominal centre frequencies and the edges that
// decide which frequencies each band holds. One constant table, the same bit for
// bit on every platform.
#pragma once

namespace psdbands {

inline constexpr int BAND_COUNT = 76;
inline constexpr int CENTRE_SLOTS = 77;  // slot 77 (2000 Hz) only derives slot 76
// Half a twelfth-octave: 2^(1/24) = 1.02930223664349202878237180077..., whose
// nearest double, 0x1.078059f4155d1p+0 = 1.02930223664349207446..., lies 0.21 ulp
// above it (the next double below lies 0.79 ulp under it). A literal, so that no
// C library's pow, which may round its last bit otherwise, moves a band edge.
inline constexpr double HALF_BAND_FACTOR = 1.029302236643492;
static_assert(HALF_BAND_FACTOR == 0x1.078059f4155d1p+0, "the factor's two spellings");
inline constexpr int BAND_TABLE_ROOM = 300;  // entries per sequence; index 0 is never used

static_assert(CENTRE_SLOTS == BAND_COUNT + 1, "the last band's centre needs one slot above it");
static_assert(CENTRE_SLOTS < BAND_TABLE_ROOM, "slots are indexed from 1");

// Band i (1..BAND_COUNT) holds lower_edge[i] <= f < upper_edge[i], in Hz.
struct BandTable {
    double centre[BAND_TABLE_ROOM];
    double lower_edge[BAND_TABLE_ROOM];
    double upper_edge[BAND_TABLE_ROOM];
};

// Writes table.centre[1..CENTRE_SLOTS].
void fill_centre_frequencies(BandTable& table);

// Reads table.centre[1..BAND_COUNT]; writes lower_edge and upper_edge of every band.
void compute_band_edges(BandTable& table);

// The band table, built once the first time it is asked for; the same bits every
// time and on every platform.
const BandTable& twelfth_octave_bands();

}  // namespace psdbands
