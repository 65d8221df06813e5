// The stop rule: which bands the report holds, and what the rule leaves out of
// the points read. This is the one place the rule is written.
#pragma once

#include <cstdint>

#include "core/band_table.h"
#include "core/band_totals.h"
#include "core/spectrum_reader.h"

namespace psdbands {

// A band as the report gives it.
struct ReportedBand {
    int band;  // 1..BAND_COUNT
    double centre;
    double lower_edge;
    double upper_edge;
    double mean;  // psd_sum / psd_count
};

// What the report leaves out of the points read.
enum class ShortfallKind {
    none,       // every point that a band holds is reported
    no_points,  // no point was read
    no_band,    // points were read, but no band holds any of them
    stop_rule,  // the frequencies go down, and the rule drops bands that hold points
};

struct ReportShortfall {
    ShortfallKind kind = ShortfallKind::none;
    std::int32_t point_count = 0;    // points read
    std::int32_t below_bands = 0;    // no_band: points below band 1 (the rest lie at or above the last)
    std::int32_t left_points = 0;    // stop_rule: points in the bands left out
    std::int32_t left_bands = 0;     // stop_rule: bands left out that hold points
    bool report_empty = false;       // stop_rule: every point in a band is left out
    std::int32_t first_descent = 0;  // stop_rule: index (1..point_count - 1) of the first point below the one before it
    double descent_frequency = 0;    // stop_rule: its frequency, and the one before it
    double frequency_before = 0;
    double last_frequency = 0;  // stop_rule: the last point's, where the report stops
};

struct ReportSelection {
    ReportedBand bands[BAND_COUNT];
    int band_count = 0;  // 0..BAND_COUNT, in band order
    ReportShortfall shortfall;
};

// True when the report is made from the whole input: the reading reached its end,
// and the stop rule left out no band that holds points. The programs' status 0
// then; otherwise 2.
bool report_is_whole(ReadEnd read_end, const ReportShortfall& shortfall);

// Bands 1..BAND_COUNT up to the first whose lower edge lies above the frequency of
// the last point read, each one that holds points: with frequencies in ascending
// order that leaves nothing out. A lower edge equal to that frequency does not stop.
// totals are those of the same points.
ReportSelection select_report(const BandTable& table, const BandTotals& totals, const double* frequency,
                              std::int32_t point_count);

}  // namespace psdbands
