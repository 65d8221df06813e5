// The CSV table and the summary of psdbands-envelope.
#include "envelope/envelope_outputs.h"

#include "text/csv_table.h"
#include "text/version.h"
#include "core/messages.h"
#include "core/psd_units.h"

namespace psdbands {

std::string limit_note(const BandEnvelope& band) {
    switch (band.limit_gap) {
    case LimitGap::none: return "";
    case LimitGap::too_few_files:
        return "no P95/50: " + files_text(band.files) + " with data in this band; it needs " +
               std::to_string(P95_50_MIN_FILES);
    case LimitGap::not_above_zero:
        return "no P95/50: " + files_text(band.not_above_zero_files) +
               " with a band mean of zero or below or not finite; it needs log10";
    }
    return "";
}

std::string envelope_csv(const std::vector<BandEnvelope>& bands) {
    std::string text;
    append_csv_row(text, {"band", "centre", "lower", "upper", "files", "minimum", "mean", "maximum", "maximum_file",
                          "k", "p95_50", "note"});
    for (const BandEnvelope& b : bands) {
        const bool limit = b.limit_gap == LimitGap::none;
        append_csv_row(text,
                       {std::to_string(b.band), csv_number(b.centre), csv_number(b.lower_edge),
                        csv_number(b.upper_edge), std::to_string(b.files), csv_number(b.minimum), csv_number(b.mean),
                        csv_number(b.maximum), b.maximum_file, limit ? csv_number(b.tolerance_factor) : "",
                        limit ? csv_number(b.p95_50) : "", limit_note(b)});
    }
    return text;
}

std::string left_out_caption(std::int64_t count, const std::vector<std::string>& names) {
    return left_out_caption_text(count, names, "envelope");
}

std::string limit_gap_counts(const std::vector<BandEnvelope>& bands) {
    std::int64_t too_few = 0;
    std::int64_t no_log = 0;
    for (const BandEnvelope& b : bands) {
        too_few += b.limit_gap == LimitGap::too_few_files ? 1 : 0;
        no_log += b.limit_gap == LimitGap::not_above_zero ? 1 : 0;
    }
    if (too_few + no_log == 0) return "";
    std::string text = std::to_string(too_few + no_log) + (too_few + no_log == 1 ? " band" : " bands") + " (";
    if (too_few > 0) {
        text += std::to_string(too_few) + " with fewer than " + std::to_string(P95_50_MIN_FILES) + " files with data";
    }
    if (no_log > 0) {
        text += std::string(too_few > 0 ? ", " : "") + std::to_string(no_log) +
                " with a band mean of zero or below or not finite";
    }
    return text + ")";
}

std::string envelope_summary(std::int64_t file_count, const std::vector<BandEnvelope>& bands,
                             const std::vector<std::string>& written) {
    std::string text = "envelope of " + files_text(file_count) + " over " + std::to_string(bands.size()) +
                       (bands.size() == 1 ? " band" : " bands") + ": wrote ";
    for (std::size_t i = 0; i < written.size(); ++i) {
        text += (i == 0 ? "" : ", ") + shown_name(written[i]);
    }
    const std::string gaps = limit_gap_counts(bands);
    return gaps.empty() ? text : text + "; no P95/50 in " + gaps;
}

std::string partial_summary(std::int64_t file_count, std::size_t band_count, const std::string& written) {
    return "partial of " + files_text(file_count) + " over " + std::to_string(band_count) +
           (band_count == 1 ? " band" : " bands") + ": wrote " + shown_name(written);
}

}  // namespace psdbands
