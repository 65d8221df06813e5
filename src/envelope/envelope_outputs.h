// The texts psdbands-envelope writes: the CSV table of every band, the maximum
// envelope as a breakpoint profile, and the one-line summary. Pure functions of
// the envelope; no date or machine in them, so that a run repeats byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/messages.h"
#include "envelope/band_envelope.h"

namespace psdbands {

inline constexpr char ENVELOPE_PROGRAM_NAME[] = "psdbands-envelope";
// Points read from each file at most: exports at 0.01 Hz hold 200,000 lines.
inline constexpr std::int32_t ENVELOPE_POINT_LIMIT = LARGE_POINT_LIMIT;
inline constexpr char ENVELOPE_VERSION[] = "1.0.0";

// Why a band has no P95/50, in the words of the CSV's note column; "" when it has one.
std::string limit_note(const BandEnvelope& band);

// A header row, then one row per band, line ends LF: band, centre, lower, upper,
// files, minimum, mean, maximum, maximum_file, k, p95_50, note. Numbers by
// csv_number; k and p95_50 empty where the note says why; a field holding a
// comma, quote or line end is quoted.
std::string envelope_csv(const std::vector<BandEnvelope>& bands);

// '#' comment lines saying what the profile is and the files it came from
// (used_files, in the order given), then "frequency level" for each band centre
// with the band's maximum, ascending. A band whose maximum is not finite is left
// out, and a comment says so. units (of the PSD's values: "g" is named "g^2/Hz")
// and title, when not empty, are named in the comments; line ends in them become
// spaces.
std::string envelope_profile(const std::vector<BandEnvelope>& bands,
                             const std::vector<std::string>& used_files, const std::string& units,
                             const std::string& title);

// "2 files left out of the envelope: gone.txt, stops.txt.", for count files left
// out whose first names (in byte order) are names; " and 3 more" where count
// goes past the names.
std::string left_out_caption(std::int64_t count, const std::vector<std::string>& names);

// "no P95/50 in 3 bands (2 with fewer than 3 files with data, 1 with a band mean
// of zero or below or not finite)", or "" when every band has its P95/50.
std::string limit_gaps_text(const std::vector<BandEnvelope>& bands);

// "envelope of 12 files over 68 bands: wrote envelope.csv, envelope.svg,
// envelope.profile.txt", followed, when some bands have no P95/50, by "; " and
// limit_gaps_text.
std::string envelope_summary(std::int64_t file_count, const std::vector<BandEnvelope>& bands,
                             const std::vector<std::string>& written);

}  // namespace psdbands
