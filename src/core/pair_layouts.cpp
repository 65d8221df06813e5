// Learns the layout of a pair from the shapes the scanner found in it (where its
// whitespace, signs, points, exponent markers and digits stand) and takes every
// following pair that repeats it byte for byte, digits aside. The scanner decides
// by the kind of each byte alone, so bytes of the same kinds in the same places
// scan to the same shapes: only the digits' values differ between such pairs.
#include "core/pair_layouts.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/exact_decimal.h"
#include "core/number_scan.h"

namespace psdbands {

namespace {

// A pair, the whitespace before it and the byte after it span at most this many bytes.
constexpr int PAIR_ROOM = 32;
// Bytes read from a pair's start: the room, and what number_value reads past a number.
constexpr std::ptrdiff_t PAIR_REACH = PAIR_ROOM + NUMBER_OVERREAD;

struct PairLayout {
    // Byte i of a pair in this layout, xor pattern[i], is at most tolerance[i].
    // pattern holds '0' for a digit and the byte itself for any other byte of the
    // pair, tolerance 9 for a digit ('0' to '9' xor '0' are 0 to 9, no other byte
    // gives those) and 0 for any other byte; past the pair, tolerance is 255.
    alignas(16) unsigned char pattern[PAIR_ROOM];
    alignas(16) unsigned char tolerance[PAIR_ROOM];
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
    for (int i = 0; i < PAIR_ROOM; ++i) {
        const bool in_pair = i <= layout.length;
        const bool digit = digit_value(pair[i]) <= 9;
        layout.pattern[i] = in_pair && !digit ? pair[i] : '0';
        layout.tolerance[i] = !in_pair ? 255 : digit ? 9 : 0;
    }
    return true;
}

// True if the bytes at pair repeat the layout.
bool repeats_layout(const unsigned char* pair, const PairLayout& layout) {
    // Every byte is looked at, with no early exit, so that the compiler checks
    // them many at a time; what a byte lies beyond its tolerance, 0 within it.
    unsigned char beyond[PAIR_ROOM];
    for (int i = 0; i < PAIR_ROOM; ++i) {
        const unsigned char x = static_cast<unsigned char>(pair[i] ^ layout.pattern[i]);
        beyond[i] = static_cast<unsigned char>(std::max(x, layout.tolerance[i]) - layout.tolerance[i]);
    }
    std::uint64_t words[4];
    static_assert(sizeof words == PAIR_ROOM, "four words hold the room");
    std::memcpy(words, beyond, sizeof words);
    return (words[0] | words[1] | words[2] | words[3]) == 0;
}

// A number of a layout whose value number_value's one-operation path gives: what
// that path works out from the shape, worked out once for every pair of the
// layout. Its digits, at most SHORT_MANTISSA_DIGITS of them, stay below 2^53.
struct PlannedNumber {
    int integer_at;               // from the pair's first byte
    std::uint64_t integer_bytes;  // as NumberShape's
    int digits_shift;
    int exponent_at;              // from the pair's first byte
    int exponent_shift;
    bool exponent_negative;
    bool negative;
    long scale;                   // -(digits after the point): the scale without an exponent
};
static_assert(SHORT_MANTISSA_DIGITS <= 15, "the digits of a planned number are an exact double");

PlannedNumber plan_number(int at, const NumberShape& shape) {
    return {at + shape.integer_at, shape.integer_bytes, shape.digits_shift, at + shape.exponent_at,
            shape.exponent_shift, shape.exponent_negative, shape.negative, -static_cast<long>(shape.fraction_digits)};
}

// number_value of the number planned in the pair at pair, the same double by the
// same operations, into value; false, with value as it was, when an exponent
// takes the scale beyond the exact powers of ten (number_value takes it then).
template <bool EXPONENT>
inline bool planned_value(const unsigned char* pair, const PlannedNumber& number, double& value) {
    const unsigned char* const integer = pair + number.integer_at;
    const std::uint64_t digits = (word_at(integer) & number.integer_bytes) |
                                 (word_at(integer + 1) & ~number.integer_bytes);
    long scale = number.scale;
    if (EXPONENT) {
        const long exponent = static_cast<long>(aligned_four_digits_value(
            (static_cast<std::uint32_t>(word_at(pair + number.exponent_at)) -
             static_cast<std::uint32_t>(ZERO_DIGITS))
            << number.exponent_shift));
        scale += number.exponent_negative ? -exponent : exponent;
        if (scale < -MAX_EXACT_POWER || scale > MAX_EXACT_POWER) return false;
    }
    value = exact_decimal_value(number.negative, aligned_digits_value((digits - ZERO_DIGITS) << number.digits_shift),
                                scale);
    return true;
}

// Takes the pair at pair, whose layout learn_layout found, and the pairs after it
// that repeat it, at most most of them; returns how many.
template <bool FREQUENCY_EXPONENT, bool PSD_EXPONENT>
std::int32_t take_repeats(const unsigned char* pair, const PairLayout& layout, double* frequency,
                          double* psd, std::int32_t most) {
    const PlannedNumber f = plan_number(layout.frequency_at, layout.frequency);
    const PlannedNumber p = plan_number(layout.psd_at, layout.psd);
    std::int32_t taken = 0;
    do {
        if (!planned_value<FREQUENCY_EXPONENT>(pair, f, frequency[taken]))
            frequency[taken] = number_value(pair + layout.frequency_at, layout.frequency);
        if (!planned_value<PSD_EXPONENT>(pair, p, psd[taken]))
            psd[taken] = number_value(pair + layout.psd_at, layout.psd);
        ++taken;
        pair += layout.length;
    } while (taken < most && repeats_layout(pair, layout));
    return taken;
}

}  // namespace

PairsTaken take_pairs_by_layout(ByteSource& source, double* frequency, double* psd,
                                std::int32_t room) {
    const ByteSource::Window window = source.buffered();
    const unsigned char* pair = window.first;
    std::int32_t taken = 0;
    const auto room_left = [&] { return taken < room && window.end - pair >= PAIR_REACH; };
    PairLayout layout;
    bool last_digits_only = false;
    while (room_left() && learn_layout(pair, layout)) {
        last_digits_only = layout.psd.length == layout.psd.integer_at + layout.psd.integer_digits;
        // Pairs of this layout that may be taken: each starts PAIR_REACH bytes or
        // more before the window's end, and there is room for them.
        const std::int32_t most = static_cast<std::int32_t>(std::min<std::ptrdiff_t>(
            room - taken, (window.end - pair - PAIR_REACH) / layout.length + 1));
        double* const f = frequency + taken;
        double* const p = psd + taken;
        std::int32_t count = 0;
        if (!layout.frequency.short_form || !layout.psd.short_form) {
            // A long number: one pair at a time, by the shapes.
            do {
                f[count] = number_value(pair + layout.frequency_at + count * layout.length, layout.frequency);
                p[count] = number_value(pair + layout.psd_at + count * layout.length, layout.psd);
                ++count;
            } while (count < most && repeats_layout(pair + count * layout.length, layout));
        } else if (layout.psd.exponent_digits > 0) {
            count = layout.frequency.exponent_digits > 0 ? take_repeats<true, true>(pair, layout, f, p, most)
                                                         : take_repeats<false, true>(pair, layout, f, p, most);
        } else {
            count = layout.frequency.exponent_digits > 0 ? take_repeats<true, false>(pair, layout, f, p, most)
                                                         : take_repeats<false, false>(pair, layout, f, p, most);
        }
        taken += count;
        pair += static_cast<std::ptrdiff_t>(count) * layout.length;
    }
    source.move_to(pair);
    return {taken, last_digits_only};
}

}  // namespace psdbands
