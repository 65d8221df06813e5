// The fields of a profile file's line, and numbers taken from them.
#include "profile/profile_fields.h"

#include "text/quoted_text.h"
#include "core/number_scan.h"

namespace psdbands {

namespace {

// CR and LF are not blanks here: lines reach these helpers already split at them.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

}  // namespace

bool ends_field(std::string_view line, std::size_t at) {
    // An offset at or past the end counts as an end, so callers may pass line.size(). '#' ends a
    // field without a blank before it: in "10#c", the field is "10".
    return at >= line.size() || is_blank(line[at]) || line[at] == PROFILE_COMMENT;
}

std::size_t skip_blanks(std::string_view line, std::size_t at) {
    while (at < line.size() && is_blank(line[at])) ++at;
    return at;
}

std::size_t field_end(std::string_view line, std::size_t at) {
    while (!ends_field(line, at)) ++at;
    return at;
}

std::string shown_field(std::string_view line, std::size_t at) {
    return quoted_text(line.substr(at, field_end(line, at) - at));
}

std::string too_long_text() {
    return " is a number longer than the " + std::to_string(MAX_NUMBER_CHARS) + " characters a number may take";
}

// The scanner sees the rest of the line from at, not just the field; callers check with ends_field
// that the number fills the field.
NumberField number_at(std::string_view line, std::size_t at) { return scan_number_field(line.substr(at)); }

std::string number_fault(const NumberField& number, const std::string& shown) {
    if (number.exponent_without_digits) return shown + " is not a number: its exponent marker has no digits";
    if (number.out_of_range) return shown + " is beyond the range of a double";
    return "";
}

bool starts_with_ignoring_case(std::string_view text, std::string_view lower_prefix) {
    if (text.size() < lower_prefix.size()) return false;
    for (std::size_t k = 0; k < lower_prefix.size(); ++k) {
        char c = text[k];
        // Only ASCII capitals are folded; any other byte must match exactly.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower_prefix[k]) return false;
    }
    return true;
}

bool field_is(std::string_view line, std::size_t at, std::string_view lower_word) {
    // The length test makes "rmsx" fail where the prefix test alone would pass it for "rms".
    return field_end(line, at) - at == lower_word.size() && starts_with_ignoring_case(line.substr(at), lower_word);
}

}  // namespace psdbands
