// Sums every point of the spectrum into the band that holds its frequency, then
// hands each band with points, up to the band of the last point read, to the report.
#include "bands/band_averaging.h"

#include <cstdint>

#include "report/band_report.h"
#include "spectrum/spectrum.h"

namespace psdbands {

BandTotals band_totals;

void accumulate_bands() {
    for (int band = 1; band <= BAND_COUNT; ++band) {
        band_totals.psd_sum[band] = 0.0;
        band_totals.psd_count[band] = 0;
    }
    // Points in file order, so each band's sum rounds in the order its points were
    // read. Every band is tested for every point; the bands are disjoint, so a
    // point lands in one band at most. A NaN or infinite frequency, or one outside
    // lower_edge[1]..upper_edge[BAND_COUNT], lands in none.
    for (std::int32_t point = 0; point < spectrum.point_count; ++point) {
        const double f = spectrum.frequency[point];
        const double p = spectrum.psd[point];
        for (int band = 1; band <= BAND_COUNT; ++band) {
            // Branch-free, so that the band loop may be vectorised: both comparisons
            // always run (& rather than &&), and a missed band adds -0.0, which in
            // round-to-nearest gives back every double unchanged: -0.0, infinities
            // and NaN sums included (a running sum comes out of an addition, so it is
            // never a signalling NaN). That is the conditional add, bit for bit;
            // +0.0 would not do, as it turns -0.0 into +0.0.
            const bool inside =
                (f >= band_table.lower_edge[band]) & (f < band_table.upper_edge[band]);
            band_totals.psd_sum[band] += inside ? p : -0.0;
            band_totals.psd_count[band] += inside ? 1 : 0;
        }
    }
}

int collect_reported_bands(ReportedBand* out) {
    if (spectrum.point_count <= 0) return 0;
    // Bands above the one holding the last point read are not reported, whatever
    // they hold: with frequencies in ascending order that removes nothing. A lower
    // edge equal to f_last does not stop.
    const double f_last = spectrum.frequency[spectrum.point_count - 1];
    int reported = 0;
    for (int band = 1; band <= BAND_COUNT; ++band) {
        if (band_table.lower_edge[band] > f_last) break;
        const std::int32_t count = band_totals.psd_count[band];
        if (count >= 1) {
            const double mean = band_totals.psd_sum[band] / static_cast<double>(count);
            out[reported++] = {band, band_table.centre[band], band_table.lower_edge[band],
                               band_table.upper_edge[band], mean};
        }
    }
    return reported;
}

void write_band_report() {
    ReportedBand bands[BAND_COUNT];
    const int reported = collect_reported_bands(bands);
    for (int b = 0; b < reported; ++b) write_band_line(bands[b].centre, bands[b].mean);
}

}  // namespace psdbands
