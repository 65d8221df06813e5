// Distances in dB or per cent read from a field, the tolerance lines of a profile
// file read field by field, and the tolerance a check uses.
#include "profile/tolerance_text.h"

#include <cmath>

#include "profile/profile_fields.h"
#include "core/portable_math.h"

namespace psdbands {

namespace {

constexpr double PERCENT = 100.0;
constexpr double RMS_DECIBELS = 20.0;            // dB of an rms ratio: 20 log10
constexpr std::string_view DECIBEL_UNIT = "db";  // compared ignoring case
constexpr char PERCENT_SIGN = '%';
constexpr char BELOW_MARK = '/';
constexpr std::string_view TOLERANCE_KEYWORD = "tolerance";
constexpr std::string_view RMS_KEYWORD = "rms";
constexpr std::string_view HERTZ_UNIT = "hz";
// Appended to keyword-line faults so the message shows the shape a tolerance line must take.
constexpr char TOLERANCE_FORM[] = "tolerance [F1 F2 Hz] alarm DB abort DB [allow P% [within DB]]";
constexpr char RMS_FORM[] = "rms DB, or rms P%";

std::string quoted(std::string_view text) { return shown_field(text, 0); }

// A field of a keyword line and its place.
struct Field {
    std::string_view text;
    std::size_t at;
};

std::vector<Field> fields_of(std::string_view line, std::size_t at) {
    std::vector<Field> fields;
    // Each field's byte offset is kept so faults can point at its column. The scan stops at
    // PROFILE_COMMENT only where a field would begin.
    for (at = skip_blanks(line, at); at < line.size() && line[at] != PROFILE_COMMENT; at = skip_blanks(line, at)) {
        const std::size_t end = field_end(line, at);
        fields.push_back({line.substr(at, end - at), at});
        at = end;
    }
    return fields;
}

bool is_word(std::string_view field, std::string_view lower_word) {
    // Equal length plus a case-insensitive prefix match gives whole-word equality ignoring case,
    // so "dBx" does not match "db".
    return field.size() == lower_word.size() && starts_with_ignoring_case(field, lower_word);
}

// The distance of one side, from its number: "'-3' is below 0" and the like.
std::string side_fault(const NumberField& number, std::string_view field, std::size_t at) {
    // Only the scanned number is quoted, not any unit after it. An empty result from number_fault
    // means the number is usable, which the callers test.
    const std::string shown = quoted(field.substr(at, number.length));
    if (number.at_length_cap) return shown + too_long_text();
    return number_fault(number, shown);
}

}  // namespace

LimitsRead read_limits(std::string_view field, PercentUnit percent, DecibelLimits& limits) {
    LimitsRead read;
    // Records the fault and its byte offset within field, and returns the read. syntax is true for
    // malformed text and false for well-formed values out of range, such as a negative distance.
    const auto refuse = [&read](std::size_t at, std::string what, bool syntax) {
        read.fault = std::move(what);
        read.fault_at = at;
        read.syntax = syntax;
        return read;
    };
    const std::string form = percent == PercentUnit::allowed ? " is not a distance: 1, 1/0.5, +1/-0.5 dB or 10% is due"
                                                             : " is not a distance: 3, 2/1.5 or +2/-1.5 dB is due";
    const NumberField above = scan_number_field(field);
    if (above.length == 0) return refuse(0, quoted(field) + form, true);
    if (std::string fault = side_fault(above, field, 0); !fault.empty()) return refuse(0, fault, true);
    // signbit also catches "-0", which compares equal to 0.
    if (above.value < 0 || std::signbit(above.value)) {
        return refuse(
            0,
            quoted(field.substr(0, above.length)) +
                " lies below 0: the distance above the reference comes first, then '/' and the distance below",
            false);
    }
    // Without '/', the distance below equals the one above: "3" reads as 3 dB either way.
    double below_value = above.value;
    std::size_t at = above.length;
    if (at < field.size() && field[at] == BELOW_MARK) {
        ++at;
        const NumberField below = scan_number_field(field.substr(at));
        if (below.length == 0) return refuse(at, quoted(field.substr(at)) + form, true);
        if (std::string fault = side_fault(below, field, at); !fault.empty()) return refuse(at, fault, true);
        // A '+' after '/' is refused, but '-' is accepted and dropped by fabs. So "2/-1.5" and
        // "2/1.5" both give 1.5 dB below.
        if (field[at] == '+') {
            return refuse(at,
                          quoted(field.substr(at, below.length)) +
                              " after '/' is the distance below the reference: write it without '+', or with '-'",
                          false);
        }
        below_value = std::fabs(below.value);
        at += below.length;
    }
    const std::string_view unit = field.substr(at);
    // A '%' counts as a unit only when percent is allowed. Otherwise it falls through to the unit
    // fault below.
    const bool in_percent = unit.size() == 1 && unit[0] == PERCENT_SIGN && percent == PercentUnit::allowed;
    // Lets KeywordLine::limits tell whether the field already carried its unit, so it does not
    // also take the next field as one.
    read.unit_seen = !unit.empty();
    if (!unit.empty() && !in_percent && !is_word(unit, DECIBEL_UNIT)) {
        return refuse(at,
                      quoted(unit) + " follows the distance; it may end in dB" +
                          (percent == PercentUnit::allowed ? " or %" : ""),
                      true);
    }
    // In dB, limits is written only here, after every check has passed.
    if (!in_percent) {
        limits = {above.value, below_value};
        return read;
    }
    // A share of 100% or more below would need the log of 0 or of a negative number, so it is
    // refused before the conversion.
    if (!(below_value < PERCENT)) {
        return refuse(0,
                      quoted(field) + " takes the rms down by " +
                          std::string(below_value == PERCENT ? "all" : "more than all") +
                          " of it: the distance below is less than 100%",
                      false);
    }
    // Percent of the rms becomes dB: 10% above gives 20 log10(1.1), about 0.83 dB. 10% below gives
    // -20 log10(0.9), about 0.92 dB.
    limits = {RMS_DECIBELS * portable_log10(1.0 + above.value / PERCENT),
              -RMS_DECIBELS * portable_log10(1.0 - below_value / PERCENT)};
    // Only the upper side can overflow, for a huge percentage, since the lower one is held under
    // 100%. Note that limits has already been written when this fault is returned.
    if (!std::isfinite(limits.above)) return refuse(0, quoted(field) + " is beyond the range of a double", false);
    return read;
}

bool starts_keyword_line(std::string_view line, std::size_t at) {
    return field_is(line, at, TOLERANCE_KEYWORD) || field_is(line, at, RMS_KEYWORD);
}

namespace {

// Reads a keyword line's fields in turn; the first fault stops it.
class KeywordLine {
  public:
    // The line is split into fields once, here, and next_ walks them. line_ is a view, so the line
    // must outlive the reader.
    KeywordLine(std::string_view line, std::size_t at) : line_(line), fields_(fields_of(line, at)) {}

