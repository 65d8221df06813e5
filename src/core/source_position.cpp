// Counts lines and columns up to a byte of the input: LF, CR LF and a lone CR
// each end a line, and a byte-order mark at the start takes no column.
#include "core/source_position.h"

#include <algorithm>
#include <memory>

#include "core/byte_order_mark.h"

namespace psdbands {

namespace {

// Lines and column of offset in the bytes at bytes[0..size), size >= offset, the
// line count and line start carried from the bytes before them.
struct LineCount {
    std::int64_t line = 1;
    std::int64_t line_start = 0;  // offset of the current line's first byte
    bool after_cr = false;        // the byte before the next one is a CR

    void add(const unsigned char* bytes, std::size_t size, std::int64_t at) {
        for (std::size_t k = 0; k < size; ++k) {
            const unsigned char c = bytes[k];
            // A CR ends a line; an LF does too, unless it completes a CR LF.
            if (c == '\n' && after_cr) {
                line_start = at + static_cast<std::int64_t>(k) + 1;
            } else if (c == '\n' || c == '\r') {
                ++line;
                line_start = at + static_cast<std::int64_t>(k) + 1;
            }
            after_cr = c == '\r';
        }
    }
};

constexpr std::int64_t MARK_BYTES = static_cast<std::int64_t>(BYTE_ORDER_MARK_BYTES);

SourcePosition position_of(const LineCount& count, std::int64_t offset, bool starts_with_mark) {
    std::int64_t column = offset - count.line_start + 1;
    // An editor shows the character after the mark as column 1.
    if (starts_with_mark && count.line == 1 && offset >= MARK_BYTES) column -= MARK_BYTES;
    return {count.line, column};
}

bool opens_with_mark(const unsigned char* bytes, std::size_t size) { return starts_with_byte_order_mark(bytes, size); }

}  // namespace

std::optional<SourcePosition> locate(std::FILE* stream, std::int64_t offset) {
    if (stream == nullptr || std::fseek(stream, 0, SEEK_SET) != 0) return std::nullopt;
    std::clearerr(stream);
    constexpr std::size_t BLOCK = 64 * 1024;
    const auto block = std::make_unique<unsigned char[]>(BLOCK);
    LineCount count;
    bool starts_with_mark = false;
    for (std::int64_t at = 0; at < offset;) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(BLOCK, offset - at));
        const std::size_t got = std::fread(block.get(), 1, want, stream);
        if (got == 0) return std::nullopt;
        if (at == 0) starts_with_mark = opens_with_mark(block.get(), got);
        count.add(block.get(), got, at);
        at += static_cast<std::int64_t>(got);
    }
    return position_of(count, offset, starts_with_mark);
}

SourcePosition locate(const unsigned char* bytes, std::size_t size, std::int64_t offset) {
    const std::size_t end = std::min(size, static_cast<std::size_t>(std::max<std::int64_t>(offset, 0)));
    LineCount count;
    count.add(bytes, end, 0);
    return position_of(count, offset, opens_with_mark(bytes, size));
}

}  // namespace psdbands
