// What the first bytes of a measured file show: the opening lines of a universal
// file, or the first line that starts with two numbers, the delimiter between
// them and the header lines before it, or neither (bare pairs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/line_source.h"
#include "core/measured_spectrum.h"
#include "core/text_fields.h"

namespace psdbands {

// The bytes looked at: a header must end within them.
inline constexpr std::size_t LAYOUT_BYTES = 64 * 1024;

struct HeaderLine {
    std::int64_t line;  // 1-based
    std::string text;   // as written, without its line end
    bool comment;       // '#' or '%' first
};

struct TextLayout {
    MeasuredLayout layout = MeasuredLayout::bare_pairs;
    // The first line that starts with two numbers: where it starts, its line, its
    // delimiter and its fields. Set for delimited text, and for bare pairs whose
    // first line that is not blank holds two numbers and nothing else.
    bool data_found = false;
    std::int64_t data_offset = 0;
    std::int64_t data_line = 0;
    Delimiter delimiter = Delimiter::blanks;
    int column_count = 0;
    std::vector<HeaderLine> header;  // the lines before it that are not blank
    // ',' between three columns or more, each field of the first data line digits
    // alone ("100,0,5"): that line as written, for ',' may be a decimal comma there.
    // Empty otherwise.
    std::string whole_number_line;
};

// The layout of the input that first..end opens (at most LAYOUT_BYTES of it, from
// its first byte, a byte-order mark included); whole when it is the whole input.
// A line that starts with two numbers after lines that do not, or whose fields are
// other than two numbers between blanks, opens delimited text; the two lines
// "    -1" and a dataset number, each within six columns, open a universal file;
// anything else is bare pairs, read as psdbands reads them.
TextLayout find_text_layout(const unsigned char* first, const unsigned char* end, bool whole);

// True when the line's first two fields, at the delimiter its bytes show, hold
// numbers, thousands separators and all: a line of data.
bool starts_with_two_numbers(const unsigned char* first, const unsigned char* end);

// A line that gives a dataset's number within six columns, a 'b' after it for
// binary: "    58", "    58b     1 ...", "  2411".
bool is_dataset_number_line(const unsigned char* first, const unsigned char* end);

// A line "    -1", the mark that opens and closes each dataset of a universal file
// (blanks after it allowed).
bool is_dataset_mark(const unsigned char* first, const unsigned char* end);

}  // namespace psdbands