    bool done() const { return next_ == fields_.size(); }
    bool next_is(std::string_view lower_word) const { return !done() && is_word(fields_[next_].text, lower_word); }
    // Where the next field starts, or the line's end.
    std::size_t next_at() const { return done() ? line_.size() : fields_[next_].at; }
    // Neither take nor peek checks bounds, so callers test done() first.
    const Field& take() { return fields_[next_++]; }
    const Field& peek() const { return fields_[next_]; }

    std::optional<KeywordFault> fault_at(std::size_t at, std::string what) const {
        // Fault columns are 1-based: the byte offset plus one.
        return KeywordFault{static_cast<long>(at) + 1, std::move(what)};
    }
    // A word due next: the fault says what stands there instead.
    std::optional<KeywordFault> expect(std::string_view lower_word, const char* after, const char* form) {
        if (next_is(lower_word)) {
            ++next_;
            return std::nullopt;
        }
        const std::string found = done() ? "the line ends" : quoted(fields_[next_].text) + " stands";
        return fault_at(next_at(), "'" + std::string(lower_word) + "' is due " + after + ", but " + found +
                                       "; a line reads: " + form);
    }
    // A distance, its unit attached or in the field after it.
    std::optional<KeywordFault> limits(PercentUnit percent, const char* what, DecibelLimits& limits, std::size_t& at);
    // A number of the line: a frequency or a share.
    std::optional<KeywordFault> number(const char* what, double& value, std::string_view& text);
    bool percent_attached() const { return percent_attached_; }

