// Bytes as hexadecimal text, and the 64-bit FNV-1a hash of bytes: the escapes of
// messages and partial envelopes, and the checksum and name hashes of the latter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace psdbands {

// "\x1B" or "byte 0x1B": a byte as two upper-case hexadecimal digits after prefix.
inline std::string hex_byte(const char* prefix, unsigned char byte) {
    constexpr char DIGITS[] = "0123456789ABCDEF";
    return std::string(prefix) + DIGITS[byte >> 4] + DIGITS[byte & 0xF];
}

// value as 16 lower-case hexadecimal digits: "00000000000000ff".
inline std::string hex16(std::uint64_t value) {
    constexpr char DIGITS[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = DIGITS[value & 0xF];
    return text;
}

// The 64-bit FNV-1a offset basis and prime.
inline constexpr std::uint64_t FNV1A_BASIS = 0xcbf29ce484222325;
inline constexpr std::uint64_t FNV1A_PRIME = 0x100000001b3;

// The FNV-1a hash of bytes, continuing from hash (a hash of earlier bytes).
inline std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = FNV1A_BASIS) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= FNV1A_PRIME;
    }
    return hash;
}

}  // namespace psdbands
