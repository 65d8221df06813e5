// The profile file's text, line by line, into breakpoints; the first fault found
// refuses the whole profile with its line and column.
#include "profile/profile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "profile/profile_fields.h"
#include "profile/reference.h"
#include "core/byte_order_mark.h"
#include "core/messages.h"
#include "core/number_field.h"
#include "core/portable_math.h"
#include "core/shown_number.h"
#include "core/spectrum_reader.h"

namespace psdbands {

namespace {

// Lower case is required, because starts_with_ignoring_case folds only the text's letters before
// comparing; "dB/oct", "DB/OCT" and "db/Oct" all match it.
constexpr std::string_view SLOPE_UNIT = "db/oct";  // compared ignoring case
// Significant digits used when a level, or in breakpoints_fault a frequency, is not quoted from
// the text but shown from its double value.
constexpr int LEVEL_DIGITS = 6;                    // of a level worked out, in a message

// Why a breakpoint at the frequency of the last one read cannot make a step there,
// or "" when it can: a step needs a breakpoint below it, and is two breakpoints.
std::string step_fault(const std::vector<Breakpoint>& read, std::string_view frequency_text) {
    // Called only when the new frequency equals the last breakpoint's, before the new one is
    // pushed, so read.back() is the breakpoint before it. With read [10, 20, 20] and 20 again,
    // read[1] and read[2] already share 20 Hz, so this would be a third.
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

// Used for one read: the breakpoints, earlier_, the running integral and the line number carry
// over from each line to the next.
class ProfileReader {
  public:
    std::variant<ProfileFile, ProfileFault> read(std::string_view text);

  private:
    // A breakpoint's frequency as read, its text, and whether it makes a step.
    struct FrequencyRead {
        double frequency;
        std::string_view text;
        bool step;
    };

    // Reads one line; false with fault_ set when it is refused.
    bool read_line(std::string_view line);
    // The frequency at frequency_at: none, with fault_ set, when it is refused.
    std::optional<FrequencyRead> read_frequency(std::string_view line, std::size_t frequency_at);
    // The level at value_at (given, or by a slope from the breakpoint before),
    // after frequency, ending the line: none, with fault_ set, when it is refused.
    std::optional<double> read_level(std::string_view line, std::size_t value_at, const FrequencyRead& frequency);
    // at is a 0-based byte offset in the line; the fault's column is 1-based, hence the +1. Always
    // returns false, so a caller can write return refuse(...).
    bool refuse(std::size_t at, std::string what) {
        fault_ = {line_number_, static_cast<long>(at) + 1, std::move(what)};
        return false;
    }

    // The segment that ends at the breakpoint just read must be computable, and so
    // must the integral up to it.
    bool refuse_segment(std::size_t frequency_at, std::size_t value_at, std::string_view frequency_text);

    ProfileFile file_;
    // Declared after file_ because members are initialised in declaration order and this binds to
    // file_.profile.
    Profile& profile_ = file_.profile;
    Earlier earlier_;
    std::string first_frequency_text_;
    // Summed segment by segment in refuse_segment, and checked for a finite value after each
    // addition, since finite segments can still sum to infinity.
    double integral_ = 0.0;  // of the reference up to the last breakpoint read
    long line_number_ = 0;
    ProfileFault fault_;
};

// The order matters: the breakpoint is pushed before refuse_segment, which reads the last two
// breakpoints; earlier_ is moved on only afterwards, so refuse_segment's messages still name the
// line before.
bool ProfileReader::read_line(std::string_view line) {
    const std::size_t frequency_at = skip_blanks(line, 0);
    // Blank and comment lines leave earlier_ untouched, so "on line N" in later messages points at
    // the last breakpoint line, not at the blank one.
    if (ends_field(line, frequency_at)) return true;  // blank, or a comment alone
    if (starts_keyword_line(line, frequency_at)) {
        // The keyword reader reports a 1-based column; it is turned back into an offset because
        // refuse adds 1 again.
        if (std::optional<KeywordFault> fault = read_keyword_line(line, frequency_at, line_number_, file_.tolerance))
            return refuse(static_cast<std::size_t>(fault->column - 1), std::move(fault->what));
        return true;
    }

    const std::optional<FrequencyRead> frequency = read_frequency(line, frequency_at);
    if (!frequency) return false;
    // frequency_at plus the text's length is where the frequency's field ended; the value may
    // follow after any blanks.
    const std::size_t value_at = skip_blanks(line, frequency_at + frequency->text.size());
    const std::optional<double> level = read_level(line, value_at, *frequency);
    if (!level) return false;
    profile_.breakpoints.push_back({frequency->frequency, *level});
    // Kept for the end-of-file messages about the integral and the span, which quote the first
    // frequency as written.
    if (profile_.breakpoints.size() == 1) first_frequency_text_ = std::string(frequency->text);
    if (refuse_segment(frequency_at, value_at, frequency->text)) return false;
    earlier_ = {std::string(frequency->text), line_number_};
    return true;
}

std::optional<ProfileReader::FrequencyRead> ProfileReader::read_frequency(std::string_view line,
                                                                          std::size_t frequency_at) {
    const NumberField frequency_number = number_at(line, frequency_at);
    const std::size_t frequency_end = frequency_at + frequency_number.length;
    // The number must fill the whole field: for "12abc" the scanner takes "12", but 'a' does not
    // end the field, so the line is refused.
    if (frequency_number.length == 0 || !ends_field(line, frequency_end)) {
        refuse(frequency_at,
               shown_field(line, frequency_at) +
                   (frequency_number.at_length_cap
                        ? too_long_text()
                        : std::string(" is not a number; a frequency in Hz, or 'tolerance' or 'rms', is due")));
        return std::nullopt;
    }
    const std::string frequency_fault = number_fault(frequency_number, shown_field(line, frequency_at));
    if (!frequency_fault.empty()) {
        refuse(frequency_at, frequency_fault);
        return std::nullopt;
    }
    const double frequency = frequency_number.value;
    const std::string_view frequency_text = line.substr(frequency_at, frequency_end - frequency_at);
    // Written as !(f > 0) so that 0 and negative frequencies such as "-5" are both refused.
    if (!(frequency > 0.0)) {
        refuse(frequency_at, "frequency " + std::string(frequency_text) + " Hz is not above 0 Hz");
        return std::nullopt;
    }
    const bool step = !profile_.breakpoints.empty() && frequency == profile_.breakpoints.back().frequency;
    // A frequency below the last one, or equal to it when step_fault refuses the step, is refused
    // with the earlier breakpoint's text and line.
    if (!profile_.breakpoints.empty() && !(frequency > profile_.breakpoints.back().frequency) && !step) {
        refuse(frequency_at, "frequency " + std::string(frequency_text) + " Hz does not rise above " +
                                 earlier_.frequency_text + " Hz on line " + std::to_string(earlier_.line));
        return std::nullopt;
    }
    if (step) {
        std::string fault = step_fault(profile_.breakpoints, frequency_text);
        if (!fault.empty()) {
            refuse(frequency_at, std::move(fault));
            return std::nullopt;
        }
    }
    return FrequencyRead{frequency, frequency_text, step};
}

std::optional<double> ProfileReader::read_level(std::string_view line, std::size_t value_at,
                                                const FrequencyRead& read) {
    // Sets fault_ and yields an empty optional in one expression, so each refusal below is a
    // single return.
    const auto refused = [this](std::size_t at, std::string what) -> std::optional<double> {
        refuse(at, std::move(what));
        return std::nullopt;
    };
    // Only the frequency is on the line, perhaps followed by a comment.
    if (ends_field(line, value_at)) {
        return refused(value_at, "a level in EU^2/Hz or a slope in dB/oct is due after the "
                                 "frequency");
    }
    const NumberField value_number = number_at(line, value_at);
    const std::size_t number_stop = value_at + value_number.length;
    const std::size_t unit_at = skip_blanks(line, number_stop);
    // A slope is the number, optional blanks, then "dB/oct" ending the field: "-6 dB/oct" and
    // "+6dB/oct" qualify. "6 dB/octave" does not: 6 ends its field, so it is read as level 6, and
    // "dB/octave" is then refused as following the level.
    const bool slope = value_number.length > 0 && starts_with_ignoring_case(line.substr(unit_at), SLOPE_UNIT) &&
                       ends_field(line, unit_at + SLOPE_UNIT.size());
    if (value_number.length == 0 || (!slope && !ends_field(line, number_stop))) {
        return refused(value_at, shown_field(line, value_at) + (value_number.at_length_cap
                                                                    ? too_long_text()
                                                                    : std::string(" is neither a number nor a slope")));
    }
    const std::string value_fault = number_fault(value_number, shown_field(line, value_at));
    if (!value_fault.empty()) return refused(value_at, value_fault);
    const double value = value_number.value;
    // For a slope, the unit is part of the value, so the search for anything further starts after
    // it.
    const std::size_t value_end = slope ? unit_at + SLOPE_UNIT.size() : number_stop;
    const std::size_t rest_at = skip_blanks(line, value_end);
    // Anything but blanks or a comment after the value refuses the line.
    if (!ends_field(line, rest_at)) {
        return refused(rest_at, shown_field(line, rest_at) + " follows the " + (slope ? "slope" : "level") +
                                    "; one breakpoint a line");
    }

    double level = value;
    if (slope) {
        if (profile_.breakpoints.empty()) {
            return refused(value_at, "a slope on the first breakpoint; the first gives a level");
        }
        // The step's second breakpoint shares the earlier frequency, so log2 of the ratio is 0 and
        // a slope could only repeat the level before.
        if (read.step) return refused(value_at, "a slope at a step; the step's second breakpoint gives a level");
        const Breakpoint& before = profile_.breakpoints.back();
        // Example: 0.01 at 100 Hz, then -6 dB/oct at 400 Hz: log2(4) = 2, -6 * 2 / 10 = -1.2,
        // 10^-1.2 ≈ 0.0631, so the level is ≈ 0.000631.
        level = before.level * portable_pow10(value * portable_log2(read.frequency / before.frequency) / 10.0);
        // This catches a level that underflows to 0 or overflows to infinity.
        if (!(level > 0.0) || !std::isfinite(level)) {
            return refused(value_at, "the slope takes the level beyond the range of a double");
        }
    } else if (!(level > 0.0)) {
        return refused(value_at,
                       "level " + std::string(line.substr(value_at, number_stop - value_at)) + " is not above 0");
    }
    return level;
}

// Returns true when it refuses, the opposite of read_line and refuse, which return false on a
// fault.
bool ProfileReader::refuse_segment(std::size_t frequency_at, std::size_t value_at, std::string_view frequency_text) {
    const std::size_t count = profile_.breakpoints.size();
    // The first breakpoint has no segment below it, and so nothing to check or add to the
    // integral.
    if (count < 2) return false;
    const Breakpoint& a = profile_.breakpoints[count - 2];
    const Breakpoint& b = profile_.breakpoints[count - 1];
    const std::string before = " on line " + std::to_string(earlier_.line);
    // A frequency-ratio fault points at the frequency's column; the level and integral faults
    // point at the value's column.
    switch (segment_fault(a, b)) {
    case SegmentFault::none: break;
    case SegmentFault::frequency_ratio:
        refuse(frequency_at, "frequency " + std::string(frequency_text) + " Hz is beyond a double's range times " +
                                 earlier_.frequency_text + " Hz" + before +
                                 "; the slope between them cannot be worked out");
        return true;
    case SegmentFault::level_ratio:
        refuse(value_at, "level " + shown_general(b.level, LEVEL_DIGITS) + " and level " +
                             shown_general(a.level, LEVEL_DIGITS) + before +
                             " differ by more than a double's range; the slope between them cannot be worked out");
        return true;
    case SegmentFault::integral:
        refuse(value_at, "the reference's integral from " + earlier_.frequency_text + " to " +
                             std::string(frequency_text) + " Hz lies beyond the range of a double");
        return true;
    }
    // Added only after segment_fault passes, so each segment's integral is known to be finite.
    integral_ += whole_segment_integral(a, b);
    if (!std::isfinite(integral_)) {
        refuse(value_at, "the reference's integral up to " + std::string(frequency_text) +
                             " Hz lies beyond the range of a double");
        return true;
    }
    return false;
}

std::variant<ProfileFile, ProfileFault> ProfileReader::read(std::string_view text) {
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
                return ProfileFault{line_number_, end_column, "no breakpoints; a profile needs two or more"};
            }
            if (count == 1) {
                return ProfileFault{line_number_, end_column,
                                    "only one breakpoint (line " + std::to_string(earlier_.line) +
                                        "); a profile needs two or more"};
            }
            // The last two breakpoints share a frequency, so the profile ends on a step with
            // nothing above it.
            if (profile_.breakpoints[count - 2].frequency == profile_.breakpoints[count - 1].frequency) {
                return ProfileFault{line_number_, end_column,
                                    "the profile ends on a step at " + earlier_.frequency_text + " Hz (line " +
                                        std::to_string(earlier_.line) + "); a step needs a breakpoint above it"};
            }
            // Every level above 0, yet the integral below the smallest double: the rms
            // the check compares with would be 0.
            if (!(integral_ > 0.0)) {
                return ProfileFault{line_number_, end_column,
                                    "the reference's integral from " + first_frequency_text_ + " to " +
                                        earlier_.frequency_text +
                                        " Hz lies below the smallest double; its rms cannot be worked out"};
            }
            // The tolerance ranges are checked against the span's first and last frequencies as
            // written; span_fault's own line and column are passed on unchanged.
            const std::optional<LineFault> span =
                span_fault(file_.tolerance, first_frequency_text_, profile_.breakpoints.front().frequency,
                           earlier_.frequency_text, profile_.breakpoints.back().frequency);
            if (span) return ProfileFault{span->line, span->column, span->what};
            return std::move(file_);
        }
        // CR followed by LF advances by 2, any other line ending by 1: "a\r\nb" is two lines,
        // "a\r\rb" is three.
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
        ++line_number_;
    }
}

}  // namespace

