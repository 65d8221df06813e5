// Forward, buffered reading of an input stream or of bytes in memory, a byte at a
// time or by scanning the buffered bytes in place, and the offset of the current
// byte. The only look-back is the current byte itself, which stays current until
// the reading moves past it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/word_scan.h"

namespace psdbands {

inline constexpr int END_OF_INPUT = -1;

enum class CharClass : unsigned char { other, whitespace, digit, sign, point, end };

// Classes of the byte values 0..255, and END_OF_INPUT at index 0.
inline constexpr std::array<CharClass, 257> CHAR_CLASSES = [] {
    std::array<CharClass, 257> classes{};
    classes[0] = CharClass::end;
    for (int c : {' ', '\t', '\n', '\v', '\f', '\r'}) classes[c + 1] = CharClass::whitespace;
    for (int c = '0'; c <= '9'; ++c) classes[c + 1] = CharClass::digit;
    classes['+' + 1] = CharClass::sign;
    classes['-' + 1] = CharClass::sign;
    classes['.' + 1] = CharClass::point;
    return classes;
}();

// c is a byte value 0..255 or END_OF_INPUT.
inline CharClass char_class(int c) { return CHAR_CLASSES[static_cast<std::size_t>(c + 1)]; }

class ByteSource {
  public:
    // Binds to file, from where it stands, and makes its first byte current.
    void start(std::FILE* file);
    // Binds to the size bytes at bytes, which must outlive the reading, and makes
    // the first current.
    void start(const unsigned char* bytes, std::size_t size);

    // The current byte (0..255), or END_OF_INPUT.
    int current() const { return current_; }

    // Moves past the current byte and returns the new current one.
    int next() {
        if (ptr_ < end_) return current_ = *ptr_++;
        return current_ = refill();
    }

    // Moves past whitespace; returns the new current byte.
    int skip_whitespace() {
        while (char_class(current_) == CharClass::whitespace) {
            // The buffered bytes end with STOP_BYTE, which is no whitespace, and room
            // for a word after it: this scan stops at the first byte that is not
            // whitespace, or at the end of the buffer, without a bounds check.
            const unsigned char* p = ptr_;  // the byte after the current one
            for (;;) {
                const int spaces = leading_spaces(p);
                p += spaces;
                if (spaces == WORD_BYTES) continue;
                if (char_class(*p) != CharClass::whitespace) break;
                ++p;
            }
            move_to(p);
        }
        return current_;
    }

    // The current byte and the buffered bytes after it, for a scan in place.
    // first == end only at the end of input.
    struct Window {
        const unsigned char* first;  // the current byte
        const unsigned char* end;    // past the last buffered byte
    };

    // A window that holds at least count bytes after the current one, or all
    // that the input has left; count is at most CHUNK - 1. Invalidated by any
    // other call that moves.
    Window window(std::size_t count) {
        if (current_ != END_OF_INPUT && static_cast<std::size_t>(end_ - ptr_) < count) look_ahead(count);
        return buffered();
    }

    // The current byte and the bytes buffered after it, without reading more:
    // the fast way takes what a read brought and leaves the next read to the
    // number-by-number way, which comes after it. Invalidated like a window.
    Window buffered() const {
        if (current_ == END_OF_INPUT) return {end_, end_};
        return {ptr_ - 1, end_};
    }

    // Makes the byte at `at` current: a byte of the last window, or its end (then
    // the byte after the window, or END_OF_INPUT).
    void move_to(const unsigned char* at) {
        if (at < end_) {
            ptr_ = at + 1;
            current_ = *at;
        } else {
            ptr_ = end_;
            current_ = refill();
        }
    }

    // Consumes one header line: up to and including a line feed, at most
    // room - 1 bytes, or up to the end of input. Stores them, terminated, in line.
    void read_line(char* line, int room);

    // Moves past a UTF-8 byte-order mark (EF BB BF) when one is current.
    void skip_byte_order_mark();

    // The offset of the current byte from where the reading started; once the
    // input has ended, the count of bytes it held.
    std::int64_t offset() const { return current_ == END_OF_INPUT ? offset_of(end_) : offset_of(ptr_ - 1); }

    // True once the stream failed other than at end of file; then it reads as ended.
    bool failed() const { return error_number_ != 0; }
    int error_number() const { return error_number_; }

    static constexpr std::size_t CHUNK = 64 * 1024;  // bytes per read
    // Bytes past the end of a window that a scan in place may read: they hold no
    // input, and the first of them is neither whitespace nor part of a number.
    static constexpr std::size_t OVERREAD = WORD_BYTES;

  private:
    static constexpr unsigned char STOP_BYTE = 0;

    void restart();
    // Reads the next chunk into the buffer, all bytes before it being consumed;
    // returns its first byte, which becomes current, or END_OF_INPUT.
    int refill();
    // Makes the count bytes after the current one visible in the buffer, as far
    // as the input holds them.
    void look_ahead(std::size_t count);
    // Reads up to room bytes of the stream to end_ and moves end_ past them. A short
    // read that failed, or a read of nothing, drains the source. Returns the count.
    std::size_t fill(std::size_t room);
    // Ends the buffered bytes with a byte that is neither whitespace nor part of
    // a number, so that a scan stops at the buffer's end without a bounds check.
    void mark_end() { buffer_[end_ - buffer_] = STOP_BYTE; }
    std::int64_t offset_of(const unsigned char* p) const { return buffer_offset_ + (p - buffer_); }

    std::FILE* file_ = nullptr;
    const unsigned char* bytes_ = nullptr;  // in memory: the bytes not yet buffered
    std::size_t bytes_left_ = 0;
    unsigned char buffer_[CHUNK + OVERREAD];  // the bytes read, then STOP_BYTE
    const unsigned char* ptr_ = buffer_;      // just past the current byte when it is in the buffer
    const unsigned char* end_ = buffer_;
    std::int64_t buffer_offset_ = 0;  // file offset of buffer_[0]
    int current_ = END_OF_INPUT;
    bool drained_ = false;  // the stream has nothing more to give
    int error_number_ = 0;
};

}  // namespace psdbands
