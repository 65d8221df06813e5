// Prints the tolerance factor k of P95/50, one "n,k" line per count of files, k as
// the shortest text that reads back to the same double:
//   psdbands_tolerance_table          k as psdbands-envelope takes it, 2 to 2,000 files
//   psdbands_tolerance_table boost    k from Boost.Math alone, with this platform's
//                                     maths library, 2 to 2,000 files and larger
//                                     counts up to 1,000,000
//   psdbands_tolerance_table z        z, the normal quantile in k, alone
// tools/windows-check compares both between the Linux and the Windows build; the
// second, on Linux, is what src/envelope/p95_50_factors.cpp was written from.
#include <cstdio>
#include <cstring>

#include "text/csv_table.h"
#include "envelope/p95_50_factors.h"
#include "envelope/tolerance_factor.h"

namespace {

constexpr int LARGEST_COUNT = 1000000;

void print_factor(int count, bool boost_alone) {
    using namespace psdbands;
    const double k = boost_alone ? computed_tolerance_factor(count, P95_50_COVERAGE, P95_50_CONFIDENCE)
                                 : one_sided_tolerance_factor(count, P95_50_COVERAGE, P95_50_CONFIDENCE);
    std::printf("%d,%s\n", count, csv_number(k).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "z") == 0) {
        std::printf("%s\n", psdbands::csv_number(psdbands::coverage_quantile(psdbands::P95_50_COVERAGE)).c_str());
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const bool boost_alone = argc > 1 && std::strcmp(argv[1], "boost") == 0;
    for (int count = 2; count <= psdbands::P95_50_LISTED_COUNTS; ++count) print_factor(count, boost_alone);
    // Beyond, a count at 1, 2 and 5 of every decade and one less than each.
    if (boost_alone)
        for (int decade = 10000; decade <= LARGEST_COUNT; decade *= 10)
            for (int count : {decade / 5 - 1, decade / 5, decade / 2 - 1, decade / 2, decade - 1, decade})
                if (count > psdbands::P95_50_LISTED_COUNTS) print_factor(count, true);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
