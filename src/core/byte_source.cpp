// Buffered reading of a stream or of bytes in memory: filling the buffer, keeping
// the bytes a scan in place needs, header lines and the byte-order mark (see
// byte_source.h).
#include "core/byte_source.h"

#include "core/byte_order_mark.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace psdbands {

void ByteSource::start(std::FILE* file) {
    file_ = file;
    bytes_ = nullptr;
    bytes_left_ = 0;
    restart();
}

void ByteSource::start(const unsigned char* bytes, std::size_t size) {
    file_ = nullptr;
    bytes_ = bytes;
    bytes_left_ = size;
    restart();
}

void ByteSource::restart() {
    ptr_ = end_ = buffer_;
    mark_end();
    buffer_offset_ = 0;
    drained_ = false;
    error_number_ = 0;
    current_ = END_OF_INPUT;
    next();
}

std::size_t ByteSource::fill(std::size_t room) {
    if (file_ == nullptr) {
        const std::size_t got = std::min(room, bytes_left_);
        if (got > 0) std::memcpy(const_cast<unsigned char*>(end_), bytes_, got);
        bytes_ += got;
        bytes_left_ -= got;
        end_ += got;
        mark_end();
        drained_ = got == 0;
        return got;
    }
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
    if (drained_) return END_OF_INPUT;
    buffer_offset_ += end_ - buffer_;
    ptr_ = end_ = buffer_;
    if (fill(CHUNK) == 0) return END_OF_INPUT;
    return *ptr_++;
}

void ByteSource::look_ahead(std::size_t count) {
    if (current_ == END_OF_INPUT || drained_ || static_cast<std::size_t>(end_ - ptr_) >= count) return;
    // Keep the current byte and what follows it, and fill the rest of the buffer.
    const unsigned char* keep = ptr_ - 1;
    const std::size_t kept = static_cast<std::size_t>(end_ - keep);
    std::memmove(buffer_, keep, kept);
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
        next();
        if (c == '\n') break;
    }
    if (stored > 0) line[stored] = '\0';
}

void ByteSource::skip_byte_order_mark() {
    if (current_ != BYTE_ORDER_MARK[0]) return;
    look_ahead(2);
    if (end_ - ptr_ >= 2 && ptr_[0] == BYTE_ORDER_MARK[1] && ptr_[1] == BYTE_ORDER_MARK[2]) {
        next();
        next();
        next();
    }
}

}  // namespace psdbands
