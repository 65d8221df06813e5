// The exit statuses as --help words them: each program gives the reason of each
// of its statuses, and the list is ordered, and the order over several files
// told, from STATUS_ORDER alone, so that no program writes them by hand.
#pragma once

#include <cstddef>
#include <string>

namespace psdbands {

// One status of a program and what it means there.
struct StatusReason {
    int status;          // an EXIT_ constant of core/exit_status.h
    const char* reason;  // "every picture drawn from its whole file"
};

// "Exit status: 0 <reason>; 2 <reason>; ...; 255 <reason>.", from the status a
// script hears last in STATUS_ORDER to the one it hears first (EXIT_WRITE_FAILED
// shown as 255); with over_several, then " Over several files the first of 255,
// 64, 1, 2, 0 wins.". A width above 0 breaks the text into lines no longer than
// width where it can, each line ended; 0 gives one line without an end.
std::string status_text(const StatusReason* reasons, std::size_t count, bool over_several, std::size_t width = 0);

}  // namespace psdbands
