// CSV rows and numbers: the standard library's to_chars for the shortest text.
#include "text/csv_table.h"

#include <charconv>
#include <cmath>

namespace psdbands {

namespace {

void append_field(std::string& table, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        table += field;
        return;
    }
    table += '"';
    for (const char c : field) {
        if (c == '"') table += '"';
        table += c;
    }
    table += '"';
}

}  // namespace

std::string csv_number(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // The shortest form of any double takes at most 24 characters ("-2.2250738585072014e-308").
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

void append_csv_row(std::string& table, std::initializer_list<std::string_view> fields) {
    bool first = true;
    for (const std::string_view field : fields) {
        if (!first) table += ',';
        append_field(table, field);
        first = false;
    }
    table += CSV_ROW_END;
}

}  // namespace psdbands
