// Averaging of the spectrum into the bands, and the choice of bands to report.
#pragma once

#include <cstdint>

#include "bands/band_table.h"

namespace psdbands {

// Index 1..BAND_COUNT, like BandTable; index 0 is never used.
struct BandTotals {
    double psd_sum[BAND_TABLE_ROOM];
    std::int32_t psd_count[BAND_TABLE_ROOM];
};

extern BandTotals band_totals;

// Clears band_totals, then adds every point of spectrum into the band that holds
// its frequency: the plain pass, every band tested for every point.
void accumulate_bands();

// For bands 1..BAND_COUNT, stopping at the first whose lower edge lies above the
// last point's frequency, hands each band with points to write_band_line with its
// centre and mean PSD.
void write_band_report();

}  // namespace psdbands
