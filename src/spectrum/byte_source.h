// Forward, buffered reading of the input stream a byte at a time, with the line
// and column of the current byte for messages. The only look-back is the
// current byte itself, which stays current until next() moves past it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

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
        int c = current_;
        while (char_class(c) == CharClass::whitespace) {
            if (c == '\n') start_new_line();
            c = next();
        }
        return c;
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

  private:
    static constexpr std::size_t CHUNK = 64 * 1024;

    int refill();
    // Makes the count bytes after the current one visible in the buffer, as far
    // as the input holds them.
    void look_ahead(std::size_t count);
    std::int64_t offset() const;  // of the current byte, from the start of the file
    void start_new_line() {
        ++line_;
        line_start_ = offset() + 1;
    }

    std::FILE* file_ = nullptr;
    unsigned char buffer_[CHUNK];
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
