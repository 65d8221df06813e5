// psdbands-plot's options: --units, --title, --columns and the files to draw.
#include "plot/plot_options.h"

namespace psdbands {

PlotCommandLine parse_plot_command_line(int argc, const char* const* argv) {
    return parse_command_line<PlotOptions>(PLOT_PROGRAM, argc, argv, [](CommandLine& line, PlotOptions& options) {
        line.text("--units", "TEXT", options.units,
                  "Unit of the PSD's values: the axis reads PSD (TEXT²/Hz), the rms values TEXT rms "
                  "(default: the unit the file names, else EU)",
                  Empty::refused)
            .text("--title", "TEXT", options.title, "Title of every picture (default: PSD of FILE)")
            .columns(options.columns)
            .flag("--force", options.force, FORCE_HELP)
            .files("FILE", options.files, "Spectrum to draw (default a.in)");
    });
}

}  // namespace psdbands
