// Reading a unit back to its amplitude, and writing the amplitude squared.
#include "core/psd_units.h"

namespace psdbands {

namespace {

constexpr char SQUARED[] = "\u00b2";
constexpr std::string_view PER_HERTZ = "hz";  // after the slash, compared ignoring case
constexpr std::string_view RMS_WORD = " rms";
// A square written after a unit; the bare "2" only on a PSD's own unit ("EU2/Hz").
constexpr std::string_view SQUARE_MARKS[] = {"^2", "**2", SQUARED};
constexpr std::string_view BARE_TWO = "2";

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ends_ignoring_case(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) return false;
    const std::string_view tail = text.substr(text.size() - end.size());
    for (std::size_t k = 0; k < end.size(); ++k) {
        if (lower(tail[k]) != lower(end[k])) return false;
    }
    return true;
}

// The UTF-8 characters that make a unit compound: powers, products and minus signs
// ("²", "³", "¹", "·", "⋅", "×", "−", and the superscripts and subscripts block).
bool compound_character(std::string_view character) {
    static constexpr std::string_view COMPOUND[] = {"\u00b2", "\u00b3", "\u00b9", "\u00b7",
                                                    "\u22c5", "\u00d7", "\u2212"};
    for (std::string_view c : COMPOUND) {
        if (character == c) return true;
    }
    // U+2070 to U+209F: E2 81 B0 to E2 82 9F.
    return character.size() == 3 && static_cast<unsigned char>(character[0]) == 0xE2 &&
           ((static_cast<unsigned char>(character[1]) == 0x81 && static_cast<unsigned char>(character[2]) >= 0xB0) ||
            static_cast<unsigned char>(character[1]) == 0x82);
}

// A unit of letters alone ("g", "EU", "Pa", "µm"), whose square needs no brackets.
bool simple_unit(std::string_view unit) {
    if (unit.empty()) return false;
    for (std::size_t k = 0; k < unit.size();) {
        const auto lead = static_cast<unsigned char>(unit[k]);
        if (lead < 0x80) {
            if (!ascii_letter(unit[k])) return false;
            ++k;
            continue;
        }
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (k + length > unit.size()) length = unit.size() - k;
        if (compound_character(unit.substr(k, length))) return false;
        k += length;
    }
    return true;
}

// "(m/s²)": one pair of brackets around the whole unit.
bool bracketed_whole(std::string_view unit) {
    if (unit.size() < 2 || unit.front() != '(' || unit.back() != ')') return false;
    int depth = 0;
    for (std::size_t k = 0; k < unit.size(); ++k) {
        depth += unit[k] == '(' ? 1 : unit[k] == ')' ? -1 : 0;
        if (depth == 0 && k + 1 < unit.size()) return false;  // "(a)/(b)"
    }
    return depth == 0;
}

// The unit inside a square of a whole unit ("g" in "g^2", "m/s²" in "(m/s²)²"), or
// empty when text is no such square. bare_two allows "EU2".
std::string_view squared_whole(std::string_view text, bool bare_two) {
    for (std::string_view mark : SQUARE_MARKS) {
        if (text.size() <= mark.size() || text.substr(text.size() - mark.size()) != mark) continue;
        const std::string_view base = trimmed(text.substr(0, text.size() - mark.size()));
        if (bracketed_whole(base)) return trimmed(base.substr(1, base.size() - 2));
        if (simple_unit(base)) return base;
    }
    if (bare_two && text.size() > 1 && text.back() == BARE_TWO.front()) {
        const std::string_view base = text.substr(0, text.size() - 1);
        if (simple_unit(base)) return base;
    }
    return {};
}

}  // namespace

PsdUnits understood_units(std::string_view given) {
    const std::string_view text = trimmed(given);
    std::string_view amplitude;
    if (ends_ignoring_case(text, PER_HERTZ)) {
        const std::string_view before = trimmed(text.substr(0, text.size() - PER_HERTZ.size()));
        if (!before.empty() && before.back() == '/') {
            const std::string_view psd = trimmed(before.substr(0, before.size() - 1));
            const std::string_view inside = squared_whole(psd, true);
            amplitude = inside.empty() ? psd : inside;
        }
    } else if (ends_ignoring_case(text, RMS_WORD)) {
        amplitude = trimmed(text.substr(0, text.size() - RMS_WORD.size()));
    } else {
        amplitude = squared_whole(text, false);
    }
    if (amplitude.empty()) return {std::string(given), false};
    return {std::string(amplitude), true};
}

std::string squared_unit(std::string_view amplitude) {
    const std::string unit(amplitude);
    if (simple_unit(amplitude) || bracketed_whole(amplitude)) return unit + SQUARED;
    return "(" + unit + ")" + SQUARED;
}

std::string psd_unit(std::string_view amplitude) { return squared_unit(amplitude) + "/Hz"; }

std::string psd_unit_ascii(std::string_view amplitude) {
    const std::string unit(amplitude);
    if (simple_unit(amplitude) || bracketed_whole(amplitude)) return unit + "^2/Hz";
    return "(" + unit + ")^2/Hz";
}

std::string rms_unit(std::string_view amplitude) { return std::string(amplitude) + " rms"; }

}  // namespace psdbands
