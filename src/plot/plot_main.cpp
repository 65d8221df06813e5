// psdbands-plot [--units TEXT] [--title TEXT] [--columns A,B] FILE...: reads each
// file named (bare pairs as psdbands reads "a.in", delimited text, universal files)
// and draws each narrowband PSD it holds with the band means psdbands would report
// into a picture beside it, the file's name with the extension changed to ".svg"
// (".N.svg" for record N of a universal file); with no file named, "a.in" into
// "a.svg". Prints the name of each picture written, and the reason for any failure
// on standard error, naming the file.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/measured_file.h"
#include "cli/output_path.h"
#include "cli/point_limits.h"
#include "cli/program_io.h"
#include "cli/program_main.h"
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

// The pictures this run wrote, so that two inputs with one picture name do not
// draw over each other ("run1.txt" and "run1.dat" both give "run1.svg").
std::vector<std::string> pictures_written;

// Whether drawing input_path into picture_path would replace the input (a picture
// named like it, or a link to it) or a picture this run drew from another file;
// says so on standard error when it would.
bool picture_would_replace(const std::string& input_path, const std::string& picture_path) {
    if (same_file(input_path.c_str(), picture_path.c_str())) {
        say(PROGRAM, replaces_input_text(input_path, picture_path, "drawn", "picture"));
        return true;
    }
    for (const std::string& earlier : pictures_written) {
        if (!same_file(earlier.c_str(), picture_path.c_str())) continue;
        say(PROGRAM, earlier_output_text(picture_path, "picture", input_path, "drawn"));
        return true;
    }
    return false;
}

// Writes the picture. Returns EXIT_COMPLETE, or the status of the failure it reported.
int write_picture(const std::string& picture_path, const std::string& svg) {
    const OutputWrite written = write_output_file(PROGRAM, picture_path, svg);
    if (written != OutputWrite::not_created) pictures_written.push_back(picture_path);
    return output_write_status(written);
}

// Draws one spectrum of input_path into its picture. Returns its exit status.
int plot_spectrum(const std::string& input_path, const MeasuredFile& file, const PlotOptions& options) {
    if (!file.refusal.empty()) {
        say(PROGRAM, file.refusal);
        return EXIT_NOT_DONE;
    }
    const std::string picture_path = output_beside(file, PICTURE_EXTENSION);
    if (picture_would_replace(input_path, picture_path)) return EXIT_NOT_DONE;
    // Said on standard error before any failure of the picture, and in the
    // picture's captions in the same words.
    for (const std::string& note : file.notes) say(PROGRAM, note);
    say(PROGRAM, file.read_stop);
    say(PROGRAM, file.shortfall);

    const std::string name = spectrum_title(file);
    const std::string units = spectrum_units(options.units, file, DEFAULT_UNITS);
    const PlotInput input = plot_input(name, file, units, options.title);
    const int write_status = write_picture(picture_path, svg_text(build_plot_picture(input)));
    if (write_status != EXIT_COMPLETE) return write_status;  // wins over an early stop
    std::printf("Wrote %s\n", shown_name(picture_path).c_str());
    return report_is_whole(file.spectrum.stop.end, file.report.shortfall) ? EXIT_COMPLETE : EXIT_PARTIAL_INPUT;
}

// Reads one input file and draws each spectrum it holds. Returns its exit status.
int plot_file(const std::string& input_path, const PlotOptions& options) {
    if (path_beside(input_path, PICTURE_EXTENSION).empty()) {
        say(PROGRAM, names_no_file_text(input_path, "draw beside"));
        return EXIT_NOT_DONE;
    }
    int open_error = 0;
    MeasuredInput input;
    if (!read_measured_input(input_path, {PLOT_POINT_LIMIT, options.columns}, input, open_error)) {
        say(PROGRAM, file_problem_text("cannot open", input_path, open_error));
        return EXIT_NOT_DONE;
    }
    for (const std::string& note : input.notes) say(PROGRAM, note);
    int status = EXIT_COMPLETE;
    for (const MeasuredFile& file : input.spectra)
        status = worse_status(status, plot_spectrum(input.path, file, options));
    return status;
}

int run_plot(const PlotOptions& options) {
    if (options.files.empty()) return plot_file(PSDBANDS_INPUT, options);
    int status = EXIT_COMPLETE;
    for (const std::string& file : options.files) status = worse_status(status, plot_file(file, options));
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    return program_main(PROGRAM, argc, argv, parse_plot_command_line, run_plot);
}
