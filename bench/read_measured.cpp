// What psdbands-plot does before it draws: reads each file named as the programs
// read a measured file (up to 1,000,000 points) and condenses each spectrum into
// its band report, then ends without writing. bench/plot.sh times psdbands-plot
// beside it; bench/check.sh psdbands-check.
#include "measured/measured_file.h"
#include "measured/point_limits.h"

int main(int argc, char** argv) {
    int status = 0;
    for (int k = 1; k < argc; ++k) {
        int error_number = 0;
        psdbands::MeasuredInput input;
        if (!psdbands::read_measured_input(argv[k], {psdbands::LARGE_POINT_LIMIT, {}}, input, error_number)) status = 1;
        for (const psdbands::MeasuredFile& file : input.spectra) {
            if (file.report.band_count == 0) status = 1;  // so that nothing is left out
        }
    }
    return status;
}
