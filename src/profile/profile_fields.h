// The fields of a profile file's line: where they start and end, how one is
// quoted in a message, and what may be wrong with a number taken from one. The
// breakpoint lines and the tolerance lines read their fields with these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/number_field.h"

namespace psdbands {

inline constexpr char PROFILE_COMMENT = '#';

// Where a field ends: at a blank (space, tab, vertical tab, form feed), a comment
// or the end of the line.
bool ends_field(std::string_view line, std::size_t at);
std::size_t skip_blanks(std::string_view line, std::size_t at);
std::size_t field_end(std::string_view line, std::size_t at);

// The field starting at `at`, quoted (quoted_text: bytes outside printable ASCII
// as \xNN, cut to 24 characters with "..." after).
std::string shown_field(std::string_view line, std::size_t at);

// The number that opens the field at `at`, by the spectrum's scanner.
NumberField number_at(std::string_view line, std::size_t at);

// Said of a field whose number the scanner's cap cut short where the field goes on:
// " is a number longer than the 349 characters a number may take".
std::string too_long_text();

// Why a number taken whole from a field cannot be used, or "" when it can: its
// exponent marker has no digits ("2.6e", "1E-": a hand-written exponent lost, which
// a spectrum's reader would take as no exponent), or it lies beyond a double.
// shown is the field as shown_field quotes it.
std::string number_fault(const NumberField& number, const std::string& shown);

// True when text starts with lower_prefix, ASCII letters compared in any case.
bool starts_with_ignoring_case(std::string_view text, std::string_view lower_prefix);

// True when the field at `at` is word and nothing more, in any case.
bool field_is(std::string_view line, std::size_t at, std::string_view lower_word);

}  // namespace psdbands
