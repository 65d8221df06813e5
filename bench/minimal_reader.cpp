// The floor psdbands is measured against: reads "a.in" to its end through stdio in
// 64 KiB blocks and creates "a.out", doing nothing else. Built and linked like
// psdbands, so that the two differ only in the work psdbands does.
#include <cstddef>
#include <cstdio>

int main() {
    std::FILE* in = std::fopen("a.in", "rb");
    std::FILE* out = std::fopen("a.out", "wb");
    if (in == nullptr || out == nullptr) return 1;
    static unsigned char block[64 * 1024];
    unsigned checksum = 0;  // so that the reads cannot be left out
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0) checksum += block[got - 1];
    std::fclose(in);
    return std::fclose(out) != 0 || checksum == 1u;
}
