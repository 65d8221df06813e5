// The profile file's text, line by line, into breakpoints; the first fault found
// refuses the whole profile with its line and column.
#include "check/profile.h"
#include "cli/quoted_text.h"
#include "core/portable_math.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace psdbands {

namespace {

constexpr std::string_view SLOPE_UNIT = "db/oct";  // compared ignoring case
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr char COMMENT = '#';

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Where a field ends: at a blank, a comment or the end of the line.
bool ends_field(std::string_view line, std::size_t at) {
    return at >= line.size() || is_blank(line[at]) || line[at] == COMMENT;
}

std::size_t skip_blanks(std::string_view line, std::size_t at) {
    while (at < line.size() && is_blank(line[at])) ++at;
    return at;
}

std::size_t field_end(std::string_view line, std::size_t at) {
    while (!ends_field(line, at)) ++at;
    return at;
}

// The field starting at `at`, quoted (quoted_text).
std::string shown_field(std::string_view line, std::size_t at) {
    return quoted_text(line.substr(at, field_end(line, at) - at));
}

// The end of the number starting at `at`: an optional sign, digits with an
// optional '.' (one digit at least), then an exponent marker, an optional sign and
// digits when digits follow. `at` itself when no number starts there.
std::size_t number_end(std::string_view line, std::size_t at) {
    std::size_t p = at;
    if (p < line.size() && (line[p] == '+' || line[p] == '-')) ++p;
    std::size_t digits = 0;
    for (; p < line.size() && is_digit(line[p]); ++p) ++digits;
    if (p < line.size() && line[p] == '.') {
        for (++p; p < line.size() && is_digit(line[p]); ++p) ++digits;
    }
    if (digits == 0) return at;
    if (p < line.size() && (line[p] == 'e' || line[p] == 'E')) {
        std::size_t q = p + 1;
        if (q < line.size() && (line[q] == '+' || line[q] == '-')) ++q;
        const std::size_t exponent_start = q;
        while (q < line.size() && is_digit(line[q])) ++q;
        if (q > exponent_start) p = q;
    }
    return p;
}

// The nearest double to the number text, when it is finite and not flushed to zero
// from a non-zero text (from_chars reports both as out of range).
bool number_value(std::string_view text, double& value) {
    if (text.front() == '+') text.remove_prefix(1);
    const std::from_chars_result read =
        std::from_chars(text.data(), text.data() + text.size(), value);
    return read.ec == std::errc() && std::isfinite(value);
}

bool starts_with_ignoring_case(std::string_view text, std::string_view lower_prefix) {
    if (text.size() < lower_prefix.size()) return false;
    for (std::size_t k = 0; k < lower_prefix.size(); ++k) {
        char c = text[k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower_prefix[k]) return false;
    }
    return true;
}

// The breakpoint of the line before, as the next line needs it.
struct Earlier {
    std::string frequency_text;
    long line;
};

class ProfileReader {
  public:
    std::variant<Profile, ProfileFault> read(std::string_view text);

  private:
    // Reads one line; false with fault_ set when it is refused.
    bool read_line(std::string_view line);
    bool refuse(std::size_t at, std::string what) {
        fault_ = {line_number_, static_cast<long>(at) + 1, std::move(what)};
        return false;
    }

