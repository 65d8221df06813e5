// Every line the programs say on standard error, built from values: where reading
// stopped and what to do about it, what the stop rule leaves out, file problems
// and refusals. The texts carry no program name: each program puts its own first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/report_selection.h"
#include "core/source_position.h"
#include "core/spectrum_reader.h"

namespace psdbands {

// A file name as a message shows it: control characters escaped ("\n", "\t", "\x1B"),
// and '' for an empty name, so that one message stays one line.
std::string shown_name(const std::string& path);

// "<path>:<line>:<column>: <what>": a place in a file and what is wrong there.
std::string at_place_text(const std::string& path, std::int64_t line, std::int64_t column, const std::string& what);

// What the reading of path left out, when it stopped before the end of the input:
// "a.in:4:1: 'x' cannot begin a number; reading stopped there", and where the
// byte's place makes the cause plain, what to do. where is the stop's line and
// column (none when the input could not be read again to count them); frequency
// holds the point_count points stored, limit is the point limit, report the bands
// reported from them; limit_note ends the text of a stop at the limit (the caller's
// word on where more points are read). Empty when the whole input was read.
std::string read_stop_text(const std::string& path, const ReadStop& stop, const std::optional<SourcePosition>& where,
                           const double* frequency, std::int32_t point_count, std::int32_t limit,
                           const ReportSelection& report, const std::string& limit_note);

// That a number was cut at MAX_NUMBER_CHARS characters and what came after it
// began the next number, naming where the first cut was (where: its line and
// column, none when they could not be counted) and how many more there were:
// "a.in:1:351: a number longer than 349 characters is split here: its characters
// from here on begin the next number". Empty when no number was cut.
std::string split_number_text(const std::string& path, const ReadStop& stop,
                              const std::optional<SourcePosition>& where);

// "a.in: the last frequency, 200 Hz, has no PSD value and counts as 0", when the
// input ended where that value was due (a stop says so in its own line); else empty.
std::string missing_last_psd_text(const std::string& path, const ReadStop& stop, const double* frequency,
                                  std::int32_t point_count);

// What the report leaves out of the points read (ReportShortfall), or that the
// whole input held no number at all; empty when nothing is left out, or when the
// reading stopped early (its own line explains an empty report then).
std::string shortfall_text(const std::string& path, const ReportShortfall& shortfall, ReadEnd read_end);

// "<doing> <path>: <reason of error_number>": "cannot open a.in: No such file or directory".
std::string file_problem_text(const char* doing, const std::string& path, int error_number);

// "<output> is the same file as <input>; it is left as it is": the report that would
// empty its own input.
std::string same_file_text(const std::string& output, const std::string& input);

// "<input> is not <done>: its <what>, <output>, would replace it", for an output
// beside its input that is the input itself (a link, or a name that maps to itself);
// "... would replace <replaced>" when it is another file the run reads.
std::string replaces_input_text(const std::string& input, const std::string& output, const char* done, const char* what,
                                const std::string* replaced = nullptr);

// "<output> would replace the input file <input>; nothing is read or written",
// for an output named once for a whole run.
std::string output_replaces_input_text(const std::string& output, const std::string& input);

// "<list>:<line>:1: <output> would replace the input file <input> named there;
// nothing is written", for an output named once for a run whose inputs are read
// from a list as the run goes.
std::string listed_output_replaces_input_text(const std::string& list, std::int64_t line, const std::string& output,
                                              const std::string& input);

// "<output> holds the <what> of an earlier file; <input> is not <done>".
std::string earlier_output_text(const std::string& output, const char* what, const std::string& input,
                                const char* done);

// "<reason>; <path> is left out of the <whole>": a file a run over many files
// goes on without.
std::string left_out_text(const std::string& reason, const std::string& path, const char* whole);

// "2 files left out of the <whole>: gone.txt, stops.txt.", for count files left out
// whose names, as messages show them, are names (all of them, or the first few:
// " and 3 more" where count goes past them); for a picture's caption, where
// standard error says why for each.
std::string left_out_caption_text(std::int64_t count, const std::vector<std::string>& names, const char* whole);

// "no file could be used; nothing is written".
std::string no_file_used_text();

// "--units 'g^2/Hz' is read as the amplitude unit g: PSD in g²/Hz, rms in g rms":
// what a unit text (named by source: "--units", a file's label) that
// understood_units read back was taken as.
std::string units_understood_text(const std::string& source, const std::string& given, const std::string& amplitude);

// "<input> names no file to <what>".
std::string names_no_file_text(const std::string& input, const char* what);

// "<input> is not a regular file: nothing is written beside it": a device or a
// pipe, whose folder (/dev, say) is no place for outputs.
std::string not_regular_text(const std::string& input);

// "<text>; <input> is not <done>": an output refused, and the input it was for.
std::string not_done_text(const std::string& text, const std::string& input, const char* done);

// "<text>; nothing is read or written": an output of a whole run refused.
std::string nothing_done_text(const std::string& text);

// "cannot tell whether <output> is <input>: <reason>": an output left alone
// because the system could not say which file one of them is.
std::string cannot_tell_text(const std::string& output, const std::string& input, int error_number);

// "<output> is not an earlier output of <program>, so it is not replaced (--force
// replaces it)"; when it could not be read to tell (error_number not 0), "cannot
// read <output>: <reason>, so it is not replaced (--force replaces it)".
std::string not_replaced_text(const std::string& output, const char* program, int error_number);

// "<repeat> is <first> named again; it is counted once": one file under two names.
std::string named_again_text(const std::string& repeat, const std::string& first);

// "<list>:<line>:1: <repeat> is the file named on line <first_line> again; it is
// counted once": one file under two names of a list.
std::string listed_again_text(const std::string& list, std::int64_t line, const std::string& repeat,
                              std::int64_t first_line);

// "<text>; nothing is written": a run that made nothing to write.
std::string nothing_written_text(const std::string& text);

// "band 40", "bands 40 and 41", "bands 1 to 4, 40 and 76": band numbers, ascending
// and not empty, runs of three or more joined.
std::string band_list_text(const std::vector<int>& bands);

// "<bands>: a level of 0 or below, or not finite, which no profile meets; the
// profile bridges it" (between bands it meets), or "leaves it out" (beyond them);
// "them" for more than one band.
std::string unmet_levels_text(const std::vector<int>& bands, bool bridged);

// "no P95/50 in <bands>: the maximum stands in for it in the profiles".
std::string stand_in_text(const std::vector<int>& bands);

// "<text>; it is left as it is": an output not written, as it was.
std::string left_as_it_is_text(const std::string& text);

}  // namespace psdbands
