// Buffered byte reading of the input stream (see byte_source.h).
#include "spectrum/byte_source.h"

#include <cerrno>
#include <cstring>

namespace psdbands {

// ptr_ starts equal to end_, so the closing next() reaches refill() and reads the first chunk, and
// mark_end() meanwhile puts STOP_BYTE at buffer_[0].
void ByteSource::start(std::FILE* file) {
    file_ = file;
    ptr_ = end_ = buffer_;
    mark_end();
    buffer_offset_ = 0;
    drained_ = false;
    error_number_ = 0;
    line_ = 1;
    line_start_ = 0;
    current_ = END_OF_INPUT;
    next();
}

std::size_t ByteSource::fill(std::size_t room) {
    // errno is cleared first, so a failed read that sets no errno is told as EIO rather than by an
    // older value; a short read that did not fail leaves the source open.
    errno = 0;
    const std::size_t got = std::fread(const_cast<unsigned char*>(end_), 1, room, file_);
    end_ += got;
    mark_end();
    if (got < room && std::ferror(file_)) {
        drained_ = true;
        error_number_ = errno != 0 ? errno : EIO;
    } else if (got == 0) {
        drained_ = true;
    }
    return got;
}

int ByteSource::refill() {
    if (drained_ || file_ == nullptr) return END_OF_INPUT;
    // The whole consumed buffer is counted into the file offset, so after a 65536-byte chunk
    // buffer_[0] stands at offset 65536.
    buffer_offset_ += end_ - buffer_;
    ptr_ = end_ = buffer_;
    if (fill(CHUNK) == 0) return END_OF_INPUT;
    return *ptr_++;
}

void ByteSource::look_ahead(std::size_t count) {
    if (current_ == END_OF_INPUT || drained_ || static_cast<std::size_t>(end_ - ptr_) >= count)
        return;
    // Keep the current byte and what follows it, and fill the rest of the buffer.
    const unsigned char* keep = ptr_ - 1;
    const std::size_t kept = static_cast<std::size_t>(end_ - keep);
    std::memmove(buffer_, keep, kept);
    // The kept bytes move from keep down to buffer_[0], so the offset of buffer_[0] grows by keep
    // - buffer_.
    buffer_offset_ += keep - buffer_;
    ptr_ = buffer_ + 1;
    end_ = buffer_ + kept;
    while (!drained_ && static_cast<std::size_t>(end_ - ptr_) < count)
        fill(CHUNK - static_cast<std::size_t>(end_ - buffer_));
}

void ByteSource::read_line(char* line, int room) {
    int stored = 0;
    while (stored < room - 1 && current_ != END_OF_INPUT) {
        const int c = current_;
        line[stored++] = static_cast<char>(c);
        // start_new_line runs while the line feed is still current, so the new line starts one
        // past the line feed's offset.
        if (c == '\n') start_new_line();
        next();
        if (c == '\n') break;
    }
    if (stored > 0) line[stored] = '\0';
}

void ByteSource::skip_byte_order_mark() {
    if (current_ != 0xEF) return;
    look_ahead(2);
    if (end_ - ptr_ >= 2 && ptr_[0] == 0xBB && ptr_[1] == 0xBF) {
        next();
        next();
        next();
    }
}

std::int64_t ByteSource::offset() const {
    if (current_ == END_OF_INPUT) return buffer_offset_ + (end_ - buffer_);
    return buffer_offset_ + (ptr_ - buffer_) - 1;
}

// A byte at offset 12, on a line whose first byte is at offset 10, is column 3.
SourcePosition ByteSource::position() const { return {line_, offset() - line_start_ + 1}; }

}  // namespace psdbands
