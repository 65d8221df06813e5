// psdbands-plot [--units TEXT] [--title TEXT] [--force] FILE...: reads each file named as
// psdbands reads "a.in" and draws its narrowband PSD with the band means psdbands
// would report into a picture beside it, the file's name with the extension changed
// to ".svg"; with no file named, "a.in" into "a.svg". Prints the name of each
// picture written, and the reason for any failure on standard error, naming the file.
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

// Reads one input file and draws its picture. Returns its exit status.
int plot_file(const std::string& input_path, const PlotOptions& options, RunOutputs& outputs) {
    const std::string picture_path = path_beside(input_path, PICTURE_EXTENSION);
    if (picture_path.empty()) {
        say(PROGRAM, names_no_file_text(input_path, "draw beside"));
        return EXIT_NOT_DONE;
    }
    int open_error = 0;
    FileIdentity opened;
    std::FILE* const stream = open_input(input_path.c_str(), open_error, &opened);
    if (stream == nullptr) {
        say(PROGRAM, file_problem_text("cannot open", input_path, open_error));
        return EXIT_NOT_DONE;
    }
    std::string refusal = opened.state == FileState::present && opened.type != FileType::regular
                              ? not_regular_text(input_path)
                              : outputs.refusal(picture_path, "picture", {input_path, opened, "drawn"});
    if (!refusal.empty()) {
        std::fclose(stream);
        say(PROGRAM, refusal);
        return EXIT_NOT_DONE;
    }
    MeasuredFile file;
    read_measured_stream(stream, input_path, PLOT_POINT_LIMIT, file);
    std::fclose(stream);  // everything is read; the result changes nothing
    // Said on standard error before any failure of the picture, and in the
    // picture's captions in the same words.
    say(PROGRAM, file.read_stop);
    for (const std::string& note : file.notes) say(PROGRAM, note);
    say(PROGRAM, file.shortfall);

    const std::string name = shown_name(input_path);
    const PlotInput input = plot_input(name, file, options.units, options.title);
    const int write_status =
        outputs.write({{picture_path, svg_made_by(PROGRAM, svg_text(build_plot_picture(input)))}});
    if (write_status != EXIT_COMPLETE) return write_status;  // wins over an early stop
    std::printf("Wrote %s\n", shown_name(picture_path).c_str());
    return report_is_whole(file.spectrum.stop.end, file.report.shortfall) ? EXIT_COMPLETE
                                                                          : EXIT_PARTIAL_INPUT;
}

int run_plot(const PlotOptions& options) {
    const std::vector<std::string> inputs =
        options.files.empty() ? std::vector<std::string>{PSDBANDS_INPUT} : options.files;
    RunOutputs outputs(PROGRAM, options.force, inputs);
    int status = EXIT_COMPLETE;
    for (const std::string& file : inputs) status = worse_status(status, plot_file(file, options, outputs));
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    return program_main(PROGRAM, argc, argv, parse_plot_command_line, run_plot);
}
