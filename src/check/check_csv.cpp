// The CSV file's name and bytes.
#include "check/check_csv.h"

#include <optional>

#include "cli/csv_table.h"
#include "cli/output_path.h"

namespace psdbands {

namespace {

std::string optional_number(const std::optional<double>& value) {
    return value ? csv_number(*value) : std::string();
}

}  // namespace

std::string check_csv_path(std::string_view input_path, std::int32_t record) {
    return path_beside(input_path, record, CHECK_CSV_EXTENSION);
}

std::string check_csv_text(const std::vector<BandCheck>& bands) {
    std::string text;
    append_csv_row(text, {"band", "centre", "lower", "upper", "points", "measured", "reference",
                          "deviation_db", "state"});
    for (const BandCheck& band : bands) {
        append_csv_row(text, {std::to_string(band.band), csv_number(band.centre),
                              csv_number(band.lower), csv_number(band.upper),
                              std::to_string(band.points), optional_number(band.measured),
                              optional_number(band.reference), optional_number(band.deviation_db),
                              state_name(band.state)});
    }
    return text;
}

}  // namespace psdbands
