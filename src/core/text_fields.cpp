// Fields of one line, found byte by byte: the slow way through a delimited text,
// which learns the layouts the fast way repeats, and reads every line they miss.
#include "core/text_fields.h"

#include <cstring>

#include "core/spectrum_reader.h"

namespace psdbands {

namespace {

bool is_blank_byte(unsigned char c, Delimiter delimiter) {
    return c == ' ' || c == '\v' || c == '\f' || (c == '\t' && delimiter != Delimiter::tab);
}

// From an opening quote at p: the end of the quoted text (its closing quote, or
// end), a doubled quote inside it being text.
const unsigned char* closing_quote(const unsigned char* p, const unsigned char* end) {
    for (++p; p < end; ++p) {
        if (*p != '"') continue;
        if (p + 1 < end && p[1] == '"') {
            ++p;
            continue;
        }
        return p;
    }
    return end;
}

// Room for the longest number, a sign and MAX_NUMBER_CHARS characters, and the
// bytes number_value reads past it.
constexpr int NUMBER_ROOM = 1 + MAX_NUMBER_CHARS;
using NumberCopy = unsigned char[NUMBER_ROOM + NUMBER_OVERREAD];

// The field's bytes with the comma at comma_at made a point, and zeros where
// number_value may read past them.
void copy_with_point(const FieldSpan& field, int comma_at, NumberCopy& copy) {
    const auto length = static_cast<std::size_t>(field.end - field.first);
    std::memcpy(copy, field.first, length);
    std::memset(copy + length, 0, NUMBER_OVERREAD);
    copy[comma_at] = '.';
}

bool is_digit_byte(unsigned char c) { return c >= '0' && c <= '9'; }

// Bytes of the thousands separator at p (before end) that starts with first_byte,
// or 0 when none of that kind stands there.
int separator_bytes(const unsigned char* p, const unsigned char* end, unsigned char first_byte) {
    if (p >= end || *p != first_byte) return 0;
    if (first_byte == 0xC2) return end - p >= 2 && p[1] == 0xA0 ? 2 : 0;                  // no-break space
    if (first_byte == 0xE2) return end - p >= 3 && p[1] == 0x80 && p[2] == 0xAF ? 3 : 0;  // narrow no-break space
    return 1;
}

// The field's bytes without the separators that start with separator (each
// between groups of digits), every ',' left made a point, then zeros where
// number_value may read past them; the copy's length, or -1 when it outgrows the
// room.
int copy_without_separators(const FieldSpan& field, unsigned char separator, NumberCopy& copy) {
    int length = 0;
    for (const unsigned char* p = field.first; p < field.end;) {
        const int skipped = separator_bytes(p, field.end, separator);
        if (skipped > 0) {
            p += skipped;
            continue;
        }
        if (length == NUMBER_ROOM) return -1;
        copy[length++] = *p == ',' ? '.' : *p;
        ++p;
    }
    std::memset(copy + length, 0, NUMBER_OVERREAD);
    return length;
}

}  // namespace

char delimiter_char(Delimiter delimiter) {
    switch (delimiter) {
    case Delimiter::tab: return '\t';
    case Delimiter::semicolon: return ';';
    case Delimiter::comma: return ',';
    case Delimiter::blanks: break;
    }
    return ' ';
}

Delimiter delimiter_of(const unsigned char* first, const unsigned char* end) {
    const auto size = static_cast<std::size_t>(end - first);
    if (std::memchr(first, '\t', size) != nullptr) return Delimiter::tab;
    if (std::memchr(first, ';', size) != nullptr) return Delimiter::semicolon;
    if (std::memchr(first, ',', size) != nullptr) return Delimiter::comma;
    return Delimiter::blanks;
}

bool is_blank(const unsigned char* first, const unsigned char* end) {
    for (const unsigned char* p = first; p < end; ++p)
        if (!is_blank_byte(*p, Delimiter::blanks)) return false;
    return true;
}

bool is_comment(const unsigned char* first, const unsigned char* end) {
    const unsigned char* p = first;
    while (p < end && is_blank_byte(*p, Delimiter::blanks)) ++p;
    return p < end && (*p == '#' || *p == '%');
}

int split_fields(const unsigned char* first, const unsigned char* end, Delimiter delimiter, FieldSpan* fields,
                 int room) {
    // A line of blanks alone holds no field.
    if (is_blank(first, end)) return 0;
    const unsigned char separator = static_cast<unsigned char>(delimiter_char(delimiter));
    // Blanks end a field only between blanks; elsewhere they are trimmed.
    const auto ends_field = [&](unsigned char c) {
        return delimiter == Delimiter::blanks ? is_blank_byte(c, delimiter) : c == separator;
    };
    int count = 0;
    const unsigned char* p = first;
    for (;;) {
        while (p < end && is_blank_byte(*p, delimiter)) ++p;
        if (delimiter == Delimiter::blanks && p == end) break;
        FieldSpan field{p, p};
        if (p < end && *p == '"') {
            const unsigned char* const quote = closing_quote(p, end);
            field = {p + 1, quote};
            p = quote < end ? quote + 1 : end;
            // Text after the closing quote belongs to no field.
            while (p < end && !ends_field(*p)) ++p;
        } else {
            while (p < end && !ends_field(*p)) ++p;
            const unsigned char* last = p;
            while (last > field.first && is_blank_byte(last[-1], delimiter)) --last;
            field.end = last;
        }
        if (count < room) fields[count] = field;
        ++count;
        if (delimiter == Delimiter::blanks) continue;
        if (p == end) break;
        ++p;  // past the delimiter
    }
    return count;
}

int column_count(const unsigned char* first, const unsigned char* end, Delimiter delimiter) {
    const int count = split_fields(first, end, delimiter, nullptr, 0);
    while (end > first && is_blank_byte(end[-1], delimiter)) --end;
    const bool trailing = delimiter != Delimiter::blanks && end > first &&
                          end[-1] == static_cast<unsigned char>(delimiter_char(delimiter));
    return trailing ? count - 1 : count;
}

FieldNumber field_number(const FieldSpan& field, bool decimal_comma) {
    FieldNumber number{false, {}, -1};
    const auto length = static_cast<int>(field.end - field.first);
    if (length == 0 || length > NUMBER_ROOM) return number;
    const unsigned char* bytes = field.first;
    NumberCopy copy;
    if (decimal_comma) {
        const void* const comma = std::memchr(field.first, ',', static_cast<std::size_t>(length));
        if (comma != nullptr) {
            number.comma_at = static_cast<int>(static_cast<const unsigned char*>(comma) - field.first);
            copy_with_point(field, number.comma_at, copy);
            bytes = copy;
        }
    }
    number.shape = scan_number(bytes, bytes + length);
    number.found = has_digits(number.shape) && number.shape.length == length;
    return number;
}

FieldNumber grouped_field_number(const FieldSpan& field, Delimiter delimiter, bool quoted) {
    FieldNumber number{false, {}, -1};
    const bool comma_decimal = takes_decimal_comma(delimiter);
    // The separators this field may hold, by their first byte.
    unsigned char allowed[6];
    int kinds = 0;
    allowed[kinds++] = 0xC2;
    allowed[kinds++] = 0xE2;
    allowed[kinds++] = 0xA0;
    if (delimiter != Delimiter::blanks) allowed[kinds++] = ' ';
    if (comma_decimal) allowed[kinds++] = '.';
    if (delimiter == Delimiter::comma && quoted) allowed[kinds++] = ',';
    const unsigned char* p = field.first;
    const unsigned char* const end = field.end;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    const unsigned char* const digits = p;
    while (p < end && is_digit_byte(*p) && p - digits <= 3) ++p;
    if (p == digits || p - digits > 3) return number;
    unsigned char separator = 0;
    for (;;) {
        int skipped = 0;
        for (int k = 0; k < kinds && skipped == 0; ++k)
            if (separator == 0 || allowed[k] == separator) {
                skipped = separator_bytes(p, end, allowed[k]);
                // A group of exactly three digits follows the separator.
                const unsigned char* const group = p + skipped;
                if (skipped > 0 && (end - group < 3 || !is_digit_byte(group[0]) || !is_digit_byte(group[1]) ||
                                    !is_digit_byte(group[2]) || (end - group > 3 && is_digit_byte(group[3]))))
                    skipped = 0;
                if (skipped > 0) separator = allowed[k];
            }
        if (skipped == 0) break;
        p += skipped + 3;
    }
    if (separator == 0) return number;
    // A '.' separates groups only beside a decimal comma, a ',' only beside a decimal point.
    const unsigned char decimal = p < end && (*p == '.' || *p == ',') ? *p : 0;
    if (decimal != 0 && (decimal == separator || (decimal == ',' && !comma_decimal))) return number;
    if ((separator == '.' && decimal != ',') || (separator == ',' && decimal != '.')) return number;
    NumberCopy copy;
    const int length = copy_without_separators(field, separator, copy);
    if (length <= 0) return number;
    number.shape = scan_number(copy, copy + length);
    number.found = has_digits(number.shape) && number.shape.length == length;
    number.grouped = number.found;
    number.separator = separator;
    return number;
}

double field_value(const FieldSpan& field, const FieldNumber& number) {
    if (number.grouped) {
        NumberCopy copy;
        copy_without_separators(field, number.separator, copy);
        return number_value(copy, number.shape);
    }
    if (number.comma_at < 0) return number_value(field.first, number.shape);
    NumberCopy copy;
    copy_with_point(field, number.comma_at, copy);
    return number_value(copy, number.shape);
}

bool opens_like_number(const unsigned char* first, const unsigned char* end) {
    const unsigned char* p = first;
    while (p < end && is_blank_byte(*p, Delimiter::blanks)) ++p;
    if (p < end && *p == '"') ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    if (p < end && *p == '.') ++p;
    return p < end && is_digit_byte(*p);
}

bool is_bare_pair_line(const unsigned char* first, const unsigned char* end) {
    const unsigned char* p = first;
    for (int k = 0; k < 2; ++k) {
        while (p < end && is_blank_byte(*p, Delimiter::blanks)) ++p;
        const NumberShape shape = scan_number(p, end);
        if (!has_digits(shape)) return false;
        p += shape.length;
        if (p < end && !is_blank_byte(*p, Delimiter::blanks)) return false;
    }
    return is_blank(p, end);
}

std::string field_text(const FieldSpan& field) {
    std::string text;
    for (const unsigned char* p = field.first; p < field.end; ++p) {
        text += static_cast<char>(*p);
        if (*p == '"' && p + 1 < field.end && p[1] == '"') ++p;
    }
    return text;
}

}  // namespace psdbands
