// The texts psdbands-envelope writes beside its profiles (envelope_profiles.h): the
// CSV table of every band and the one-line summary. Pure functions of the
// envelope; no date or machine in them, so that a run repeats byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "measured/point_limits.h"
#include "text/count_text.h"
#include "envelope/band_envelope.h"

namespace psdbands {

// Why a band has no P95/50, in the words of the CSV's note column; "" when it has one.
std::string limit_note(const BandEnvelope& band);

// A header row, then one row per band, by the CSV rule of csv_table.h (rows end in
// CR LF; a file name holding a comma, quote or line end is quoted): band, centre,
// lower, upper, files, minimum, mean, maximum, maximum_file, k, p95_50, note. k and
// p95_50 are empty where the note says why.
std::string envelope_csv(const std::vector<BandEnvelope>& bands);

// "2 files left out of the envelope: gone.txt, stops.txt.", for count files left
// out whose first names (in byte order) are names; " and 3 more" where count
// goes past the names (left_out_caption_text).
std::string left_out_caption(std::int64_t count, const std::vector<std::string>& names);

// The bands without P95/50, and why: "3 bands (2 with fewer than 3 files with data,
// 1 with a band mean of zero or below or not finite)", or "" when every band has
// its P95/50.
std::string limit_gap_counts(const std::vector<BandEnvelope>& bands);

// "envelope of 12 files over 68 bands: wrote envelope.csv, envelope.svg,
// envelope.profile.txt", followed, when some bands have no P95/50, by
// "; no P95/50 in " and limit_gap_counts.
std::string envelope_summary(std::int64_t file_count, const std::vector<BandEnvelope>& bands,
                             const std::vector<std::string>& written);

// "partial of 12 files over 68 bands: wrote run.partial".
std::string partial_summary(std::int64_t file_count, std::size_t band_count, const std::string& written);

}  // namespace psdbands
