// The CSV files' names and bytes.
#include "check/check_csv.h"

#include <optional>

#include "text/csv_table.h"
#include "measured/output_path.h"

namespace psdbands {

namespace {

constexpr std::size_t LINE_ROW_BYTES = 100;  // a row of the lines' table, about

std::string optional_number(const std::optional<double>& value) { return value ? csv_number(*value) : std::string(); }

}  // namespace

std::string check_csv_path(std::string_view input_path, std::int32_t record) {
    return path_beside(input_path, record, CHECK_CSV_EXTENSION);
}

std::string check_lines_csv_path(std::string_view input_path, std::int32_t record) {
    return path_beside(input_path, record, CHECK_LINES_CSV_EXTENSION);
}

std::string check_csv_text(const std::vector<BandCheck>& bands) {
    std::string text;
    append_csv_row(text, {"band", "centre", "lower", "upper", "points", "measured", "reference", "deviation_db",
                          "state", "covered_lower", "covered_upper", "covered_points"});
    for (const BandCheck& band : bands) {
        append_csv_row(text,
                       {std::to_string(band.band), csv_number(band.centre), csv_number(band.lower),
                        csv_number(band.upper), std::to_string(band.points), optional_number(band.measured),
                        optional_number(band.reference), optional_number(band.deviation_db), state_name(band.state),
                        optional_number(band.covered_lower), optional_number(band.covered_upper),
                        band.covered_lower ? std::to_string(band.covered_points) : std::string()});
    }
    return text;
}

std::string check_lines_csv_text(const LineCheck& lines) {
    std::string text;
    append_csv_row(text, {"point", "frequency", "bandwidth", "measured", "reference", "deviation_db", "state"});
    // Numbers and state names need no quoting: the fields are joined as they stand.
    text.reserve(text.size() + lines.beyond.size() * LINE_ROW_BYTES);
    for (const LineBeyond& line : lines.beyond) {
        text += std::to_string(line.point);
        for (const double value : {line.frequency, line.bandwidth, line.measured, line.reference, line.deviation_db}) {
            text += ',';
            text += csv_number(value);
        }
        text += ',';
        text += line_state_name(line.state);
        text += CSV_ROW_END;
    }
    return text;
}

}  // namespace psdbands
