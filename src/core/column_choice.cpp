// The column choice read from "A,B" and met against a text's first data line and
// header names.
#include "core/column_choice.h"

#include <algorithm>
#include <cctype>

#include "core/measured_messages.h"

namespace psdbands {

namespace {

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string lower_case(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// The name before a unit in brackets at its end, and the unit: "PSD (g^2/Hz)"
// gives "PSD" and "g^2/Hz"; a name without one gives itself and "".
std::pair<std::string, std::string> name_and_unit(const std::string& name) {
    const std::string text = trimmed(name);
    if (text.empty()) return {text, ""};
    const char close = text.back();
    const char open = close == ')' ? '(' : close == ']' ? '[' : '\0';
    const std::size_t at = open != '\0' ? text.rfind(open) : std::string::npos;
    if (at == std::string::npos || at == 0) return {text, ""};
    return {trimmed(text.substr(0, at)), trimmed(text.substr(at + 1, text.size() - at - 2))};
}

bool is_number_text(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Columns (1-based) of names that match name: whole first, else loosely.
std::vector<std::int32_t> matching_columns(const std::vector<std::string>& names, const std::string& name) {
    std::vector<std::int32_t> whole;
    std::vector<std::int32_t> loose;
    const std::string wanted = lower_case(trimmed(name));
    for (std::size_t k = 0; k < names.size(); ++k) {
        const auto column = static_cast<std::int32_t>(k + 1);
        if (names[k] == name)
            whole.push_back(column);
        else if (lower_case(names[k]) == wanted || lower_case(name_and_unit(names[k]).first) == wanted)
            loose.push_back(column);
    }
    return whole.empty() ? loose : whole;
}

}  // namespace

bool is_first_two(const ColumnChoice& choice) { return choice.frequency.number == 1 && choice.psd.number == 2; }

bool parse_column_choice(const std::string& text, ColumnChoice& choice, std::string& problem) {
    const std::size_t comma = text.find(',');
    const std::string parts[2] = {trimmed(text.substr(0, comma)),
                                  comma == std::string::npos ? "" : trimmed(text.substr(comma + 1))};
    ColumnRef* const refs[2] = {&choice.frequency, &choice.psd};
    const bool two = comma != std::string::npos && text.find(',', comma + 1) == std::string::npos;
    for (int k = 0; k < 2; ++k) {
        if (!two || parts[k].empty() || parts[k] == "0" || (is_number_text(parts[k]) && std::stol(parts[k]) == 0)) {
            problem = column_choice_problem_text(text);
            return false;
        }
        *refs[k] = is_number_text(parts[k]) ? ColumnRef{static_cast<std::int32_t>(std::stol(parts[k])), {}}
                                            : ColumnRef{0, parts[k]};
    }
    return true;
}

std::vector<std::string> header_names(const std::string& line, Delimiter delimiter, int column_count) {
    const auto* const first = reinterpret_cast<const unsigned char*>(line.data());
    const unsigned char* const end = first + line.size();
    std::vector<std::string> names;
    const int count = split_fields(first, end, delimiter, nullptr, 0);
    if (delimiter == Delimiter::blanks && count > column_count) {
        // Names with single blanks in them, between runs of two blanks or more.
        std::string name;
        for (std::size_t k = 0; k <= line.size(); ++k) {
            const bool gap =
                k == line.size() || line[k] == '\t' || (line[k] == ' ' && k + 1 < line.size() && line[k + 1] == ' ');
            if (!gap) {
                name += line[k];
                continue;
            }
            if (!trimmed(name).empty()) names.push_back(trimmed(name));
            name.clear();
        }
        return names;
    }
    std::vector<FieldSpan> fields(static_cast<std::size_t>(count));
    split_fields(first, end, delimiter, fields.data(), count);
    for (const FieldSpan& field : fields) names.push_back(field_text(field));
    return names;
}

ResolvedColumns resolve_columns(const ColumnChoice& choice, const TextLayout& layout, const std::string& path) {
    ResolvedColumns resolved;
    std::vector<const HeaderLine*> naming;  // lines that may name the columns, lowest first
    for (auto line = layout.header.rbegin(); line != layout.header.rend(); ++line)
        if (!line->comment) naming.push_back(&*line);
    const auto resolve = [&](const ColumnRef& ref, std::int32_t& column) {
        if (!resolved.refusal.empty()) return;
        if (ref.number > 0) {
            if (ref.number <= layout.column_count)
                column = ref.number;
            else
                resolved.refusal = column_beyond_text(path, ref.number, layout.data_line, layout.column_count);
            return;
        }
        if (naming.empty()) {
            resolved.refusal = no_column_names_text(path, ref.name, layout.data_line);
            return;
        }
        for (const HeaderLine* line : naming) {
            const std::vector<std::int32_t> matches =
                matching_columns(header_names(line->text, layout.delimiter, layout.column_count), ref.name);
            if (matches.size() > 1) {
                resolved.refusal = column_name_twice_text(path, ref.name, line->line, matches[0], matches[1]);
                return;
            }
            if (matches.size() == 1 && matches[0] <= layout.column_count) {
                column = matches[0];
                return;
            }
        }
        resolved.refusal =
            unknown_column_name_text(path, ref.name, naming.front()->line,
                                     header_names(naming.front()->text, layout.delimiter, layout.column_count));
    };
    resolve(choice.frequency, resolved.frequency);
    resolve(choice.psd, resolved.psd);
    if (!naming.empty()) {
        const std::vector<std::string> names =
            header_names(naming.front()->text, layout.delimiter, layout.column_count);
        const auto name_of = [&](std::int32_t column) {
            return column <= static_cast<std::int32_t>(names.size()) ? names[static_cast<std::size_t>(column - 1)] : "";
        };
        resolved.frequency_name = name_of(resolved.frequency);
        resolved.psd_name = name_of(resolved.psd);
        resolved.unit = name_and_unit(resolved.psd_name).second;
    }
    return resolved;
}

}  // namespace psdbands
