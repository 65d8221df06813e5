// Lines of an input, one at a time, over the core's buffered byte source. A line
// ends at an LF, a CR LF or a lone CR, as lines count in every message; offsets
// count bytes from the start of the input, a byte-order mark included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/byte_source.h"

namespace psdbands {

// The most bytes of one line held at once; a longer line is cut there.
inline constexpr std::size_t MAX_LINE_BYTES = ByteSource::CHUNK - 1;

struct TextLine {
    const unsigned char* first;  // the line's first byte
    const unsigned char* end;    // past its last byte, before its line end
    const unsigned char* after;  // past its line end: end when it has none
    std::int64_t offset;         // of first
    bool cut;                    // longer than MAX_LINE_BYTES: these are its first bytes, the rest is skipped
};

class LineSource {
  public:
    // Binds to stream from where it stands, or to the size bytes at bytes.
    void start(std::FILE* stream);
    void start(const unsigned char* bytes, std::size_t size);

    // The next line, consumed; false at the end of the input. Its bytes stay valid
    // until the next call.
    bool next(TextLine& line);

    // The bytes of the input from the current one on, at most MAX_LINE_BYTES + 1 of
    // them, without consuming any. Invalidated by the next call.
    ByteSource::Window ahead();

    // Moves to offset, which lies in the window ahead() gave last.
    void skip_to(std::int64_t offset);

    // The bytes themselves, from the line after the last one handed out, for binary
    // data and for scans in place.
    ByteSource& bytes() {
        settle();
        return source_;
    }

  private:
    // The last line handed out stays in the buffer until the next call: moving past
    // it could fill the buffer anew.
    void settle() {
        if (pending_ != nullptr) source_.move_to(pending_);
        pending_ = nullptr;
    }
    void skip_rest_of_line();

    ByteSource source_;
    const unsigned char* pending_ = nullptr;  // where the next line starts, once moved to
    bool in_cut_line_ = false;                // the last line was cut: its rest comes first
};

// The first line end (LF or CR) in first..end, or end.
const unsigned char* find_line_end(const unsigned char* first, const unsigned char* end);

// Bytes of the line end at at (LF, CR or CR LF) within at..end: 1 or 2.
inline int line_end_bytes(const unsigned char* at, const unsigned char* end) {
    return *at == '\r' && at + 1 < end && at[1] == '\n' ? 2 : 1;
}

}  // namespace psdbands