  private:
    std::string_view line_;
    std::vector<Field> fields_;
    std::size_t next_ = 0;
    bool percent_attached_ = false;
};

std::optional<KeywordFault> KeywordLine::limits(PercentUnit percent, const char* what, DecibelLimits& limits,
                                                std::size_t& at) {
    if (done()) return fault_at(next_at(), std::string(what) + " is due after it; the line ends");
    const Field value = take();
    at = value.at;
    std::string text(value.text);
    std::size_t unit_at = 0;
    // A unit may stand as its own field, as in "3 dB". The value is first read alone, and the unit
    // field is joined only when the value parses cleanly without a unit of its own. So in "3dB dB"
    // the second "dB" stays unread and is refused later as a trailing field.
    if (!done() && (next_is(DECIBEL_UNIT) || (percent == PercentUnit::allowed && next_is("%")))) {
        const LimitsRead alone = read_limits(value.text, percent, limits);
        if (alone.fault.empty() && !alone.unit_seen) {
            unit_at = fields_[next_].at;
            text += fields_[next_].text;
            ++next_;
        }
    }
    const LimitsRead read = read_limits(text, percent, limits);
    if (read.fault.empty()) return std::nullopt;
    // unit_at stays 0 unless a unit field was joined. A fault at or beyond the value's own length
    // lies in that unit, so it points at the unit field's start rather than past the value.
    const std::size_t fault_at_byte =
        unit_at != 0 && read.fault_at >= value.text.size() ? unit_at : value.at + read.fault_at;
    return fault_at(fault_at_byte, read.fault);
}

std::optional<KeywordFault> KeywordLine::number(const char* what, double& value, std::string_view& text) {
    if (done()) return fault_at(next_at(), std::string(what) + " is due; the line ends");
    const Field field = take();
    // text holds the whole field until the number is known good, then only the number's
    // characters, so later faults quote "10" and not "10%".
    text = field.text;
    const NumberField number = scan_number_field(field.text);
    if (number.length == 0) return fault_at(field.at, quoted(field.text) + " is not a number; " + what + " is due");
    // Hitting the length cap is a fault only when more text follows the scanned part.
    if (number.at_length_cap && number.length < field.text.size())
        return fault_at(field.at, quoted(field.text) + too_long_text());
    if (std::string fault = number_fault(number, quoted(field.text)); !fault.empty()) return fault_at(field.at, fault);
    value = number.value;
    text = field.text.substr(0, number.length);
    if (number.length < field.text.size()) {
        // An attached '%' is accepted only for the share. percent_attached_ then tells the caller
        // not to expect a separate "%" field.
        if (field.text.substr(number.length) == "%" && std::string_view(what) == "a share") {
            percent_attached_ = true;
            return std::nullopt;
        }
        return fault_at(field.at + number.length,
                        quoted(field.text.substr(number.length)) + " follows the number; " + what + " is due");
    }
    return std::nullopt;
}

std::optional<KeywordFault> read_rms_line(KeywordLine& words, long line_number, StatedTolerance& stated,
                                          std::size_t keyword_at) {
    // Only one rms line is allowed per profile, and the second names the line of the first.
    if (stated.rms) {
        return words.fault_at(keyword_at,
                              "a second rms tolerance; the first is on line " + std::to_string(stated.rms_line));
    }
    DecibelLimits limits{};
    std::size_t at = 0;
    if (auto fault = words.limits(PercentUnit::allowed, "the rms tolerance", limits, at)) return fault;
    // The rms distance must end the line. The first extra field is quoted in the fault.
    if (!words.done()) {
        const std::size_t rest = words.next_at();
        return words.fault_at(rest,
                              quoted(words.take().text) + " follows the rms tolerance; a line reads: " + RMS_FORM);
    }
    stated.rms = limits;
    stated.rms_line = line_number;
    return std::nullopt;
}

// "150%" is more than the whole range, "-5%" below none of it.
std::optional<KeywordFault> share_fault(const KeywordLine& words, std::size_t at, double percent,
                                        std::string_view text) {
    // signbit refuses "-0" as well. The text echoes the share as written.
    if (percent >= 0 && percent <= PERCENT && !std::signbit(percent)) return std::nullopt;
    return words.fault_at(at, "an allowance of " + std::string(text) + "% is " +
                                  (percent > PERCENT ? "more than the whole range" : "below 0") +
                                  "; it is a share of the range's bandwidth, 0% to 100%");
}

std::optional<KeywordFault> read_tolerance_line(KeywordLine& words, long line_number, StatedTolerance& stated,
                                                std::size_t keyword_at) {
    StatedRange range;
    range.line = line_number;
    // The previous range line, for the continuity checks. It points into stated.ranges, which is
    // not added to until this line has passed every check.
    const StatedRange* before = stated.ranges.empty() ? nullptr : &stated.ranges.back();

    // A line whose first field after the keyword is not a number covers the whole span. Such a
    // line and lines with ranges exclude each other.
    range.whole_span = words.done() || scan_number_field(words.peek().text).length == 0;
    if (!range.whole_span) {
        std::string_view lower_text, upper_text;
        const std::size_t lower_at = words.next_at();
        if (auto fault = words.number("a frequency in Hz", range.lower, lower_text)) return fault;
        const std::size_t upper_at = words.next_at();
        if (auto fault = words.number("the range's upper frequency in Hz", range.upper, upper_text)) return fault;
        // A trailing "Hz" after the two frequencies is optional.
        if (words.next_is(HERTZ_UNIT)) words.take();
        range.lower_column = static_cast<long>(lower_at) + 1;
        range.upper_column = static_cast<long>(upper_at) + 1;
        range.lower_text = lower_text;
        range.upper_text = upper_text;
        // The negated comparisons also refuse NaN.
        if (!(range.lower > 0)) {
            return words.fault_at(lower_at, "frequency " + std::string(lower_text) + " Hz is not above 0 Hz");
        }
        if (!(range.upper > range.lower)) {
            return words.fault_at(upper_at, "the range ends at " + std::string(upper_text) +
                                                " Hz, not above where it begins, " + std::string(lower_text) + " Hz");
        }
        if (before != nullptr && before->whole_span) {
            return words.fault_at(keyword_at, "a range beside the tolerance for the whole span on line " +
                                                  std::to_string(before->line) +
                                                  ": give one line for the whole span, or ranges");
        }
        // The ranges must meet exactly as parsed doubles. "100" then "100.0" meet, while any gap
        // or overlap is refused.
        if (before != nullptr && range.lower != before->upper) {
            return words.fault_at(lower_at, "the range begins at " + std::string(lower_text) +
                                                " Hz, not where the range on line " + std::to_string(before->line) +
                                                " ends, " + before->upper_text +
                                                " Hz: ranges follow one another, rising, without gaps or overlaps");
        }
    } else if (before != nullptr) {
        return words.fault_at(keyword_at,
                              std::string(before->whole_span ? "a second tolerance for the whole span"
                                                             : "a tolerance for the whole span beside ranges") +
                                  "; the first is on line " + std::to_string(before->line));
    }

    // at keeps the start of the last distance read, so a nesting fault points at the line that
    // breaks the order.
    std::size_t at = 0;
    if (auto fault = words.expect("alarm", range.whole_span ? "after 'tolerance'" : "after the range", TOLERANCE_FORM))
        return fault;
    if (auto fault = words.limits(PercentUnit::refused, "the alarm line's distance", range.alarm, at)) return fault;
    if (auto fault = words.expect("abort", "after the alarm line", TOLERANCE_FORM)) return fault;
    if (auto fault = words.limits(PercentUnit::refused, "the abort line's distance", range.abort, at)) return fault;
    // The abort line must lie at or beyond the alarm line on each side.
    if (std::string fault = nesting_fault(range.alarm, range.abort, "the alarm line", "the abort line"); !fault.empty())
        return words.fault_at(at, fault);
    if (!words.done()) {
        // The allowance is optional, and within it so is the bound. Each keyword is required only
        // when fields remain.
        if (auto fault = words.expect("allow", "after the abort line, or nothing", TOLERANCE_FORM)) return fault;
        double percent = 0;
        std::string_view percent_text;
        const std::size_t share_at = words.next_at();
        if (auto fault = words.number("a share", percent, percent_text)) return fault;
        if (!words.percent_attached()) {
            if (auto fault = words.expect("%", "after the share", TOLERANCE_FORM)) return fault;
        }
        if (auto fault = share_fault(words, share_at, percent, percent_text)) return fault;
        // Stored as a fraction of the bandwidth: 0.5% becomes 0.005.
        range.allowance_share = percent / PERCENT;
        if (!words.done()) {
            if (auto fault = words.expect("within", "after the share, or nothing", TOLERANCE_FORM)) return fault;
            DecibelLimits bound{};
            if (auto fault = words.limits(PercentUnit::refused, "the allowance's bound", bound, at)) return fault;
            // The bound must lie between the alarm and abort lines, so it is checked against each
            // in turn.
            if (std::string fault = nesting_fault(range.alarm, bound, "the alarm line", "the allowance's bound");
                !fault.empty())
                return words.fault_at(at, fault);
            if (std::string fault = nesting_fault(bound, range.abort, "the allowance's bound", "the abort line");
                !fault.empty())
                return words.fault_at(at, fault);
            range.allowance_bound = bound;
        }
    }
    // Anything left after the last optional clause is a fault.
    if (!words.done()) {
        const std::size_t rest = words.next_at();
        return words.fault_at(rest,
                              quoted(words.take().text) + " follows the tolerance; a line reads: " + TOLERANCE_FORM);
    }
    // The range is recorded only after every check passes, so a faulty line leaves stated as it
    // was.
    stated.ranges.push_back(std::move(range));
    return std::nullopt;
}

}  // namespace

std::optional<KeywordFault> read_keyword_line(std::string_view line, std::size_t at, long line_number,
                                              StatedTolerance& stated) {
    KeywordLine words(line, at);
    // The first field is taken as the keyword. Anything other than "rms" is read as a tolerance
    // line, so the caller must start at a keyword.
    const Field keyword = words.take();
    if (is_word(keyword.text, RMS_KEYWORD)) return read_rms_line(words, line_number, stated, keyword.at);
    return read_tolerance_line(words, line_number, stated, keyword.at);
}

std::optional<LineFault> span_fault(const StatedTolerance& stated, const std::string& first_text, double first,
                                    const std::string& last_text, double last) {
    // Whole-span lines take the profile's first and last frequencies in resolve_tolerance, so only
    // ranges are checked here.
    if (stated.ranges.empty() || stated.ranges.front().whole_span) return std::nullopt;
    const StatedRange& low = stated.ranges.front();
    const StatedRange& high = stated.ranges.back();
    // Exact equality with the profile's frequencies: the outermost edges must match as parsed
    // doubles.
    if (low.lower != first) {
        return LineFault{low.line, low.lower_column,
                         "the tolerance ranges begin at " + low.lower_text +
                             " Hz, not at the profile's first frequency, " + first_text + " Hz"};
    }
    if (high.upper != last) {
        return LineFault{high.line, high.upper_column,
                         "the tolerance ranges end at " + high.upper_text +
                             " Hz, not at the profile's last frequency, " + last_text + " Hz"};
    }
    return std::nullopt;
}

std::string given_fault(const GivenTolerance& given, const ToleranceNames& names) {
    // Defaults fill whichever line was not given. So an alarm of 8 dB given alone conflicts with
    // the default abort of 6 dB.
    const DecibelLimits alarm = given.alarm.value_or(DecibelLimits{DEFAULT_ALARM_DB, DEFAULT_ALARM_DB});
    const DecibelLimits abort = given.abort.value_or(DecibelLimits{DEFAULT_ABORT_DB, DEFAULT_ABORT_DB});
    if (abort.above < alarm.above || abort.below < alarm.below)
        return std::string(names.alarm) + " must not lie above " + names.abort;
    return "";
}

std::variant<Tolerance, std::string> resolve_tolerance(const StatedTolerance& stated, const GivenTolerance& given,
                                                       double first, double last, const std::string& shown_profile,
                                                       const ToleranceNames& names) {
    Tolerance tolerance;
    // With no tolerance lines in the profile, a single range spans first..last with the given or
    // default lines.
    if (stated.ranges.empty()) {
        const DecibelLimits alarm = given.alarm.value_or(DecibelLimits{DEFAULT_ALARM_DB, DEFAULT_ALARM_DB});
        const DecibelLimits abort = given.abort.value_or(DecibelLimits{DEFAULT_ABORT_DB, DEFAULT_ABORT_DB});
        tolerance.ranges.push_back({first, last, alarm, abort, {DEFAULT_LINE_ALLOWANCE, abort}});
    } else if (given.alarm || given.abort) {
        return std::string(given.alarm ? names.alarm : names.abort) + ": " + shown_profile +
               " states the tolerance on line " + std::to_string(stated.ranges.front().line) + "; give it in one place";
    } else {
        for (const StatedRange& range : stated.ranges) {
            tolerance.ranges.push_back(
                {range.whole_span ? first : range.lower,
                 range.whole_span ? last : range.upper,
                 range.alarm,
                 range.abort,
                 {range.allowance_share.value_or(DEFAULT_LINE_ALLOWANCE), range.allowance_bound.value_or(range.abort),
                  range.allowance_share.has_value()}});
        }
    }
    // The rms tolerance may likewise come from only one place.
    if (stated.rms && given.rms) {
        return std::string(names.rms) + ": " + shown_profile + " states the rms tolerance on line " +
               std::to_string(stated.rms_line) + "; give it in one place";
    }
    // Either source, or none when neither states it.
    tolerance.rms = stated.rms ? stated.rms : given.rms;
    return tolerance;
}

}  // namespace psdbands
