// The floor psdbands-check is measured against on a large file: reads the file
// named with the programs' reader, up to 1,000,000 points, and does nothing else.
// Built and linked like the programs, so that the two differ only in the check.
#include <cstdio>

#include "core/spectrum_reader.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr) return 1;
    psdbands::SpectrumValues values;
    psdbands::read_spectrum_values(file, {1000000}, values);
    std::fclose(file);
    return values.frequency.empty() ? 1 : 0;  // so that the reading cannot be left out
}