    Profile profile_;
    Earlier earlier_;
    long line_number_ = 0;
    ProfileFault fault_;
};

bool ProfileReader::read_line(std::string_view line) {
    const std::size_t frequency_at = skip_blanks(line, 0);
    if (ends_field(line, frequency_at)) return true;  // blank, or a comment alone

    const std::size_t frequency_end = number_end(line, frequency_at);
    double frequency = 0.0;
    if (frequency_end == frequency_at || !ends_field(line, frequency_end)) {
        return refuse(frequency_at, shown_field(line, frequency_at) +
                                        " is not a number; a frequency in Hz is due");
    }
    const std::string_view frequency_text =
        line.substr(frequency_at, frequency_end - frequency_at);
    if (!number_value(frequency_text, frequency)) {
        return refuse(frequency_at, shown_field(line, frequency_at) +
                                        " is beyond the range of a double");
    }
    if (!(frequency > 0.0)) {
        return refuse(frequency_at, "frequency " + std::string(frequency_text) +
                                        " Hz is not above 0 Hz");
    }
    if (!profile_.breakpoints.empty() && !(frequency > profile_.breakpoints.back().frequency)) {
        return refuse(frequency_at, "frequency " + std::string(frequency_text) +
                                        " Hz does not rise above " + earlier_.frequency_text +
                                        " Hz on line " + std::to_string(earlier_.line));
    }

    const std::size_t value_at = skip_blanks(line, frequency_end);
    if (ends_field(line, value_at)) {
        return refuse(value_at, "a level in EU^2/Hz or a slope in dB/oct is due after the "
                                "frequency");
    }
    const std::size_t number_stop = number_end(line, value_at);
    const std::size_t unit_at = skip_blanks(line, number_stop);
    const bool slope = number_stop > value_at &&
                       starts_with_ignoring_case(line.substr(unit_at), SLOPE_UNIT) &&
                       ends_field(line, unit_at + SLOPE_UNIT.size());
    if (number_stop == value_at || (!slope && !ends_field(line, number_stop))) {
        return refuse(value_at, shown_field(line, value_at) + " is neither a number nor a slope");
    }
    double value = 0.0;
    if (!number_value(line.substr(value_at, number_stop - value_at), value)) {
        return refuse(value_at, shown_field(line, value_at) + " is beyond the range of a double");
    }
    const std::size_t value_end = slope ? unit_at + SLOPE_UNIT.size() : number_stop;
    const std::size_t rest_at = skip_blanks(line, value_end);
    if (!ends_field(line, rest_at)) {
        return refuse(rest_at, shown_field(line, rest_at) + " follows the " +
                                   (slope ? "slope" : "level") + "; one breakpoint a line");
    }

    double level = value;
    if (slope) {
        if (profile_.breakpoints.empty()) {
            return refuse(value_at, "a slope on the first breakpoint; the first gives a level");
        }
        const Breakpoint& before = profile_.breakpoints.back();
        level = before.level * portable_pow10(value * portable_log2(frequency / before.frequency) / 10.0);
        if (!(level > 0.0) || !std::isfinite(level)) {
            return refuse(value_at, "the slope takes the level beyond the range of a double");
        }
    } else if (!(level > 0.0)) {
        return refuse(value_at, "level " + std::string(line.substr(value_at, number_stop - value_at)) +
                                    " is not above 0");
    }
    profile_.breakpoints.push_back({frequency, level});
    earlier_ = {std::string(frequency_text), line_number_};
    return true;
}

std::variant<Profile, ProfileFault> ProfileReader::read(std::string_view text) {
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    std::size_t start = 0;
    line_number_ = 1;
    for (;;) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        if (!read_line(text.substr(start, end - start))) return fault_;
        if (end == text.size()) {
            const long end_column = static_cast<long>(end - start) + 1;
            const std::size_t count = profile_.breakpoints.size();
            if (count == 0) {
                return ProfileFault{line_number_, end_column,
                                    "no breakpoints; a profile needs two or more"};
            }
            if (count == 1) {
                return ProfileFault{line_number_, end_column,
                                    "only one breakpoint (line " + std::to_string(earlier_.line) +
                                        "); a profile needs two or more"};
            }
            return std::move(profile_);
        }
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        ++line_number_;
    }
}

}  // namespace

std::string fault_text(const std::string& path, const ProfileFault& fault) {
    return path + ":" + std::to_string(fault.line) + ":" + std::to_string(fault.column) + ": " +
           fault.what;
}

std::variant<Profile, ProfileFault> parse_profile(std::string_view text) {
    return ProfileReader().read(text);
}

std::variant<Profile, ProfileFault> read_profile_file(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return ProfileFault{1, 1, std::string("cannot open the profile: ") + std::strerror(errno)};
    }
    std::string text;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    const int read_error = errno;
    std::fclose(file);
    if (failed) {
        return ProfileFault{1, 1, std::string("cannot read the profile: ") + std::strerror(read_error)};
    }
    return parse_profile(text);
}

}  // namespace psdbands
