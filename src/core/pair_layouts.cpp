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

#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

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
    if (!take_number(layout.frequency_at, layout.frequency) || !take_number(layout.psd_at, layout.psd)) return false;
    layout.length = static_cast<int>(p - pair);
    // Byte arithmetic alone, so that the compiler works on many bytes at a time.
    const int length = layout.length;
    for (int i = 0; i < PAIR_ROOM; ++i) {
        const unsigned char c = pair[i];
        const bool in_pair = i <= length;
        const bool digit = static_cast<unsigned char>(c - '0') <= 9;
        layout.pattern[i] = in_pair && !digit ? c : static_cast<unsigned char>('0');
        layout.tolerance[i] = static_cast<unsigned char>(!in_pair ? 255 : digit ? 9 : 0);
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
    int exponent_at;  // from the pair's first byte
    int exponent_shift;
    bool exponent_negative;
    bool negative;
    long scale;  // -(digits after the point): the scale without an exponent
};
static_assert(SHORT_MANTISSA_DIGITS <= 15, "the digits of a planned number are an exact double");

PlannedNumber plan_number(int at, const NumberShape& shape) {
    return {
        at + shape.integer_at, shape.integer_bytes,     shape.digits_shift, at + shape.exponent_at,
        shape.exponent_shift,  shape.exponent_negative, shape.negative,     -static_cast<long>(shape.fraction_digits)};
}

// The digits of the number planned in the pair at pair, their values in the high
// bytes of a word, as aligned_digits_value takes them.
inline std::uint64_t planned_digits(const unsigned char* pair, const PlannedNumber& number) {
    const unsigned char* const integer = pair + number.integer_at;
    const std::uint64_t digits =
        (word_at(integer) & number.integer_bytes) | (word_at(integer + 1) & ~number.integer_bytes);
    return (digits - ZERO_DIGITS) << number.digits_shift;
}

// The scale of the number planned in the pair at pair, its exponent added when it
// has one; false when that takes it beyond the exact powers of ten, where
// number_value takes the number.
template <bool EXPONENT>
inline bool planned_scale(const unsigned char* pair, const PlannedNumber& number, long& scale) {
    scale = number.scale;
    if (!EXPONENT) return true;
    const long exponent = static_cast<long>(aligned_four_digits_value(
        (static_cast<std::uint32_t>(word_at(pair + number.exponent_at)) - static_cast<std::uint32_t>(ZERO_DIGITS))
        << number.exponent_shift));
    scale += number.exponent_negative ? -exponent : exponent;
    return scale >= -MAX_EXACT_POWER && scale <= MAX_EXACT_POWER;
}

// aligned_digits_value of two words at once.
inline void aligned_digits_values(std::uint64_t a, std::uint64_t b, std::uint64_t& value_a, std::uint64_t& value_b) {
#if defined(__SSE2__) && defined(__x86_64__)
    // The bytes widened to 16 bits, then digits combined in pairs (10, 1), the
    // pairs in fours (100, 1), and the fours in eights (10^4, 1), in both words
    // side by side: the same integers as aligned_digits_value gives.
    const __m128i bytes = _mm_set_epi64x(static_cast<long long>(b), static_cast<long long>(a));
    const __m128i zero = _mm_setzero_si128();
    const __m128i tens = _mm_set1_epi32(0x0001000A);
    const __m128i twos_a = _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), tens);
    const __m128i twos_b = _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), tens);
    const __m128i fours = _mm_madd_epi16(_mm_packs_epi32(twos_a, twos_b), _mm_set1_epi32(0x00010064));
    const __m128i eights = _mm_add_epi64(_mm_mul_epu32(fours, _mm_set1_epi32(10000)), _mm_srli_epi64(fours, 32));
    value_a = static_cast<std::uint64_t>(_mm_cvtsi128_si64(eights));
    value_b = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(eights, eights)));
#else
    value_a = aligned_digits_value(a);
    value_b = aligned_digits_value(b);
#endif
}

// Takes the pair at pair, whose layout learn_layout found, and the pairs after it
// that repeat it, at most most of them; returns how many. Each value is
// number_value's, by the same operations.
template <bool FREQUENCY_EXPONENT, bool PSD_EXPONENT>
std::int32_t take_repeats(const unsigned char* pair, const PairLayout& layout, double* frequency, double* psd,
                          std::int32_t most) {
    const PlannedNumber f = plan_number(layout.frequency_at, layout.frequency);
    const PlannedNumber p = plan_number(layout.psd_at, layout.psd);
    std::int32_t taken = 0;
    do {
        std::uint64_t f_digits = 0;
        std::uint64_t p_digits = 0;
        aligned_digits_values(planned_digits(pair, f), planned_digits(pair, p), f_digits, p_digits);
        long scale = 0;
        frequency[taken] = planned_scale<FREQUENCY_EXPONENT>(pair, f, scale)
                               ? exact_decimal_value(f.negative, f_digits, scale)
                               : number_value(pair + layout.frequency_at, layout.frequency);
        psd[taken] = planned_scale<PSD_EXPONENT>(pair, p, scale) ? exact_decimal_value(p.negative, p_digits, scale)
                                                                 : number_value(pair + layout.psd_at, layout.psd);
        ++taken;
        pair += layout.length;
    } while (taken < most && repeats_layout(pair, layout));
    return taken;
}

}  // namespace

PairsTaken take_pairs_by_layout(ByteSource& source, double* frequency, double* psd, std::int32_t room) {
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
        const std::int32_t most = static_cast<std::int32_t>(
            std::min<std::ptrdiff_t>(room - taken, (window.end - pair - PAIR_REACH) / layout.length + 1));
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
