// Learns the layout of a pair from the shapes the scanner found in it (where its
// whitespace, signs, points, exponent markers and digits stand) and takes every
// following pair that repeats it byte for byte, digits aside. The scanner decides
// by the kind of each byte alone, so bytes of the same kinds in the same places
// scan to the same shapes: only the digits' values differ between such pairs.
#include "spectrum/pair_layouts.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "spectrum/number_scan.h"

namespace psdbands {

namespace {

// A pair, the whitespace before it and the byte after it span at most this many bytes.
constexpr int PAIR_ROOM = 32;
// Bytes read from a pair's start: the room, and what number_value reads past a number.
constexpr std::ptrdiff_t PAIR_REACH = PAIR_ROOM + NUMBER_OVERREAD;

// Sixteen bytes handled as one value: the compilers' vector extension, which
// becomes one instruction per operation where the processor has such registers
// and a loop over the bytes where it has not.
using SixteenBytes = unsigned char __attribute__((vector_size(16)));
using TwoWords = std::uint64_t __attribute__((vector_size(16)));
constexpr int HALVES = PAIR_ROOM / 16;
static_assert(HALVES * 16 == PAIR_ROOM, "the room is checked sixteen bytes at a time");

struct PairLayout {
    // Byte i of a pair in this layout, xor pattern[i], is at most tolerance[i].
    // pattern holds '0' for a digit and the byte itself for any other byte of the
    // pair, tolerance 9 for a digit ('0' to '9' xor '0' are 0 to 9, no other byte
    // gives those) and 0 for any other byte; past the pair, tolerance is 255.
    SixteenBytes pattern[HALVES];
    SixteenBytes tolerance[HALVES];
    int length;  // bytes of the whitespace and the pair; the byte after them is checked too
    int frequency_at;
    int psd_at;
    NumberShape frequency;
    NumberShape psd;
};

bool is_whitespace(unsigned char c) { return char_class(c) == CharClass::whitespace; }

// Scans the pair at pair as reading number by number would, and learns its
// layout; false, with layout unusable, unless both numbers have digits and the
// byte after the second lies within PAIR_ROOM bytes.
bool learn_layout(const unsigned char* pair, PairLayout& layout) {
    // The scan reads no byte from room_end on, so the byte that ends the second
    // number lies before it.
    const unsigned char* const room_end = pair + (PAIR_ROOM - 1);
    const unsigned char* p = pair;
    const auto take_number = [&](int& at, NumberShape& shape) {
        while (p < room_end && is_whitespace(*p)) ++p;
        at = static_cast<int>(p - pair);
        shape = scan_number(p, room_end);
        p += shape.length;
        return has_digits(shape) && p < room_end;
    };
    if (!take_number(layout.frequency_at, layout.frequency) ||
        !take_number(layout.psd_at, layout.psd))
        return false;
    layout.length = static_cast<int>(p - pair);
    unsigned char pattern[PAIR_ROOM];
    unsigned char tolerance[PAIR_ROOM];
    for (int i = 0; i < PAIR_ROOM; ++i) {
        const bool in_pair = i <= layout.length;
        const bool digit = digit_value(pair[i]) <= 9;
        pattern[i] = in_pair && !digit ? pair[i] : '0';
        tolerance[i] = !in_pair ? 255 : digit ? 9 : 0;
    }
    std::memcpy(layout.pattern, pattern, sizeof pattern);
    std::memcpy(layout.tolerance, tolerance, sizeof tolerance);
    return true;
}

// True if the bytes at pair repeat the layout.
bool repeats_layout(const unsigned char* pair, const PairLayout& layout) {
    SixteenBytes beyond = {};
    for (int half = 0; half < HALVES; ++half) {
        SixteenBytes bytes;
        std::memcpy(&bytes, pair + 16 * half, sizeof bytes);
        beyond |= (SixteenBytes)((bytes ^ layout.pattern[half]) > layout.tolerance[half]);
    }
    const TwoWords words = (TwoWords)beyond;
    return (words[0] | words[1]) == 0;
}

}  // namespace

std::int32_t take_pairs_by_layout(ByteSource& source, double* frequency, double* psd,
                                  std::int32_t room) {
    const ByteSource::Window window = source.buffered();
    const unsigned char* pair = window.first;
    std::int32_t taken = 0;
    const auto room_left = [&] { return taken < room && window.end - pair >= PAIR_REACH; };
    PairLayout layout;
    while (room_left() && learn_layout(pair, layout)) {
        do {
            frequency[taken] = number_value(pair + layout.frequency_at, layout.frequency);
            psd[taken] = number_value(pair + layout.psd_at, layout.psd);
            ++taken;
            pair += layout.length;
        } while (room_left() && repeats_layout(pair, layout));
    }
    source.move_to(pair);
    return taken;
}

}  // namespace psdbands
