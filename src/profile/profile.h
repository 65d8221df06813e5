// A reference profile: breakpoints of frequency and PSD level, read from the text
// of a profile file, each level given or worked out from a slope in dB per octave.
// Between breakpoints the level is a straight line on log-log axes.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "profile/tolerance_text.h"

namespace psdbands {

// The most bytes a profile file may hold: some thousand times what a profile with
// a tolerance needs, so that a device or a huge file named by mistake
// ("--profile /dev/zero") is refused before it fills memory.
inline constexpr std::size_t PROFILE_BYTE_LIMIT = 1 << 20;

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

// What a profile file states: the breakpoints and the tolerance lines.
struct ProfileFile {
    Profile profile;
    StatedTolerance tolerance;
};

// Why a profile larger than PROFILE_BYTE_LIMIT is refused.
std::string profile_size_text();

// "path:line:column: what".
std::string fault_text(const std::string& path, const ProfileFault& fault);

// Reads a profile file from its bytes. One breakpoint a line: a frequency, then a
// level or a slope ("+6dB/oct", "-6 dB/oct", "3 DB/Oct": a number, optional
// whitespace, "dB/oct" in any case); or a tolerance line, opening with a keyword
// (tolerance_text.h). '#' starts a comment to the end of the line; blank lines are
// allowed; LF, CR LF and lone CR end lines. Numbers are an optional sign, digits
// with an optional '.', an optional exponent, '.' as the decimal point whatever
// the locale. A slope line's level is the level before it times
// 10^(slope * log2(f / f_before) / 10). A frequency written again on the next
// breakpoint line is a step (see Profile); that line gives a level, not a slope.
// Each segment's slope and integral, and their sum, must be finite
// (reference.h: segment_fault); a fault is at the line of the segment's upper
// breakpoint. The first fault found, in file order, is returned; the checks made
// once the file is read (fewer than two breakpoints, a step at the end, tolerance
// ranges that miss the span's ends) come last.
std::variant<ProfileFile, ProfileFault> parse_profile_file(std::string_view text);

// parse_profile_file's breakpoints alone.
std::variant<Profile, ProfileFault> parse_profile(std::string_view text);

// Why breakpoints given as numbers rather than read from a file cannot make a
// profile, or "": the rules of the file, each breakpoint named by its place
// counting from 1 ("breakpoint 3: frequency 40 Hz does not rise above 50 Hz").
std::string breakpoints_fault(const std::vector<Breakpoint>& breakpoints);

// parse_profile_file of the file at path, read in binary; a file that cannot be
// opened or read, or holds more than PROFILE_BYTE_LIMIT bytes, is a fault at 1:1
// giving the reason. Reads no more than PROFILE_BYTE_LIMIT + 1 bytes.
std::variant<ProfileFile, ProfileFault> read_profile_file(const std::string& path);

}  // namespace psdbands
