// The tolerance as people write it: line distances on a command line ("2/1.5",
// "10%"), and the keyword lines of a profile file,
//
//   tolerance [F1 F2 [Hz]] alarm DB [dB] abort DB [dB] [allow P % [within DB [dB]]]
//   rms DB [dB]            rms P %
//
// then the tolerance a check uses, from what the file and the command line state.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "profile/tolerance.h"

namespace psdbands {

// Whether a distance may be written in per cent of the rms ("10%").
enum class PercentUnit { refused, allowed };

// Reads a pair of distances from the whole of field: "3" (both ways), "+3",
// "2/1.5" or "+2/-1.5" (above, then below), each number 0 or more in the syntax of
// the spectra, then optionally "dB" in any case. With PercentUnit::allowed the
// numbers may be per cent of the rms instead, ending in '%' ("10%", "+10/-5%"):
// taken as 20 log10(1 + p/100) dB above and -20 log10(1 - q/100) below, q below 100.
// fault is "" with limits set, or what is wrong, at the field's byte fault_at;
// syntax tells a field that is no distance at all ("x", "0x10", "inf") from one
// whose value cannot be used. unit_seen says whether a unit ended the field: a
// caller reading blank-separated fields may take a unit field after it instead.
struct LimitsRead {
    std::string fault;
    std::size_t fault_at = 0;
    bool syntax = false;
    bool unit_seen = false;
};
LimitsRead read_limits(std::string_view field, PercentUnit percent, DecibelLimits& limits);

// One tolerance line of a profile file, as written: a range (or the whole span),
// its lines and its allowance, with the line and columns of its frequencies.
struct StatedRange {
    bool whole_span = true;
    double lower = 0, upper = 0;  // Hz, lower < upper, when not whole_span
    DecibelLimits alarm{}, abort{};
    std::optional<double> allowance_share;         // 0..1
    std::optional<DecibelLimits> allowance_bound;  // the abort lines when none is given
    long line = 0, lower_column = 0, upper_column = 0;
    std::string lower_text, upper_text;  // the frequencies as written
};

// Everything a profile file states of its tolerance, in file order.
struct StatedTolerance {
    std::vector<StatedRange> ranges;
    std::optional<DecibelLimits> rms;
    long rms_line = 0;
};

// A keyword line's fault: 1-based byte column and what is wrong.
struct KeywordFault {
    long column;
    std::string what;
};

// True when the field at `at` of line is a keyword of a tolerance line ("tolerance",
// "rms", in any case).
bool starts_keyword_line(std::string_view line, std::size_t at);

// Reads the keyword line (line_number, starting at byte `at`) into stated; or
// refuses it. Ranges must rise and meet: each starts where the tolerance line
// before it ends, and a range never stands beside a tolerance for the whole span.
std::optional<KeywordFault> read_keyword_line(std::string_view line, std::size_t at, long line_number,
                                              StatedTolerance& stated);

// Once the breakpoints are read: the stated ranges must begin at the span's first
// frequency and end at its last. The fault names its line and column.
struct LineFault {
    long line;
    long column;
    std::string what;
};
std::optional<LineFault> span_fault(const StatedTolerance& stated, const std::string& first_text, double first,
                                    const std::string& last_text, double last);

// What the command line gives: each line and the rms tolerance, when given.
struct GivenTolerance {
    std::optional<DecibelLimits> alarm, abort, rms;
};

// How the caller names what it gives.
struct ToleranceNames {
    const char* alarm;
    const char* abort;
    const char* rms;
};
inline constexpr ToleranceNames OPTION_NAMES = {"--alarm", "--abort", "--rms-tolerance"};

// Why the given lines cannot be used together ("--alarm must not lie above
// --abort", on either side; 3 and 6 dB stand for a line not given), or "".
std::string given_fault(const GivenTolerance& given, const ToleranceNames& names = OPTION_NAMES);

// The tolerance to judge by over first..last: the file's ranges, or one range of the
// given lines (3 and 6 dB unless given); the file's rms tolerance or the given one.
// A line given on the command line where the file states its own is refused:
// the text names the option and the file's line ("--alarm: p.txt states the
// tolerance on line 6; give it in one place").
std::variant<Tolerance, std::string> resolve_tolerance(const StatedTolerance& stated, const GivenTolerance& given,
                                                       double first, double last, const std::string& shown_profile,
                                                       const ToleranceNames& names = OPTION_NAMES);

}  // namespace psdbands
