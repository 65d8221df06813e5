// Which of two statuses wins, by their place in STATUS_ORDER.
#include "core/exit_status.h"

namespace psdbands {

namespace {

constexpr int EIGHT_BIT_WRITE_FAILED = 255;

// The place of status in STATUS_ORDER; past the end for a status not listed.
int rank(int status) {
    if (status == EIGHT_BIT_WRITE_FAILED) status = EXIT_WRITE_FAILED;
    int place = 0;
    for (const int listed : STATUS_ORDER) {
        if (listed == status) return place;
        ++place;
    }
    return place;
}

}  // namespace

int worse_status(int a, int b) { return rank(b) < rank(a) ? b : a; }

}  // namespace psdbands