std::string profile_size_text() {
    return "the profile holds more than " + std::to_string(PROFILE_BYTE_LIMIT) +
           " bytes, the most a profile may hold: is it the profile?";
}

std::string fault_text(const std::string& path, const ProfileFault& fault) {
    return at_place_text(path, fault.line, fault.column, fault.what);
}

std::variant<ProfileFile, ProfileFault> parse_profile_file(std::string_view text) { return ProfileReader().read(text); }

// The tolerance lines are read and checked, then left out.
std::variant<Profile, ProfileFault> parse_profile(std::string_view text) {
    std::variant<ProfileFile, ProfileFault> read = parse_profile_file(text);
    if (ProfileFault* fault = std::get_if<ProfileFault>(&read)) return std::move(*fault);
    return std::move(std::get<ProfileFile>(read).profile);
}

// Applies the reader's rules to breakpoints given directly, accumulating the integral the same
// way.
std::string breakpoints_fault(const std::vector<Breakpoint>& breakpoints) {
    if (breakpoints.size() < 2) return "a profile needs two breakpoints or more";
    double integral = 0.0;
    for (std::size_t k = 0; k < breakpoints.size(); ++k) {
        const Breakpoint& b = breakpoints[k];
        const std::string place = "breakpoint " + std::to_string(k + 1) + ": ";
        if (!std::isfinite(b.frequency) || !(b.frequency > 0.0))
            return place + "frequency " + shown_general(b.frequency, LEVEL_DIGITS) + " Hz is not finite and above 0 Hz";
        if (!std::isfinite(b.level) || !(b.level > 0.0))
            return place + "level " + shown_general(b.level, LEVEL_DIGITS) + " is not finite and above 0";
        if (k == 0) continue;
        const Breakpoint& a = breakpoints[k - 1];
        // A step: two breakpoints at one frequency, inside the span.
        const bool step = b.frequency == a.frequency && k > 1 && k + 1 < breakpoints.size() &&
                          breakpoints[k - 2].frequency < a.frequency;
        if (!(b.frequency > a.frequency) && !step) {
            return place + "frequency " + shown_general(b.frequency, LEVEL_DIGITS) + " Hz does not rise above " +
                   shown_general(a.frequency, LEVEL_DIGITS) + " Hz";
        }
        const SegmentFault fault = segment_fault(a, b);
        if (fault == SegmentFault::frequency_ratio || fault == SegmentFault::level_ratio)
            return place + "its ratio to breakpoint " + std::to_string(k) +
                   " is beyond a double's range; the slope between them cannot be worked out";
        // The integral is added only when segment_fault passes; the || skips the addition on an
        // integral fault.
        if (fault == SegmentFault::integral || !std::isfinite(integral += whole_segment_integral(a, b)))
            return place + "the reference's integral up to it lies beyond the range of a double";
    }
    // Only reached with two breakpoints or more; a sum that underflows to 0 has no rms to compare
    // with.
    if (!(integral > 0.0))
        return "the reference's integral over the span lies below the smallest double; its rms cannot be worked out";
    return "";
}

std::variant<ProfileFile, ProfileFault> read_profile_file(const std::string& path) {
    // Binary mode, so that CR LF and lone CR reach the parser as written.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return ProfileFault{1, 1, std::string("cannot open the profile: ") + std::strerror(errno)};
    }
    std::string text;
    char chunk[4096];
    std::size_t got;
    // The loop ends at end of file, on an error, or once text has grown past the limit, so an
    // endless source also stops.
    while (text.size() <= PROFILE_BYTE_LIMIT && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    // errno is taken before fclose, which may change it.
    const int read_error = errno;
    std::fclose(file);
    if (failed) {
        return ProfileFault{1, 1, std::string("cannot read the profile: ") + std::strerror(read_error)};
    }
    // A file over the limit is refused before any of it is parsed.
    if (text.size() > PROFILE_BYTE_LIMIT) return ProfileFault{1, 1, profile_size_text()};
    return parse_profile_file(text);
}

}  // namespace psdbands
