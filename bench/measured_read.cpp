// Reads one layout of the benchmark's spectrum (bench/measured_inputs.h) through
// read_measured from a stream in memory, times over, for bench/formats.sh to count
// the instructions of read_measured alone with callgrind.
//
//   psdbands_measured_read csv 1
#include <cstdio>
#include <cstdlib>

#include "core/measured_reader.h"
#include "measured_inputs.h"

int main(int argc, char** argv) {
    using namespace psdbands;
    if (argc < 2) return 2;
    std::string bytes = bench::measured_input(argv[1]);
    const int times = argc > 2 ? std::atoi(argv[2]) : 1;
    MeasuredOptions options;
    options.max_points = bench::INPUT_POINTS;
    MeasuredRead read;
    for (int k = 0; k < times; ++k) {
        std::FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
        read_measured(stream, "a.in", options, read);
        std::fclose(stream);
    }
    const bool whole = read.spectra.size() == 1 && read.spectra[0].values.frequency.size() == bench::INPUT_POINTS;
    std::printf("%s: %zu bytes, %s\n", argv[1], bytes.size(), whole ? "every point read" : "NOT every point read");
    return whole ? 0 : 1;
}
