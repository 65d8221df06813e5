// A reference profile: breakpoints of frequency and PSD level, read from the text
// of a profile file, each level given or worked out from a slope in dB per octave.
// Between breakpoints the level is a straight line on log-log axes.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace psdbands {

struct Breakpoint {
    double frequency;  // Hz, finite, above 0
    double level;      // EU^2/Hz, finite, above 0
};

// At least two breakpoints, frequencies rising. Two breakpoints in a row may share
// a frequency: a step, the level jumping there from the first's to the second's.
// Never three at one frequency, and no step at the first or last frequency, so the
// span is never empty and every step lies inside it.
struct Profile {
    std::vector<Breakpoint> breakpoints;
};

// Where a profile is refused and why: line and column are 1-based, the column
// counting bytes within the line.
struct ProfileFault {
    long line;
    long column;
    std::string what;
};

// "path:line:column: what".
std::string fault_text(const std::string& path, const ProfileFault& fault);

// Reads a profile from the bytes of a file. One breakpoint a line: a frequency,
// then a level or a slope ("+6dB/oct", "-6 dB/oct", "3 DB/Oct": a number, optional
// whitespace, "dB/oct" in any case). '#' starts a comment to the end of the line;
// blank lines are allowed; LF, CR LF and lone CR end lines. Numbers are an optional
// sign, digits with an optional '.', an optional exponent, '.' as the decimal
// point whatever the locale. A slope line's level is the level before it times
// 10^(slope * log2(f / f_before) / 10). A frequency written again on the next
// breakpoint line is a step (see Profile); that line gives a level, not a slope.
// The first fault found, in file order, is returned; the checks made once the file
// is read (fewer than two breakpoints, a step at the end) come last.
std::variant<Profile, ProfileFault> parse_profile(std::string_view text);

// parse_profile of the file at path, read in binary; a file that cannot be opened
// or read is a fault at 1:1 giving the system's reason.
std::variant<Profile, ProfileFault> read_profile_file(const std::string& path);

}  // namespace psdbands
