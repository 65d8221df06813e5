// Forward, buffered reading of the input stream, a byte at a time or by scanning
// the buffered bytes in place, with the line and column of the current byte for
// messages. The only look-back is the current byte itself, which stays current
// until the reading moves past it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "spectrum/word_scan.h"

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

struct SourcePosition {
    std::int64_t line;    // 1-based; a line ends after each line feed
    std::int64_t column;  // 1-based byte within the line
};

class ByteSource {
  public:
    // Binds to file, at its start, and makes its first byte current.
    void start(std::FILE* file);

    bool reads(const std::FILE* file) const { return file_ == file && file_ != nullptr; }

    // The current byte (0..255), or END_OF_INPUT.
    int current() const { return current_; }

    // Moves past the current byte and returns the new current one.
    int next() {
        if (ptr_ < end_) return current_ = *ptr_++;
        return current_ = refill();
    }

    // Moves past whitespace, counting line feeds; returns the new current byte.
    int skip_whitespace() {
        if (char_class(current_) != CharClass::whitespace) return current_;
        // The buffered bytes end with STOP_BYTE and room for a word after it, so
        // this scan stops at the first byte that is not whitespace, or at the
        // end of the buffer, without a bounds check.
        const unsigned char* p = ptr_ - 1;  // the current byte
        for (;;) {
            int spaces;
            do {
                spaces = leading_spaces(p);
                p += spaces;
            } while (spaces == WORD_BYTES);
            if (char_class(*p) != CharClass::whitespace) {
                move_to(p);
                if (char_class(current_) != CharClass::whitespace) return current_;
                p = ptr_ - 1;  // a new chunk that opens with whitespace
                continue;
            }
            if (*p == '\n') {
                ++line_;
                line_start_ = buffer_offset_ + (p - buffer_) + 1;
            }
            ++p;
        }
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
        if (current_ != END_OF_INPUT && static_cast<std::size_t>(end_ - ptr_) < count)
            look_ahead(count);
        return buffered();
    }

    // The current byte and the bytes buffered after it, without reading more:
    // the fast ways take what a read brought and leave the next read to the
    // number-by-number way, which comes after them. Invalidated like a window.
    Window buffered() const {
        if (current_ == END_OF_INPUT) return {end_, end_};
        return {ptr_ - 1, end_};
    }

    // Makes the byte at `at` current: a byte of the last window, or its end (then
    // the byte after the window, or END_OF_INPUT). The bytes before it must hold
    // no line feed.
    void move_to(const unsigned char* at) {
        if (at < end_) {
            ptr_ = at + 1;
            current_ = *at;
        } else {
            ptr_ = end_;
            current_ = refill();
        }
    }

    // Moves to `at` in the last window, or its end, over bytes that hold
    // line_feeds line feeds, the last of them at last_line_feed (unused when
    // line_feeds is 0).
    void move_over(const unsigned char* at, std::int64_t line_feeds,
                   const unsigned char* last_line_feed) {
        if (line_feeds > 0) {
            line_ += line_feeds;
            line_start_ = buffer_offset_ + (last_line_feed - buffer_) + 1;
        }
        move_to(at);
    }

    // Consumes one header line: up to and including a line feed, at most
    // room - 1 bytes, or up to the end of input. Stores them, terminated, in line.
    void read_line(char* line, int room);

    // Moves past a UTF-8 byte-order mark (EF BB BF) when one is current.
    void skip_byte_order_mark();

    SourcePosition position() const;

    // True once the stream failed other than at end of file; then it reads as ended.
    bool failed() const { return error_number_ != 0; }
    int error_number() const { return error_number_; }

    static constexpr std::size_t CHUNK = 64 * 1024;  // bytes per read

  private:
    static constexpr unsigned char STOP_BYTE = 0;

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
    std::int64_t offset() const;  // of the current byte, from the start of the file
    void start_new_line() {
        ++line_;
        line_start_ = offset() + 1;
    }

    std::FILE* file_ = nullptr;
    unsigned char buffer_[CHUNK + WORD_BYTES];  // the bytes read, then STOP_BYTE
    const unsigned char* ptr_ = buffer_;  // just past the current byte when it is in the buffer
    const unsigned char* end_ = buffer_;
    std::int64_t buffer_offset_ = 0;  // file offset of buffer_[0]
    int current_ = END_OF_INPUT;
    bool drained_ = false;  // the stream has nothing more to give
    int error_number_ = 0;
    std::int64_t line_ = 1;
    std::int64_t line_start_ = 0;  // file offset of the current line's first byte
};

}  // namespace psdbands
