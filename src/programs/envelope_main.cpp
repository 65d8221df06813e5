// psdbands-envelope [-o NAME] [--units TEXT] [--title TEXT] [--columns A,B] [--partial]
// [--merge] [--files-from LIST] [FILE...]: condenses each spectrum of the files into
// bands as psdbands does and writes, per band over the spectra, the count, minimum,
// mean, maximum and P95/50 to NAME.csv, draws them in NAME.svg, and writes the
// maximum as a breakpoint profile to NAME.profile.txt; or the statistics alone to
// NAME.partial, merged later.
#include "shell/program_main.h"
#include "programs/envelope_options.h"
#include "programs/envelope_run.h"

int main(int argc, char** argv) {
    using namespace psdbands;
    return program_main(ENVELOPE_PROGRAM.name, argc, argv, parse_envelope_command_line, run_envelope);
}
