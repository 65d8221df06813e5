// An envelope's statistic and margin made into the levels its profiles fit.
#include "envelope/envelope_levels.h"

#include "text/csv_table.h"
#include "core/band_table.h"
#include "core/portable_math.h"

namespace psdbands {

const StatisticName& statistic_name(EnvelopeStatistic statistic) {
    for (const StatisticName& name : STATISTIC_NAMES) {
        if (name.statistic == statistic) return name;
    }
    return STATISTIC_NAMES[0];
}

EnvelopeLevels envelope_levels(const std::vector<BandEnvelope>& bands, const ProfileChoice& choice) {
    EnvelopeLevels levels;
    if (bands.empty()) return levels;
    // 10^0 is 1 exactly: without a margin the levels are the statistic's own bits.
    const double factor = portable_pow10(choice.margin_db / 10.0);
    const BandTable& table = twelfth_octave_bands();
    std::size_t next = 0;  // the first of bands not yet taken
    for (int band = bands.front().band; band <= bands.back().band; ++band) {
        LevelBand level = {band, table.lower_edge[band], table.upper_edge[band], std::nullopt};
        if (bands[next].band == band) {
            const BandEnvelope& b = bands[next++];
            double value = b.maximum;
            if (choice.statistic == EnvelopeStatistic::mean) value = b.mean;
            if (choice.statistic == EnvelopeStatistic::p95_50) {
                if (b.limit_gap == LimitGap::none) {
                    value = b.p95_50;
                } else {
                    levels.stand_ins.push_back(band);
                }
            }
            level.level = value * factor;
        }
        levels.bands.push_back(level);
    }
    return levels;
}

std::string margin_text(double margin_db) {
    if (margin_db == 0.0) return "+0 dB";  // -0 too
    return (margin_db < 0.0 ? "" : "+") + csv_number(margin_db) + " dB";
}

}  // namespace psdbands
