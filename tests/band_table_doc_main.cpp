// Remakes docs/bands.md from the band table: band_table_doc PATH writes the file.
#include <cstdio>
#include <fstream>

#include "band_table_markdown.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: band_table_doc PATH\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << psdbands::test::band_table_markdown();
    out.close();
    if (!out) {
        std::fprintf(stderr, "band_table_doc: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
