// What is said of each file: clauses on the bands, the lines, the rms, what nothing
// judged and the bands the lines judge instead. Standard output joins them into one
// line per file; the picture gives one caption each.
#pragma once

#include <string>
#include <vector>

#include "check/check_verdict.h"

namespace psdbands {

// In order, the first three always:
//   "68 bands checked, 1 beyond alarm (largest +4.0 dB at 753.62 Hz), 0 beyond
//    abort, 3 no data": bands the span covers, whole or in part (no data included);
//    each band counts once, in its own state; "largest" is the deviation of
//    greatest magnitude in that state (the lower band on a tie) at the band's
//    nominal centre; ", N no data" only when there are any.
//   "19800 lines checked, 2 beyond alarm (0.0051 % of the span), 0 beyond abort,
//    worst +4.2 dB at 1975.5 Hz": each line counts once, in its own state, with
//    the bandwidth of those in it as a share of the span (two significant digits);
//    ", N allowed (...)" when a range's allowance holds some; "no lines in the
//    span" without any.
//   "14.5 against 14.1 g rms over 20–2000 Hz (+0.2 dB)" (rms_text.h), then ", within +-1 dB", ", beyond +-1 dB"
//    or ", not judged against +-1 dB" when the rms has a tolerance. rms values
//    three significant digits at every magnitude ("0.0123", "1234", "1.40e-152");
//    "no points against 14.1 g rms over 20–2000 Hz" without points in the span;
//    "measured rms undefined against ..." when its rms cannot be computed. units
//    is the amplitude unit ("g").
//   "not judged: 1946.9–2000 Hz", the first three parts and how many more, when
//    any part of the span was judged by nothing.
//   "band 21, 1.16 Hz wide, holds no line at 2 Hz spacing: the lines beside it
//    judge it", or "bands 21 (1.16 Hz wide), 23 (1.23 Hz wide) ... hold no line at
//    2 Hz spacing: the lines beside them judge them", when there are such bands.
//   "lines judged with 70.2 degrees of freedom (the file's)", "(given)" or
//    "(given, over the file's 70.2)", when the file or the caller states them.
// Deviations have one decimal and a sign.
std::vector<std::string> summary_clauses(const FileCheck& checked, const std::string& units);

// The clauses joined by "; ".
std::string joined_clauses(const std::vector<std::string>& clauses);

// "<name>: " and the joined clauses, no line end. name is the input as a message shows it.
std::string summary_line(const std::string& name, const FileCheck& checked, const std::string& units);

}  // namespace psdbands
