// The check's tables beside each input: "run1.txt" gives "run1.check.csv", one row
// per band with the measured and reference means, the deviation, the state and the
// part of the band the profile covers; and "run1.check-lines.csv", one row per line
// beyond an alarm line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/band_check.h"
#include "check/line_check.h"

namespace psdbands {

inline constexpr char CHECK_CSV_EXTENSION[] = ".check.csv";
inline constexpr char CHECK_LINES_CSV_EXTENSION[] = ".check-lines.csv";

// The input's name with its extension changed (path_beside: "run1.txt" gives
// "run1.check.csv" and "run1.check-lines.csv", "data.d/run1"
// "data.d/run1.check.csv", and record 3 of "flight.uff" "flight.3.check.csv");
// empty when the path names no file to write beside.
std::string check_csv_path(std::string_view input_path, std::int32_t record = 0);
std::string check_lines_csv_path(std::string_view input_path, std::int32_t record = 0);

// The header row "band,centre,lower,upper,points,measured,reference,deviation_db,
// state,covered_lower,covered_upper,covered_points", then one row per band in the
// order given, by the CSV rule of csv_table.h (rows end in CR LF; no field here
// needs quoting). A value that does not exist (measured, reference, deviation,
// the covered part) is an empty field.
std::string check_csv_text(const std::vector<BandCheck>& bands);

// The header row "point,frequency,bandwidth,measured,reference,deviation_db,state",
// then one row per line beyond an alarm line, in frequency order; state is
// "allowed", "beyond_alarm" or "beyond_abort".
std::string check_lines_csv_text(const LineCheck& lines);

}  // namespace psdbands
