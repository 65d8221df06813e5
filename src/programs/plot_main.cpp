// psdbands-plot [--units TEXT] [--title TEXT] [--columns A,B] [--force] [--overlay] [-o NAME]
// [--png] [--pdf] [FILE...]: reads each file named (bare pairs as psdbands reads "a.in",
// delimited text, universal files) and draws each narrowband PSD it holds with the band
// means psdbands would report into a picture beside it, the file's name with the
// extension changed to ".svg" (".N.svg" for record N of a universal file); with no
// file named, "a.in" into "a.svg"; with --overlay, every spectrum into NAME.svg.
// Prints the name of each output written, and the reason for any failure on standard
// error, naming the file.
#include "shell/program_main.h"
#include "programs/plot_options.h"
#include "programs/plot_run.h"

int main(int argc, char** argv) {
    using namespace psdbands;
    return program_main(PLOT_PROGRAM.name, argc, argv, parse_plot_command_line, run_plot);
}
