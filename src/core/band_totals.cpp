// Sums every point into the band that holds its frequency, found from the band of
// the point before, or else by a binary search over the lower edges.
#include "core/band_totals.h"

#include <algorithm>

namespace psdbands {

namespace {

// Band b holds the frequencies from lower_edge[b] (included) to upper_edge[b]
// (excluded); a NaN frequency lies in no band.
bool holds(const BandTable& table, int band, double f) {
    return f >= table.lower_edge[band] && f < table.upper_edge[band];
}

// The band (1..BAND_COUNT) whose half-open interval holds f, or 0 for none: below
// band 1, from the upper edge of the last band up, infinite or NaN. Tries `near`
// and the band after it first (an ascending file stays or moves up by one).
int band_holding(const BandTable& table, double f, int near) {
    if (near >= 1 && near <= BAND_COUNT && holds(table, near, f)) return near;
    if (near < BAND_COUNT && holds(table, near + 1, f)) return near + 1;
    if (!(f >= table.lower_edge[1] && f < table.upper_edge[BAND_COUNT])) return 0;
    // f is now within the table: the last band whose lower edge is at or below it.
    const double* const lower_edges = &table.lower_edge[1];
    const int band = static_cast<int>(std::upper_bound(lower_edges, lower_edges + BAND_COUNT, f) - lower_edges);
    return holds(table, band, f) ? band : 0;
}

}  // namespace

BandTotals accumulate_points(const BandTable& table, const double* frequency, const double* psd,
                             std::int32_t point_count) {
    BandTotals totals{};
    int band = 0;
    for (std::int32_t point = 0; point < point_count; ++point) {
        const int holding = band_holding(table, frequency[point], band);
        if (holding == 0) continue;
        band = holding;
        totals.psd_sum[band] += psd[point];
        totals.psd_count[band] += 1;
    }
    return totals;
}

}  // namespace psdbands
