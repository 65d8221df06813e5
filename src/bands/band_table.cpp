// Builds the band table: listed centres, interpolated centres, contiguous edges.
#include "bands/band_table.h"

namespace psdbands {

BandTable band_table;

void fill_centre_frequencies() {}

void compute_band_edges() {}

}  // namespace psdbands
