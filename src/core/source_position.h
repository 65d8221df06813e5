// Where a byte of the input stands as a person counts it, line and column, for
// the messages: counted only when a message needs it, by reading the input again
// from its start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace psdbands {

struct SourcePosition {
    std::int64_t line;    // 1-based; a line ends after an LF, a CR LF or a lone CR
    std::int64_t column;  // 1-based byte within the line; on line 1 counted after a byte-order mark
};

// Where the byte at offset stands, counted over the input from its start. The
// stream is read again from its start; none when it cannot be (a pipe, say) or
// fails before offset.
std::optional<SourcePosition> locate(std::FILE* stream, std::int64_t offset);
SourcePosition locate(const unsigned char* bytes, std::size_t size, std::int64_t offset);

}  // namespace psdbands
