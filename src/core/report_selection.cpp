// Applies the stop rule to the band totals, and counts what it leaves out.
#include "core/report_selection.h"

namespace psdbands {

namespace {

// Index of the first point whose frequency is below the one before it, or n when
// there is none. A NaN frequency compares below nothing.
std::int32_t first_descent(const double* frequency, std::int32_t n) {
    std::int32_t k = 1;
    while (k < n && !(frequency[k] < frequency[k - 1])) ++k;
    return k;
}

}  // namespace

bool report_is_whole(ReadEnd read_end, const ReportShortfall& shortfall) {
    return read_end == ReadEnd::end_of_input && shortfall.kind != ShortfallKind::stop_rule;
}

ReportSelection select_report(const BandTable& table, const BandTotals& totals, const double* frequency,
                              std::int32_t point_count) {
    ReportSelection selection;
    ReportShortfall& shortfall = selection.shortfall;
    shortfall.point_count = point_count;
    if (point_count <= 0) {
        shortfall.kind = ShortfallKind::no_points;
        return selection;
    }
    const double f_last = frequency[point_count - 1];
    std::int32_t in_bands = 0;
    for (int band = 1; band <= BAND_COUNT; ++band) {
        const std::int32_t count = totals.psd_count[band];
        in_bands += count;
        if (count == 0) continue;
        if (table.lower_edge[band] > f_last) {
            shortfall.left_points += count;
            ++shortfall.left_bands;
            continue;
        }
        const double mean = totals.psd_sum[band] / static_cast<double>(count);
        selection.bands[selection.band_count++] = {band, table.centre[band], table.lower_edge[band],
                                                   table.upper_edge[band], mean};
    }
    if (in_bands == 0) {
        shortfall.kind = ShortfallKind::no_band;
        for (std::int32_t k = 0; k < point_count; ++k) shortfall.below_bands += frequency[k] < table.lower_edge[1];
        return selection;
    }
    if (shortfall.left_points == 0) return selection;
    // A point above f_last comes before the last one, so the frequencies go down
    // somewhere: at 1..point_count - 1.
    shortfall.kind = ShortfallKind::stop_rule;
    shortfall.report_empty = shortfall.left_points == in_bands;
    shortfall.first_descent = first_descent(frequency, point_count);
    shortfall.descent_frequency = frequency[shortfall.first_descent];
    shortfall.frequency_before = frequency[shortfall.first_descent - 1];
    shortfall.last_frequency = f_last;
    return selection;
}

}  // namespace psdbands
