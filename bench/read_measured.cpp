// What psdbands-plot does before it draws: reads each file named as the programs
// read a measured file (up to 1,000,000 points) and condenses it into its band
// report, then ends without writing. bench/plot.sh times psdbands-plot beside it.
#include <cstdio>
#include <memory>

#include "cli/measured_file.h"
#include "cli/point_limits.h"

int main(int argc, char** argv) {
    int status = 0;
    for (int k = 1; k < argc; ++k) {
        int error_number = 0;
        const std::unique_ptr<psdbands::MeasuredFile> file =
            psdbands::read_measured_file(argv[k], psdbands::LARGE_POINT_LIMIT, error_number);
        if (file == nullptr || file->report.band_count == 0) status = 1;  // so that nothing is left out
    }
    return status;
}
