// The profile file's text, line by line, into breakpoints; the first fault found
// refuses the whole profile with its line and column.
#include "check/profile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cli/quoted_text.h"
#include "core/byte_order_mark.h"
#include "core/messages.h"
#include "core/number_field.h"
#include "core/number_scan.h"
#include "core/portable_math.h"
#include "core/spectrum_reader.h"

namespace psdbands {

namespace {

constexpr std::string_view SLOPE_UNIT = "db/oct";  // compared ignoring case
constexpr char COMMENT = '#';

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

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

// Said of a field whose number the scanner's cap cut short where the field goes on.
std::string too_long_text() {
    return " is a number longer than the " + std::to_string(MAX_NUMBER_CHARS) +
           " characters a number may take";
}

// The number that opens the field at `at`, by the spectrum's scanner.
NumberField number_at(std::string_view line, std::size_t at) { return scan_number_field(line.substr(at)); }

// Why a number taken whole from a field cannot be used, or "" when it can: its
// exponent marker has no digits ("2.6e", "1E-": a hand-written exponent lost, which
// a spectrum's reader would take as no exponent), or it lies beyond a double.
std::string number_fault(const NumberField& number, const std::string& shown) {
    if (number.exponent_without_digits) return shown + " is not a number: its exponent marker has no digits";
    if (number.out_of_range) return shown + " is beyond the range of a double";
    return "";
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

// Why a breakpoint at the frequency of the last one read cannot make a step there,
// or "" when it can: a step needs a breakpoint below it, and is two breakpoints.
std::string step_fault(const std::vector<Breakpoint>& read, std::string_view frequency_text) {
    const std::string at = std::string(frequency_text) + " Hz";
    if (read.size() == 1) return "a step at the first frequency, " + at + "; a step needs a breakpoint below it";
    if (read[read.size() - 2].frequency == read.back().frequency) {
        return "a third breakpoint at " + at + "; a step is two";
    }
    return "";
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

    const NumberField frequency_number = number_at(line, frequency_at);
    const std::size_t frequency_end = frequency_at + frequency_number.length;
    if (frequency_number.length == 0 || !ends_field(line, frequency_end)) {
        return refuse(frequency_at, shown_field(line, frequency_at) +
                                        (frequency_number.at_length_cap ? too_long_text()
                                                                        : std::string(" is not a number; a frequency in Hz is due")));
    }
    const std::string frequency_fault = number_fault(frequency_number, shown_field(line, frequency_at));
    if (!frequency_fault.empty()) return refuse(frequency_at, frequency_fault);
    const double frequency = frequency_number.value;
    const std::string_view frequency_text =
        line.substr(frequency_at, frequency_end - frequency_at);
    if (!(frequency > 0.0)) {
        return refuse(frequency_at, "frequency " + std::string(frequency_text) +
                                        " Hz is not above 0 Hz");
    }
    const bool step = !profile_.breakpoints.empty() && frequency == profile_.breakpoints.back().frequency;
    if (!profile_.breakpoints.empty() && !(frequency > profile_.breakpoints.back().frequency) && !step) {
        return refuse(frequency_at, "frequency " + std::string(frequency_text) +
                                        " Hz does not rise above " + earlier_.frequency_text +
                                        " Hz on line " + std::to_string(earlier_.line));
    }
    if (step) {
        std::string fault = step_fault(profile_.breakpoints, frequency_text);
        if (!fault.empty()) return refuse(frequency_at, std::move(fault));
    }

    const std::size_t value_at = skip_blanks(line, frequency_end);
    if (ends_field(line, value_at)) {
        return refuse(value_at, "a level in EU^2/Hz or a slope in dB/oct is due after the "
                                "frequency");
    }
    const NumberField value_number = number_at(line, value_at);
    const std::size_t number_stop = value_at + value_number.length;
    const std::size_t unit_at = skip_blanks(line, number_stop);
    const bool slope = value_number.length > 0 &&
                       starts_with_ignoring_case(line.substr(unit_at), SLOPE_UNIT) &&
                       ends_field(line, unit_at + SLOPE_UNIT.size());
    if (value_number.length == 0 || (!slope && !ends_field(line, number_stop))) {
        return refuse(value_at, shown_field(line, value_at) +
                                    (value_number.at_length_cap ? too_long_text()
                                                                : std::string(" is neither a number nor a slope")));
    }
    const std::string value_fault = number_fault(value_number, shown_field(line, value_at));
    if (!value_fault.empty()) return refuse(value_at, value_fault);
    const double value = value_number.value;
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
        if (step) return refuse(value_at, "a slope at a step; the step's second breakpoint gives a level");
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
    if (starts_with_byte_order_mark(reinterpret_cast<const unsigned char*>(text.data()), text.size()))
        text.remove_prefix(BYTE_ORDER_MARK_BYTES);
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
            if (profile_.breakpoints[count - 2].frequency == profile_.breakpoints[count - 1].frequency) {
                return ProfileFault{line_number_, end_column,
                                    "the profile ends on a step at " + earlier_.frequency_text +
                                        " Hz (line " + std::to_string(earlier_.line) +
                                        "); a step needs a breakpoint above it"};
            }
            return std::move(profile_);
        }
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        ++line_number_;
    }
}

}  // namespace

std::string fault_text(const std::string& path, const ProfileFault& fault) {
    return at_place_text(path, fault.line, fault.column, fault.what);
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
