// The UTF-8 byte-order mark that editors put at the start of a text file, which
// the readers of spectra and profiles skip.
#pragma once

#include <cstddef>

namespace psdbands {

inline constexpr unsigned char BYTE_ORDER_MARK[] = {0xEF, 0xBB, 0xBF};
inline constexpr std::size_t BYTE_ORDER_MARK_BYTES = sizeof BYTE_ORDER_MARK;

// Whether the size bytes at bytes open with the mark.
inline bool starts_with_byte_order_mark(const unsigned char* bytes, std::size_t size) {
    return size >= BYTE_ORDER_MARK_BYTES && bytes[0] == BYTE_ORDER_MARK[0] && bytes[1] == BYTE_ORDER_MARK[1] &&
           bytes[2] == BYTE_ORDER_MARK[2];
}

}  // namespace psdbands
