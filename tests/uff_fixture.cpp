// Universal files written from known values (see uff_fixture.h).
#include "uff_fixture.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace psdbands::test {

namespace {

std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool is_complex(int type) { return type == 5 || type == 6; }
bool is_double(int type) { return type == 4 || type == 6; }

// The values of record 12 in the order of the eight cases.
std::vector<double> values_in_order(const UffRecord& r) {
    std::vector<double> values;
    for (std::size_t k = 0; k < r.real.size(); ++k) {
        if (!r.even) values.push_back(r.abscissa[k]);
        values.push_back(r.real[k]);
        if (is_complex(r.ordinate_type)) values.push_back(k < r.imaginary.size() ? r.imaginary[k] : 0.0);
    }
    return values;
}

// Records 1 to 11.
std::string header_records(const UffRecord& r, const std::string& end) {
    char line[160];
    std::string text = r.id_line + end + "NONE" + end + "01-JAN-24 10:00:00" + end + "NONE" + end + "NONE" + end;
    std::snprintf(line, sizeof line, "%5d%10d%5d%10d %-10s%10d%4d %-10s%10d%4d", r.function_type, 1, 1, 0, "NONE", 1, 3,
                  "NONE", 1, 3);
    text += line + end;
    if (!r.record7.empty()) {
        text += r.record7 + end;
    } else {
        std::snprintf(line, sizeof line, "%10d%10zu%10d%13.5E%13.5E%13.5E", r.ordinate_type, r.real.size(),
                      r.even ? 1 : 0, r.even ? r.minimum : 0.0, r.even ? r.increment : 0.0, 0.0);
        text += line + end;
    }
    const auto axis = [&](int type, const char* label, const std::string& units) {
        std::snprintf(line, sizeof line, "%10d%5d%5d%5d %-20s %-20s", type, 0, 0, 0, label, units.c_str());
        return line + end;
    };
    text += axis(18, "Frequency", r.abscissa_units);
    text += axis(r.quantity, "PSD", r.numerator_units);
    text += axis(0, "NONE", r.denominator_units);
    text += axis(0, "NONE", "NONE");
    return text;
}

// Record 12 in ASCII, each case with its Fortran format.
std::string ascii_values(const UffRecord& r, const std::string& end) {
    if (!r.values_text.empty()) return r.values_text;
    const std::vector<double> values = values_in_order(r);
    const bool single = !is_double(r.ordinate_type);
    std::string text;
    if (single || r.even) {
        // 6E13.5, or 4E20.12 for double precision with even spacing.
        const int per_line = single ? 6 : 4;
        const char* const format = single ? "%13.5E" : "%20.12E";
        for (std::size_t k = 0; k < values.size(); ++k) {
            text += formatted(format, values[k]);
            if ((k + 1) % per_line == 0 || k + 1 == values.size()) text += end;
        }
        return text;
    }
    // Double precision, uneven: 2(E13.5,E20.12) for real, E13.5,2E20.12 for complex.
    const std::size_t per_point = is_complex(r.ordinate_type) ? 3 : 2;
    const std::size_t per_line = is_complex(r.ordinate_type) ? 3 : 4;
    for (std::size_t k = 0; k < values.size(); ++k) {
        text += formatted(k % per_point == 0 ? "%13.5E" : "%20.12E", values[k]);
        if ((k + 1) % per_line == 0 || k + 1 == values.size()) text += end;
    }
    return text;
}

void append_bytes(std::string& text, std::uint64_t bits, int size, bool big_endian) {
    for (int i = 0; i < size; ++i) {
        const int shift = 8 * (big_endian ? size - 1 - i : i);
        text += static_cast<char>((bits >> shift) & 0xFF);
    }
}

}  // namespace

std::string uff_ascii(const UffRecord& record, const std::string& line_end) {
    return "    -1" + line_end + "    58" + line_end + header_records(record, line_end) +
           ascii_values(record, line_end) + "    -1" + line_end;
}

std::string uff_binary(const UffRecord& record, bool big_endian, const std::string& line_end, int float_format) {
    std::string data;
    const bool wide = is_double(record.ordinate_type);
    for (const double value : values_in_order(record)) {
        if (wide) {
            std::uint64_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            append_bytes(data, bits, 8, big_endian);
        } else {
            const float single = static_cast<float>(value);
            std::uint32_t bits;
            std::memcpy(&bits, &single, sizeof bits);
            append_bytes(data, bits, 4, big_endian);
        }
    }
    char opening[128];
    const long long bytes = record.data_bytes >= 0 ? record.data_bytes : static_cast<long long>(data.size());
    std::snprintf(opening, sizeof opening, "%6d%c%6d%6d%12lld%12lld%6d%6d%12d%12d", 58, 'b', big_endian ? 2 : 1,
                  float_format, 11LL, bytes, 0, 0, 0, 0);
    return "    -1" + line_end + opening + line_end + header_records(record, line_end) + data + line_end + "    -1" +
           line_end;
}

std::string uff_dataset(int number, const std::vector<std::string>& lines) {
    char opening[16];
    std::snprintf(opening, sizeof opening, "%6d", number);
    std::string text = "    -1\n" + std::string(opening) + "\n";
    for (const std::string& line : lines) text += line + "\n";
    return text + "    -1\n";
}

}  // namespace psdbands::test
