// psdbands-psd's command line: Welch's parameters, how the inputs are read, and
// the time histories to transform.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "text/program_names.h"
#include "psd/welch.h"

namespace psdbands {

inline constexpr StatusReason PSD_STATUSES[] = {
    {EXIT_COMPLETE, "every PSD written"},
    {EXIT_NOT_DONE, "a file, record or channel could not be read or gave no PSD (too short for one segment, a "
                    "sample that is no number, a record cut short), or an output would replace a file that is "
                    "not an earlier output of psdbands-psd (see --force) or a file the run reads"},
    {EXIT_USAGE, "bad options (nothing is read or written)"},
    {EXIT_WRITE_FAILED, "writing a PSD or standard output failed"},
};

inline constexpr ProgramText PSD_PROGRAM = {
    PSD_PROGRAM_NAME,
    "Computes the PSD of each channel of each time history FILE by Welch's method (a universal "
    "file's dataset 58 records of a time response, ASCII or binary, FILE#N for record N alone; a "
    "delimited text of a time column and channels; a WAV file), and writes it beside FILE as "
    "FILE.psd.csv: FILE.N.psd.csv for record N of a universal file, FILE.CHANNEL.psd.csv for each "
    "of several channels. Each PSD file states its rate, segment, window, overlap, detrend, "
    "averages and equivalent degrees of freedom in comment lines; psdbands, psdbands-plot, "
    "psdbands-check and psdbands-envelope read it.",
    PSD_STATUSES,
    std::size(PSD_STATUSES),
    // Examples: the foot of --help, ahead of the manual (man psdbands-psd).
    "\nExamples:\n"
    "  psdbands-psd --resolution 4 shaker_time.csv\n"
    "  psdbands-psd --segment 4096 --window flattop --overlap 75% run.uff#2\n"
    "  psdbands-psd --scale 50 --units g --resolution 2 accelerometers.wav",
};

// The overlap of neighbouring segments when none is given, in per cent.
inline constexpr double DEFAULT_OVERLAP_PERCENT = 50.0;
// The segment when neither --segment nor --resolution is given: the reference's default.
inline constexpr std::int64_t DEFAULT_SEGMENT = 256;

struct PsdOptions {
    std::optional<double> resolution;                  // --resolution DF, Hz; > 0
    std::optional<std::int64_t> segment;               // --segment N; >= 2
    double overlap_percent = DEFAULT_OVERLAP_PERCENT;  // 0 <= P < 100
    WindowKind window = WindowKind::hann;
    Detrend detrend = Detrend::constant;
    std::vector<std::string> columns;  // delimited text: the channels; empty: every one
    std::optional<double> rate;        // delimited text without a time column
    std::optional<double> scale;       // engineering units per unit of the file's values
    std::string units;                 // the amplitude unit; empty: the file's own
    bool force = false;
    std::vector<std::string> files;
};

using PsdCommandLine = ParsedCommandLine<PsdOptions>;

// argv[0] is the program's name. Refused: --resolution with --segment, a
// resolution or rate or scale that is not above 0, a segment below 2, an overlap
// outside 0 % to below 100 %, an unknown window or detrend, and no FILE.
PsdCommandLine parse_psd_command_line(int argc, const char* const* argv);

}  // namespace psdbands
