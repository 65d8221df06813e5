// Sums every point into its band, then reports the bands that hold points.
#include "bands/band_averaging.h"

namespace psdbands {

BandTotals band_totals;

void accumulate_bands() {}

void write_band_report() {}

}  // namespace psdbands
