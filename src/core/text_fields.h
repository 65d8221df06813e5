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

// The byte that splits fields at delimiter: ' ' for blanks.
char delimiter_char(Delimiter delimiter);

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
int split_fields(const unsigned char* first, const unsigned char* end, Delimiter delimiter, FieldSpan* fields,
                 int room);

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
    // grouped_field_number: the number is read without its thousands separators,
    // its shape that of the number so written (a decimal comma made a point).
    bool grouped = false;
    unsigned char separator = 0;  // grouped: the separator's first byte
};
FieldNumber field_number(const FieldSpan& field, bool decimal_comma);

// The number that fills field wholly once its thousands separators are left out,
// where they cannot be taken for anything else: a space (not between blanks), a
// no-break space (UTF-8 or Latin-1) or a narrow no-break space between groups of
// three digits; a '.' so in a number with a decimal comma (tab or ';' between
// columns); a ',' so inside quotes, in a number with a decimal point (',' between
// columns). Not found for any other field, nor for one field_number reads.
FieldNumber grouped_field_number(const FieldSpan& field, Delimiter delimiter, bool quoted);

// The value of a number field_number or grouped_field_number found in field.
// Reads up to NUMBER_OVERREAD bytes past the field, which must be there (the byte
// source's buffer has them).
double field_value(const FieldSpan& field, const FieldNumber& number);

// True when the first byte of first..end that is no blank (nor an opening double
// quote) may begin a number in any usual writing of one: a digit, or a sign or a
// point before a digit ("-5", ".5", "+.5"). A line that opens so is data, written
// well or not; one that does not may be a footer.
bool opens_like_number(const unsigned char* first, const unsigned char* end);

// True when the line holds two numbers with blanks around them and nothing else:
// a line of bare pairs.
bool is_bare_pair_line(const unsigned char* first, const unsigned char* end);

// The field's text with a doubled quote inside quotes made one ("" becomes ").
std::string field_text(const FieldSpan& field);

}  // namespace psdbands
