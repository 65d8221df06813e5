// The CSV tables the programs write, by one rule: rows of fields joined by ',',
// ended by CR LF (the same bytes on every platform); a field quoted only when it
// must be; numbers as the shortest text that reads back to the same double, with
// '.' as the decimal point whatever the locale.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace psdbands {

inline constexpr char CSV_ROW_END[] = "\r\n";

// The shortest decimal text that reads back to value, bit for bit ("0.1", "1e-05",
// "1891.48"); "inf", "-inf" and "nan" for the values that are not finite. A
// negative zero keeps its sign ("-0").
std::string csv_number(double value);

// Appends one row: the fields in order, joined by ','; a field holding ',', '"',
// CR or LF is put in double quotes, its '"' doubled. Then CSV_ROW_END.
void append_csv_row(std::string& table, std::initializer_list<std::string_view> fields);

}  // namespace psdbands
