// psdbands: reads "a.in", writes the one-twelfth-octave band report "a.out".
// Takes no arguments (it answers --help and --version, and says what to do
// instead to anything else) and reads no input from the console.
#include "psdbands/arguments.h"
#include "psdbands/run_driver.h"

int main(int argc, char** argv) {
    using namespace psdbands;
    if (argc > 1) return answer_arguments(argc, argv);
    prepare_run();
    if (input_file != nullptr && output_file != nullptr) {
        read_spectrum();
        build_band_table();
        accumulate_bands();
        write_band_report();
    }
    return finish_run();
}
