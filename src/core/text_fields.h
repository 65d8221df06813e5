// One line of a delimited text taken apart: its fields between delimiters, with
// surrounding blanks and double quotes removed, and whether a field holds a
// number wholly, in the number syntax of bare pairs (a decimal comma where the
// delimiter leaves no doubt).
#pragma once

#include <cstdint>
#include <string>

#include "core/number_scan.h"

namespace psdbands {

enum class Delimiter : unsigned char { blanks, tab, semicolon, comma };

// Tab- and semicolon-delimited files may write a decimal comma: a ',' can be
// nothing else there.
inline bool takes_decimal_comma(Delimiter delimiter) {
    return delimiter == Delimiter::tab || delimiter == Delimiter::semicolon;
}

// The delimiter a line's bytes show: a tab, else a ';', else a ',', else blanks.
Delimiter delimiter_of(const unsigned char* first, const unsigned char* end);

struct FieldSpan {
    const unsigned char* first;  // inside the quotes, blanks around it left out
    const unsigned char* end;
};

// Splits first..end at delimiter into fields, storing the first room of them;
// returns how many the line holds. Blanks (spaces, tabs other than a tab
// delimiter, VT, FF) around a field and a pair of double quotes around it are not
// part of it; inside quotes a delimiter is text. Between blanks no field is empty.
int split_fields(const unsigned char* first, const unsigned char* end, Delimiter delimiter,
                 FieldSpan* fields, int room);

// The columns a line of data holds: its fields, but for an empty one after a last
// delimiter ("100,0.5," has two).
int column_count(const unsigned char* first, const unsigned char* end, Delimiter delimiter);

// True when only blanks lie in first..end.
bool is_blank(const unsigned char* first, const unsigned char* end);

// True when the first byte that is no blank is '#' or '%': a comment line.
bool is_comment(const unsigned char* first, const unsigned char* end);

// The number that fills field wholly, its shape found on its own bytes, or on a
// copy with the decimal comma made a point.
struct FieldNumber {
    bool found;
    NumberShape shape;
    int comma_at;  // from the field's first byte: the decimal comma read as a point; -1 for none
};
FieldNumber field_number(const FieldSpan& field, bool decimal_comma);

// The value of a number field_number found in field. Reads up to NUMBER_OVERREAD
// bytes past the field, which must be there (the byte source's buffer has them).
double field_value(const FieldSpan& field, const FieldNumber& number);

// True when the line holds two numbers with blanks around them and nothing else:
// a line of bare pairs.
bool is_bare_pair_line(const unsigned char* first, const unsigned char* end);

// The field's text with a doubled quote inside quotes made one ("" becomes ").
std::string field_text(const FieldSpan& field);

}  // namespace psdbands
