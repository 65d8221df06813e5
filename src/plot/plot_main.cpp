// psdbands-plot [--units TEXT] [--title TEXT] [--columns A,B] [--force] FILE...: reads
// each file named (bare pairs as psdbands reads "a.in", delimited text, universal
// files) and draws each narrowband PSD it holds with the band means psdbands would
// report into a picture beside it, the file's name with the extension changed to
// ".svg" (".N.svg" for record N of a universal file); with no file named, "a.in" into
// "a.svg". Prints the name of each picture written, and the reason for any failure
// on standard error, naming the file.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/measured_file.h"
#include "cli/output_kinds.h"
#include "cli/output_path.h"
#include "cli/point_limits.h"
#include "cli/program_io.h"
#include "cli/program_main.h"
#include "cli/run_outputs.h"
#include "core/messages.h"
#include "picture/plot_picture.h"
#include "picture/svg_plot.h"
#include "plot/plot_input.h"
#include "plot/plot_options.h"

namespace {

using namespace psdbands;

const char* const PROGRAM = PLOT_PROGRAM.name;
constexpr char PICTURE_EXTENSION[] = ".svg";
// The points a picture takes from its file: those psdbands reads.
constexpr std::int32_t PLOT_POINT_LIMIT = PSDBANDS_POINT_LIMIT;

// Draws one spectrum of the file at path, opened as opened, into its picture.
// Returns its exit status.
int plot_spectrum(const std::string& path, const FileIdentity& opened, const MeasuredFile& file,
                  const PlotOptions& options, RunOutputs& outputs) {
    if (!file.refusal.empty()) {
        say(PROGRAM, file.refusal);
        return EXIT_NOT_DONE;
    }
    const std::string picture_path = output_beside(file, PICTURE_EXTENSION);
    const std::string refusal = outputs.refusal(picture_path, "picture", {path, opened, "drawn"});
    if (!refusal.empty()) {
        say(PROGRAM, refusal);
        return EXIT_NOT_DONE;
    }
    // Said on standard error before any failure of the picture, and in the
    // picture's captions in the same words.
    for (const std::string& note : file.notes) say(PROGRAM, note);
    say(PROGRAM, file.read_stop);
    say(PROGRAM, file.shortfall);

    const std::string name = spectrum_title(file);
    const std::string units = spectrum_units(options.units, file, DEFAULT_UNITS);
    const PlotInput input = plot_input(name, file, units, options.title);
    const int write_status =
        outputs.write({{picture_path, svg_made_by(PROGRAM, svg_text(build_plot_picture(input)))}});
    if (write_status != EXIT_COMPLETE) return write_status;  // wins over an early stop
    std::printf("Wrote %s\n", shown_name(picture_path).c_str());
    return report_is_whole(file.spectrum.stop.end, file.report.shortfall) ? EXIT_COMPLETE : EXIT_PARTIAL_INPUT;
}

// Reads one input file and draws each spectrum it holds. Returns its exit status.
int plot_file(const std::string& input_name, const PlotOptions& options, RunOutputs& outputs) {
    if (path_beside(input_name, PICTURE_EXTENSION).empty()) {
        say(PROGRAM, names_no_file_text(input_name, "draw beside"));
        return EXIT_NOT_DONE;
    }
    MeasuredInput input;
    std::string problem;
    if (!read_regular_input(input_name, {PLOT_POINT_LIMIT, options.columns}, input, problem)) {
        say(PROGRAM, problem);
        return EXIT_NOT_DONE;
    }
    for (const std::string& note : input.notes) say(PROGRAM, note);
    int status = EXIT_COMPLETE;
    for (const MeasuredFile& file : input.spectra)
        status = worse_status(status, plot_spectrum(input.path, input.opened, file, options, outputs));
    return status;
}

int run_plot(const PlotOptions& options) {
    const std::vector<std::string> inputs =
        options.files.empty() ? std::vector<std::string>{PSDBANDS_INPUT} : options.files;
    RunOutputs outputs(PROGRAM, options.force, measured_input_paths(inputs));
    int status = EXIT_COMPLETE;
    for (const std::string& file : inputs) status = worse_status(status, plot_file(file, options, outputs));
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    return program_main(PROGRAM, argc, argv, parse_plot_command_line, run_plot);
}
