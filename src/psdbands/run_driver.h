// psdbands' run: the fixed settings, the two file streams and the records every
// step shares, and the steps main runs over them in order. Each step is a thin
// call into the core, which takes and returns values.
#pragma once

#include <cstdint>
#include <cstdio>

#include "core/exit_status.h"
#include "measured/point_limits.h"
#include "core/band_table.h"
#include "core/band_totals.h"
#include "core/report_selection.h"
#include "core/spectrum_reader.h"

namespace psdbands {

inline constexpr int PATH_BUFFER = 260;  // bytes per path, terminator included

struct RunSettings {
    char input_path[PATH_BUFFER];
    char output_path[PATH_BUFFER];
    std::int32_t header_line_count;  // lines skipped before the first pair; the program uses 0
};

// Points 0 to point_count - 1 in file order; every other entry is 0.0.
struct Spectrum {
    double frequency[PSDBANDS_POINT_LIMIT];
    double psd[PSDBANDS_POINT_LIMIT];
    std::int32_t point_count;
};

// Run-wide state, zero at start; each record is written by one step and read by
// those after it.
extern RunSettings run_settings;
extern std::FILE* input_file;   // "a.in", binary read; null when it could not be opened
extern std::FILE* output_file;  // "a.out", binary write, created or emptied; null when not opened
extern Spectrum spectrum;
extern ReadStop read_stop;  // how reading the spectrum ended
extern BandTable band_table;
extern BandTotals band_totals;
extern ReportSelection report;  // the bands written, and what the stop rule left out
extern int output_write_error;  // errno of the first record write that failed; 0 while none has

// Prints the console transcript, writes it out, and opens both files. When "a.in"
// cannot be opened (or is a directory) it stops after the failure line and leaves
// "a.out" untouched; when "a.out" cannot be created, or is "a.in" itself (or the
// system cannot say whether it is), input_file stays open and output_file null. Every reason goes to standard error
// as one "psdbands: " line, a transcript that could not be written included.
void prepare_run();

// Reads the pairs of input_file, up to PSDBANDS_POINT_LIMIT, into spectrum and read_stop.
void read_spectrum();

// Copies the constant band table into band_table.
void build_band_table();

// Sums the spectrum's points into band_totals.
void accumulate_bands();

// Chooses the bands to report by the stop rule into report, and appends their
// records to output_file.
void write_band_report();

// Reports on standard error what stopped the reading early and what the report
// leaves out, closes input_file (result ignored) and output_file, reports any
// failure to write "a.out" (a record's write, the stream's error indicator, the
// close), and returns the exit status: 255 for a failed write, 2 when reading
// stopped early or the stop rule left out bands that hold points, else 0. Safe
// to call with either stream null (status 1 without output_file).
int finish_run();

}  // namespace psdbands
