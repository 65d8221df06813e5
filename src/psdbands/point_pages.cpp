// Pre-faulting the spectrum's pages through madvise(MADV_POPULATE_WRITE) where
// the C library knows it; elsewhere the pages fault in as the points arrive.
#include "psdbands/point_pages.h"

#include <algorithm>
#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace psdbands {

#if defined(__linux__) && defined(MADV_POPULATE_WRITE)

namespace {

// Makes the pages holding count doubles from first ready.
void populate(const double* first, std::int64_t count) {
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0 || count <= 0) return;
    const auto page_mask = static_cast<std::uintptr_t>(page) - 1;
    const auto begin = reinterpret_cast<std::uintptr_t>(first) & ~page_mask;
    const auto end = reinterpret_cast<std::uintptr_t>(first + count);
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

}  // namespace

void prepare_point_pages(std::FILE* file, double* frequency, double* psd, std::int32_t max_points) {
    struct stat status;
    if (file == nullptr || fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return;
    // A point takes at least two bytes (a lone sign and the whitespace that
    // ends it), so a file of n bytes holds at most n / 2 + 1 points.
    const std::int64_t points = std::min<std::int64_t>(max_points, static_cast<std::int64_t>(status.st_size) / 2 + 1);
    populate(frequency, points);
    populate(psd, points);
}

#else

void prepare_point_pages(std::FILE*, double*, double*, std::int32_t) {}

#endif

}  // namespace psdbands
