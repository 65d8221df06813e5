// The layout of a measured file, told from its first lines alone.
#include "core/text_layout.h"

namespace psdbands {

namespace {

// The UTF-8 byte-order mark. find_text_layout steps over it but still measures data_offset from
// first, so with a mark the first line starts at offset 3.
constexpr unsigned char BYTE_ORDER_MARK[] = {0xEF, 0xBB, 0xBF};
// A universal file's marks and dataset numbers are right-aligned in six columns.
constexpr std::ptrdiff_t MARK_COLUMNS = 6;

// Only a space counts, because the columns of a universal file's mark and dataset-number lines are
// filled with spaces; a tab there makes the line neither.
bool is_space(unsigned char c) { return c == ' '; }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Drops trailing spaces and tabs so that "    -1  " still reads as a mark.
const unsigned char* trimmed_end(const unsigned char* first, const unsigned char* end) {
    while (end > first && (end[-1] == ' ' || end[-1] == '\t')) --end;
    return end;
}

// True when every field of the comma-delimited line holds digits alone.
bool has_whole_numbers_alone(const unsigned char* first, const unsigned char* end) {
    constexpr int MOST_FIELDS = 64;
    FieldSpan fields[MOST_FIELDS];
    const int count = split_fields(first, end, Delimiter::comma, fields, MOST_FIELDS);
    // A count above MOST_FIELDS means some fields went unstored and unchecked, so the line is
    // refused rather than judged on part of it.
    if (count > MOST_FIELDS) return false;
    for (int k = 0; k < count; ++k) {
        // An empty field passes only as the last one: "100,0,5," has four fields and the empty
        // fourth is skipped. An empty field elsewhere fails at the check below.
        if (fields[k].first == fields[k].end && k + 1 == count) continue;  // after a last delimiter
        for (const unsigned char* p = fields[k].first; p < fields[k].end; ++p)
            if (!is_digit(*p)) return false;
        if (fields[k].first == fields[k].end) return false;
    }
    return true;
}

}  // namespace

bool starts_with_two_numbers(const unsigned char* first, const unsigned char* end) {
    const Delimiter delimiter = delimiter_of(first, end);
    const bool comma = takes_decimal_comma(delimiter);
    FieldSpan fields[2];
    // A number with thousands separators counts too, as the data's reader reads it.
    const auto number = [&](const FieldSpan& field) {
        // A field's span starts inside its quotes, so a '"' just before it marks it quoted.
        // grouped_field_number takes ',' separators only then.
        const bool quoted = field.first > first && field.first[-1] == '"';
        return field_number(field, comma).found || grouped_field_number(field, delimiter, quoted).found;
    };
    // split_fields counts every field of the line but stores two, so lines of three columns or
    // more pass as well.
    return split_fields(first, end, delimiter, fields, 2) >= 2 && number(fields[0]) && number(fields[1]);
}

bool is_dataset_number_line(const unsigned char* first, const unsigned char* end) {
    const unsigned char* p = first;
    while (p < end && is_space(*p)) ++p;
    const unsigned char* const digits = p;
    while (p < end && is_digit(*p)) ++p;
    // The digits must end within six columns: "    58" ends at column 6 and passes, "     2411"
    // ends at 9 and fails. A line with no digits fails too.
    if (p == digits || p - first > MARK_COLUMNS) return false;
    // After the digits only the line's end, 'b'/'B' or a space may follow, so "58x" is refused.
    return p == end || *p == 'b' || *p == 'B' || is_space(*p);
}

bool is_dataset_mark(const unsigned char* first, const unsigned char* end) {
    end = trimmed_end(first, end);
    const unsigned char* p = first;
    while (p < end && is_space(*p)) ++p;
    // After trimming, the line is at most six bytes with "-1" last: "    -1" passes, "      -1"
    // and "   -10" do not.
    return end - p == 2 && p[0] == '-' && p[1] == '1' && end - first <= MARK_COLUMNS;
}

TextLayout find_text_layout(const unsigned char* first, const unsigned char* end, bool whole) {
    TextLayout layout;
    const unsigned char* p = first;
    if (end - p >= 3 && p[0] == BYTE_ORDER_MARK[0] && p[1] == BYTE_ORDER_MARK[1] && p[2] == BYTE_ORDER_MARK[2]) p += 3;
    std::int64_t line_number = 1;
    bool first_filled_line = true;
    // The line from p, when it lies whole in the bytes: its end and the next line's start.
    const auto whole_line = [&](const unsigned char* from, const unsigned char*& stop, const unsigned char*& next) {
        stop = find_line_end(from, end);
        // Unless whole, a line that runs to the last byte, or stops at a '\r' that is the last
        // byte, may go on past the bytes looked at. It is not judged, and the scan stops there.
        if (!whole && (stop == end || (*stop == '\r' && stop + 1 == end))) return false;
        next = stop == end ? end : stop + line_end_bytes(stop, end);
        return true;
    };
    const unsigned char* stop = nullptr;
    const unsigned char* next = nullptr;
    // Blank lines are skipped but counted, so data_line and each header line keep their numbers in
    // the file.
    while (p < end && whole_line(p, stop, next)) {
        if (!is_blank(p, stop)) {
            if (first_filled_line) {
                first_filled_line = false;
                const unsigned char* second_stop = nullptr;
                const unsigned char* after_second = nullptr;
                // Both the universal test and the bare-pair test look only at the first line that
                // is not blank. The dataset number must be on the very next line; a blank line
                // between them fails.
                if (is_dataset_mark(p, stop) && next < end && whole_line(next, second_stop, after_second) &&
                    is_dataset_number_line(next, second_stop)) {
                    layout.layout = MeasuredLayout::universal;
                    return layout;
                }
                if (is_bare_pair_line(p, stop)) {
                    layout.data_found = true;
                    layout.data_offset = p - first;
                    layout.data_line = line_number;
                    layout.column_count = 2;
                    return layout;
                }
            }
            if (starts_with_two_numbers(p, stop)) {
                layout.layout = MeasuredLayout::delimited;
                layout.data_found = true;
                layout.data_offset = p - first;
                layout.data_line = line_number;
                layout.delimiter = delimiter_of(p, stop);
                layout.column_count = column_count(p, stop, layout.delimiter);
                // "100,0,5" could be two columns with a decimal comma, so the line is kept as
                // written for whoever reads the layout.
                if (layout.delimiter == Delimiter::comma && layout.column_count >= 3 &&
                    has_whole_numbers_alone(p, stop))
                    layout.whole_number_line.assign(p, stop);
                return layout;
            }
            layout.header.push_back({line_number, std::string(p, stop), is_comment(p, stop)});
        }
        p = next;
        ++line_number;
    }
    // No data line was found in the bytes: the header lines are dropped, and the layout is bare
    // pairs with data_found false.
    layout.header.clear();
    return layout;
}

}  // namespace psdbands
