// Lines found in the byte source's buffer in place: a line is handed out where it
// lies, and the buffer is filled again only when a line runs past its end.
#include "core/line_source.h"

#include <cstring>

namespace psdbands {

const unsigned char* find_line_end(const unsigned char* first, const unsigned char* end) {
    const auto* lf = static_cast<const unsigned char*>(std::memchr(first, '\n', static_cast<std::size_t>(end - first)));
    const unsigned char* const stop = lf != nullptr ? lf : end;
    const auto* cr =
        static_cast<const unsigned char*>(std::memchr(first, '\r', static_cast<std::size_t>(stop - first)));
    return cr != nullptr ? cr : stop;
}

void LineSource::start(std::FILE* stream) {
    source_.start(stream);
    pending_ = nullptr;
    in_cut_line_ = false;
}

void LineSource::start(const unsigned char* bytes, std::size_t size) {
    source_.start(bytes, size);
    pending_ = nullptr;
    in_cut_line_ = false;
}

ByteSource::Window LineSource::ahead() {
    settle();
    return source_.window(MAX_LINE_BYTES);
}

void LineSource::skip_to(std::int64_t offset) {
    settle();
    const ByteSource::Window window = source_.buffered();
    source_.move_to(window.first + (offset - source_.offset()));
}

void LineSource::skip_rest_of_line() {
    in_cut_line_ = false;
    for (;;) {
        const ByteSource::Window window = source_.window(1);
        if (window.first == window.end) return;
        const unsigned char* const stop = find_line_end(window.first, window.end);
        if (stop < window.end) {
            // A CR that ends the buffered bytes may open a CR LF: look one further.
            if (*stop == '\r' && stop + 1 == window.end) {
                source_.move_to(stop);
                const ByteSource::Window two = source_.window(1);
                source_.move_to(two.first + line_end_bytes(two.first, two.end));
                return;
            }
            source_.move_to(stop + line_end_bytes(stop, window.end));
            return;
        }
        source_.move_to(window.end);
    }
}

bool LineSource::next(TextLine& line) {
    settle();
    if (in_cut_line_) skip_rest_of_line();
    ByteSource::Window window = source_.buffered();
    if (window.first == window.end) return false;
    const unsigned char* stop = find_line_end(window.first, window.end);
    // The line, or the CR LF that may end it, runs past the buffered bytes.
    if (stop == window.end || (*stop == '\r' && stop + 1 == window.end)) {
        window = ahead();
        stop = find_line_end(window.first, window.end);
    }
    line.first = window.first;
    line.offset = source_.offset();
    line.cut = stop == window.end && window.end - window.first > static_cast<std::ptrdiff_t>(MAX_LINE_BYTES);
    line.end = stop;
    line.after = stop == window.end ? stop : stop + line_end_bytes(stop, window.end);
    if (line.cut) {
        // The next call skips the rest, from the line's first byte.
        in_cut_line_ = true;
        return true;
    }
    pending_ = line.after;
    return true;
}

}  // namespace psdbands
