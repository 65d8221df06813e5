// psdbands-plot's command line: the options and the files to draw.
#pragma once

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "text/program_names.h"
#include "picture/picture_model.h"

namespace psdbands {

inline constexpr StatusReason PLOT_STATUSES[] = {
    {EXIT_COMPLETE, "every picture drawn from its whole file"},
    {EXIT_PARTIAL_INPUT, "reading stopped early in a file (its picture shows the points read; an overlay leaves "
                         "it out)"},
    {EXIT_NOT_DONE, "a file could not be read or a picture not created, or it would replace a file that is not "
                    "an earlier output of psdbands-plot (see --force) or a file the run reads"},
    {EXIT_USAGE, "bad options (nothing is read or written)"},
    {EXIT_WRITE_FAILED, "writing a picture or standard output failed"},
};

inline constexpr ProgramText PLOT_PROGRAM = {
    PLOT_PROGRAM_NAME,
    "Draws the PSD in each FILE (frequency in Hz and PSD pairs, delimited text or a "
    "universal file) with its one-twelfth-octave band means as a staircase, into an SVG "
    "picture beside it: FILE with its extension changed to .svg, and FILE.N.svg for each "
    "record N of a universal file (FILE#N draws record N alone). With no FILE, a.in into a.svg. "
    "With --overlay, the band means of every FILE in one picture, NAME.svg.",
    PLOT_STATUSES,
    std::size(PLOT_STATUSES),
    // Examples: the foot of --help, ahead of the manual (man psdbands-plot).
    "\nExamples:\n"
    "  psdbands-plot --units g run7.csv             draws run7.svg\n"
    "  psdbands-plot --png --pdf flight.uff#3       flight.3.svg, .png and .pdf\n"
    "  psdbands-plot --overlay -o runs run_*.txt    every run in runs.svg",
};

// The overlay's outputs when -o is not given: overlay.svg.
inline constexpr char DEFAULT_OVERLAY_NAME[] = "overlay";

struct PlotOptions {
    std::string units;                 // as given (psd_units.h reads it); empty: not given (the file's unit, else EU)
    std::optional<std::string> title;  // replaces the default title on every picture, even when empty
    ColumnChoice columns;              // of delimited text: the frequency's and the PSD's
    bool overlay = false;              // every file in one picture, NAME.svg
    std::optional<std::string> name;   // -o NAME, with --overlay only; never empty; none: "overlay"
    bool png = false;                  // a PNG beside each SVG (a build with librsvg)
    bool pdf = false;                  // a PDF beside each SVG (a build with librsvg)
    std::vector<std::string> files;    // in the order named; "a.in" when none is (not with --overlay)
    bool force = false;                // replaces a file that is not an earlier output of the program
};

using PlotCommandLine = ParsedCommandLine<PlotOptions>;

// argv[0] is the program's name. "--" ends the options: every word after it names
// a file, even one that starts with "-". Refused: -o without --overlay, --overlay
// without files, and --png or --pdf in a build without librsvg (the line says what
// rsvg-convert command makes the file instead).
PlotCommandLine parse_plot_command_line(int argc, const char* const* argv);

}  // namespace psdbands
