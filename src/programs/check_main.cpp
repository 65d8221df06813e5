// psdbands-check --profile FILE [--alarm DB] [--abort DB] [--units TEXT] [--title TEXT]
// [FILE...]: checks each measured PSD file against the reference profile, band by
// band, writing its table and picture beside it and one summary line per file.
#include "programs/check_options.h"
#include "programs/check_run.h"
#include "shell/program_main.h"

int main(int argc, char** argv) {
    using namespace psdbands;
    return program_main(CHECK_PROGRAM.name, argc, argv, parse_check_command_line, run_check);
}
