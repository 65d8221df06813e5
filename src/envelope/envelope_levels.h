// The levels an envelope's profiles are fitted to: one statistic of the band means
// per band (the maximum, P95/50 or the mean), raised or lowered by a margin in dB,
// over every band of the table from the lowest band with data to the highest.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "envelope/band_envelope.h"
#include "test_profile/level_band.h"

namespace psdbands {

enum class EnvelopeStatistic { maximum, p95_50, mean };

struct StatisticName {
    EnvelopeStatistic statistic;
    const char* option;  // as --statistic takes it
    const char* shown;   // for people: "P95/50 envelope of 3 files"
    const char* level;   // what a band's level is: "the largest band mean"
};

inline constexpr StatisticName STATISTIC_NAMES[] = {
    {EnvelopeStatistic::maximum, "maximum", "maximum", "the largest band mean"},
    {EnvelopeStatistic::p95_50, "p95_50", "P95/50", "P95/50 of the band means (the largest where it is not given)"},
    {EnvelopeStatistic::mean, "mean", "mean", "the mean of the band means"},
};

const StatisticName& statistic_name(EnvelopeStatistic statistic);

// Margins of more than this many dB either way are refused: a factor of 10^10 on
// a level is no test margin, and a level it takes past a double's range is lost.
inline constexpr double MARGIN_DB_LIMIT = 100.0;

// What a run makes its profiles of, from --statistic, --margin and --breakpoints.
struct ProfileChoice {
    EnvelopeStatistic statistic = EnvelopeStatistic::maximum;
    double margin_db = 0.0;          // -MARGIN_DB_LIMIT..MARGIN_DB_LIMIT
    std::optional<int> breakpoints;  // a test profile of this many, when given
};

struct EnvelopeLevels {
    // Every band of the table from the lowest band of bands to the highest: a band
    // of bands with its statistic times 10^(margin_db / 10), any double; a band
    // without data between them with no level.
    std::vector<LevelBand> bands;
    // p95_50: the bands without P95/50, whose maximum stands in for it, ascending.
    std::vector<int> stand_ins;
};

// bands as EnvelopeAccumulator::bands() gives them (ascending band numbers).
EnvelopeLevels envelope_levels(const std::vector<BandEnvelope>& bands, const ProfileChoice& choice);

// "+3 dB", "-1.5 dB", "+0 dB": the margin as given, shortest, with its sign.
std::string margin_text(double margin_db);

}  // namespace psdbands
