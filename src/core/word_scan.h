// Eight input bytes examined at once: the run of spaces, or of digits, that
// opens them, and the value of up to eight digits. The reader's hot loops use
// these instead of a test per byte.
#pragma once

#include <cstdint>
#include <cstring>

namespace psdbands {

inline constexpr int WORD_BYTES = 8;

// Eight '0' bytes: a word of digits minus this holds the digits' values.
inline constexpr std::uint64_t ZERO_DIGITS = 0x3030303030303030;

// A byte's digit value, or a value above 9 for a byte that is no digit.
inline unsigned digit_value(unsigned char c) { return static_cast<unsigned>(c) - '0'; }

// The eight bytes at p as one word, p[0] its lowest byte on any processor.
inline std::uint64_t word_at(const unsigned char* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
#else
    std::uint64_t word = 0;
    for (int i = WORD_BYTES - 1; i >= 0; --i) word = word << 8 | p[i];
    return word;
#endif
}

// Index (0 to 7) of the lowest byte of word that has its top bit set; every
// other bit of word is 0, and word is not 0. The lowest such bit, moved to the
// bottom of its byte, is 1 << 8k; times INDEX_BYTES that puts INDEX_BYTES' byte
// 7 - k, which holds k, at the top.
inline int lowest_marked_byte(std::uint64_t word) {
    constexpr std::uint64_t INDEX_BYTES = 0x0001020304050607;
    const std::uint64_t lowest = (word & (~word + 1)) >> 7;
    return static_cast<int>((lowest * INDEX_BYTES) >> 56);
}

// How many of the eight bytes at p, from the first, are spaces (0 to 8).
inline int leading_spaces(const unsigned char* p) {
    const std::uint64_t other = word_at(p) ^ 0x2020202020202020;
    // Bit 7 of each byte set where the byte is not a space.
    const std::uint64_t marked = (((other & 0x7F7F7F7F7F7F7F7F) + 0x7F7F7F7F7F7F7F7F) | other) & 0x8080808080808080;
    return marked == 0 ? WORD_BYTES : lowest_marked_byte(marked);
}

// How many of word's bytes, from the lowest, are digits (0 to 8).
inline int leading_digit_count(std::uint64_t word) {
    // Bit 7 of a byte ends up set when the byte lies above '9' (the addition) or
    // below '0' (the subtraction). Carries and borrows reach only bytes after the
    // first non-digit, so the lowest set bit marks that byte.
    const std::uint64_t non_digits = ((word + 0x4646464646464646) | (word - ZERO_DIGITS)) & 0x8080808080808080;
    return non_digits == 0 ? WORD_BYTES : lowest_marked_byte(non_digits);
}

// The digit values in the high bytes of v, as a decimal integer below 10^8; the
// bytes below them must be 0, and read as leading zeros.
inline std::uint64_t aligned_digits_value(std::uint64_t v) {
    // Pairs, fours and the eight combined.
    v = v * 10 + (v >> 8);
    return (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
            (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
           32;
}

// The digit values in the high bytes of the 32-bit v, as a decimal integer below
// 10^4; the bytes below them must be 0, and read as leading zeros.
inline std::uint32_t aligned_four_digits_value(std::uint32_t v) {
    // Pairs, then the two combined.
    v = v * 10 + (v >> 8);
    return ((v & 0x00FF00FF) * (1 + (100u << 16))) >> 16;
}

}  // namespace psdbands
