// Every exit status of every program, and the order in which a script must hear
// of them when one run meets several. A new status is its constant below and its
// place in STATUS_ORDER.
#pragma once

namespace psdbands {

inline constexpr int EXIT_COMPLETE = 0;  // every output written from the whole input (check: all judged, all within)
inline constexpr int EXIT_NOT_DONE = 1;  // an input not read or an output not made, for one file or the run
inline constexpr int EXIT_PARTIAL_INPUT = 2;  // written, but not from the whole input
inline constexpr int EXIT_BEYOND_ALARM = 3;   // psdbands-check: a band, a line or the rms beyond its tolerance
inline constexpr int EXIT_BEYOND_ABORT = 4;   // psdbands-check: a band or a line beyond the abort line
inline constexpr int EXIT_NOT_JUDGED = 5;     // psdbands-check: part of the profile's span judged by nothing
inline constexpr int EXIT_USAGE = 64;         // bad options (psdbands-check: or a bad profile); nothing read or written
// Writing or closing an output failed, standard output included: an output may be
// incomplete. 255 as the process sees it on POSIX (-1 in eight bits), and -1 in
// %ERRORLEVEL% on Windows, for every program alike: psdbands' own close returns -1.
inline constexpr int EXIT_WRITE_FAILED = -1;

// The statuses in the order a script must hear of them: a failed write first, as
// an output may then be incomplete; then options that were not taken; a file not
// done before any band state, as its bands were never compared; then what the
// check found beyond its lines; a partial read, as what was read is still used
// (and explains what it leaves unjudged); then a span judged only in part, as
// everything judged is within and a script must still hear that not all was.
inline constexpr int STATUS_ORDER[] = {
    EXIT_WRITE_FAILED, EXIT_USAGE,         EXIT_NOT_DONE,   EXIT_BEYOND_ABORT,
    EXIT_BEYOND_ALARM, EXIT_PARTIAL_INPUT, EXIT_NOT_JUDGED, EXIT_COMPLETE,
};

// Of two statuses, the one that comes first in STATUS_ORDER. 255 is taken as
// EXIT_WRITE_FAILED.
int worse_status(int a, int b);

}  // namespace psdbands
