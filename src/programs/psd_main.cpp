// psdbands-psd [--resolution DF | --segment N] [--overlap P%] [--window NAME]
// [--detrend WAY] [--columns A,B] [--rate FS] [--scale K] [--units TEXT] [--force]
// FILE...: the PSD of each channel of each time history, by Welch's method, into
// FILE.psd.csv beside it (FILE.N.psd.csv per record, FILE.CHANNEL.psd.csv per channel).
#include "shell/program_main.h"
#include "programs/psd_options.h"
#include "programs/psd_run.h"

int main(int argc, char** argv) {
    using namespace psdbands;
    return program_main(PSD_PROGRAM.name, argc, argv, parse_psd_command_line, run_psd);
}
