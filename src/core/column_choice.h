// Which columns of a delimited text hold the frequency and the PSD: chosen by
// number (from 1) or by a name in the header, the first two unless chosen; and the
// unit the PSD column's header name gives in brackets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/text_layout.h"

namespace psdbands {

struct ColumnRef {
    std::int32_t number = 0;  // 1-based; 0 when chosen by name
    std::string name;
};

struct ColumnChoice {
    ColumnRef frequency{1, {}};
    ColumnRef psd{2, {}};
};

// True for the first two columns by number, the choice when none is made.
bool is_first_two(const ColumnChoice& choice);

// The choice that "A,B" writes: two columns, each a number from 1 or a name
// ("2,4", "Frequency,Ch3", "1,PSD"). False, with problem set to the words of a
// message, when text is not two such columns.
bool parse_column_choice(const std::string& text, ColumnChoice& choice, std::string& problem);

struct ResolvedColumns {
    std::int32_t frequency = 1;  // 1-based
    std::int32_t psd = 2;
    std::string frequency_name;  // from the header, or empty
    std::string psd_name;
    std::string unit;     // bracketed after the PSD column's name: "PSD (g^2/Hz)" gives "g^2/Hz"
    std::string refusal;  // why the choice cannot be met: the words of a message, naming path
};

// The columns choice names in a text of layout, whose header names them on its
// last lines that are not comments (the lowest line naming a column decides).
// A name matches a header name whole, or without case and without a unit in
// brackets after it ("psd" matches "PSD (g^2/Hz)").
ResolvedColumns resolve_columns(const ColumnChoice& choice, const TextLayout& layout, const std::string& path);

// The names a header line gives its columns; a line of names between blanks is
// taken apart at runs of two blanks or more when single blanks give more names
// than the data have columns ("Frequency (Hz)   PSD (g^2/Hz)").
std::vector<std::string> header_names(const std::string& line, Delimiter delimiter, int column_count);

}  // namespace psdbands
