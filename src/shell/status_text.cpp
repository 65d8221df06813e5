// The exit statuses in --help, made from STATUS_ORDER.
#include "shell/status_text.h"

#include <iterator>

#include "core/exit_status.h"

namespace psdbands {

namespace {

// A status as the shell shows it: EXIT_WRITE_FAILED is 255 on POSIX.
int shown_status(int status) { return status == EXIT_WRITE_FAILED ? 255 : status; }

const StatusReason* reason_of(int status, const StatusReason* reasons, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (reasons[i].status == status) return &reasons[i];
    }
    return nullptr;
}

// text broken at spaces into lines of at most width (a longer word stands alone).
std::string wrapped(const std::string& text, std::size_t width) {
    std::string lines;
    std::size_t line_start = 0;
    std::string line;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            const std::string word = text.substr(line_start, i - line_start);
            line_start = i + 1;
            if (!line.empty() && line.size() + 1 + word.size() > width) {
                lines += line + "\n";
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
    }
    return lines + line + "\n";
}

}  // namespace

std::string status_text(const StatusReason* reasons, std::size_t count, bool over_several, std::size_t width) {
    std::string text = "Exit status:";
    std::string order;
    const char* separator = " ";
    for (auto status = std::rbegin(STATUS_ORDER); status != std::rend(STATUS_ORDER); ++status) {
        const StatusReason* reason = reason_of(*status, reasons, count);
        if (reason == nullptr) continue;
        text += separator + std::to_string(shown_status(*status)) + " " + reason->reason;
        separator = "; ";
        order = std::to_string(shown_status(*status)) + (order.empty() ? "" : ", ") + order;
    }
    text += ".";
    if (over_several) text += " Over several files the first of " + order + " wins.";
    return width == 0 ? text : wrapped(text, width);
}

}  // namespace psdbands
