// Learns the layout of one pair (where its whitespace, signs, points, exponent
// markers and digits stand) and takes every following pair that repeats it byte
// for byte, digits aside, by reading its digits from those places. Bytes of the
// same classes in the same places are read the same way, so only the digits'
// values can differ between such pairs.
#include "spectrum/repeated_pairs.h"

#include <cstddef>

#include "spectrum/number_scan.h"
#include "spectrum/spectrum.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace psdbands {

namespace {

// A pair, the whitespace before it and the byte after it span at most this many bytes.
constexpr int PAIR_ROOM = 32;
// Bytes read from a pair's start: a number that starts within the room is
// scanned up to SHORT_NUMBER_REACH bytes on.
constexpr std::ptrdiff_t PAIR_REACH = PAIR_ROOM + SHORT_NUMBER_REACH;
static_assert(PAIR_ROOM + WORD_BYTES <= PAIR_REACH, "a word read at any place of a pair lies within reach");
static_assert(PAIR_ROOM == 32, "a pair is checked as two 16-byte halves");

// Where the parts of one number stand, counted from its pair's start, and the
// shifts and masks that gather its digits.
struct NumberLayout {
    int integer_at;   // the digits before the point, or where they would be
    int fraction_at;  // the digits after the point, or where they would be
    int exponent_at;  // the exponent's digits, or where they would be
    int integer_digits;   // 0 to 7
    int fraction_digits;  // 0 to 7
    int exponent_digits;  // 0 to MAX_SHORT_EXPONENT_DIGITS
    bool negative;
    bool exponent_negative;
    // With at most WORD_BYTES digits before and after the point together, they
    // are spliced into one word: the integer digits kept by integer_mask, the
    // fraction digits shifted above them by splice_shift, the whole moved to
    // the top of the word by align_shift.
    bool one_word;
    std::uint64_t integer_mask;
    int splice_shift;
    int align_shift;
};

struct PairLayout {
    // Byte i of a pair in this layout, xor pattern[i], is at most tolerance[i].
    // pattern holds '0' for a digit and the byte itself for any other byte of the
    // pair, tolerance 9 for a digit ('0' to '9' xor '0' are 0 to 9, no other byte
    // gives those) and 0 for any other byte; past the pair, tolerance is 255.
    alignas(16) unsigned char pattern[PAIR_ROOM];
    alignas(16) unsigned char tolerance[PAIR_ROOM];
    int length;          // bytes of the whitespace and the pair; the next byte, whitespace, is checked too
    int line_feeds;      // among those bytes
    int last_line_feed;  // where the last of them stands, when there are any
    NumberLayout frequency;
    NumberLayout psd;
};

bool is_whitespace(unsigned char c) { return char_class(c) == CharClass::whitespace; }

// The layout of the number, from first to end, that scan_short_number took.
NumberLayout layout_of(const unsigned char* pair, const unsigned char* first,
                       const unsigned char* end) {
    const auto at = [pair](const unsigned char* p) { return static_cast<int>(p - pair); };
    const auto digits_from = [end](const unsigned char*& p) {
        const unsigned char* const digits_first = p;
        while (p < end && digit_value(*p) <= 9) ++p;
        return static_cast<int>(p - digits_first);
    };
    NumberLayout number{};
    const unsigned char* p = first;
    number.negative = *p == '-';
    p += *p == '-' || *p == '+';
    number.integer_at = at(p);
    number.integer_digits = digits_from(p);
    p += p < end && *p == '.';
    number.fraction_at = at(p);
    number.fraction_digits = digits_from(p);
    p += p < end;  // the exponent marker
    number.exponent_negative = p < end && *p == '-';
    p += p < end && (*p == '-' || *p == '+');
    number.exponent_at = at(p);
    number.exponent_digits = digits_from(p);
    const int digits = number.integer_digits + number.fraction_digits;
    number.one_word = digits <= WORD_BYTES;
    number.integer_mask = (std::uint64_t{1} << (8 * number.integer_digits)) - 1;
    number.splice_shift = 8 * number.integer_digits;
    number.align_shift = number.one_word ? alignment_shift(digits) : 0;
    return number;
}

// The value of the number laid out as in number, in the pair at pair; false if
// the exact path cannot give it (its exponent's digits take it too far from 1).
inline bool number_value(const unsigned char* pair, const NumberLayout& number, double& value) {
    const std::uint64_t integer_word = word_at(pair + number.integer_at);
    const std::uint64_t fraction_word = word_at(pair + number.fraction_at);
    // At most 14 digits: below MAX_EXACT_INTEGER.
    const std::uint64_t integer =
        number.one_word
            ? aligned_digits_value((((integer_word & number.integer_mask) |
                                     fraction_word << number.splice_shift) -
                                    ZERO_DIGITS)
                                   << number.align_shift)
            : mantissa_value(integer_word, number.integer_digits, fraction_word,
                             number.fraction_digits);
    long exponent = 0;
    for (int i = 0; i < number.exponent_digits; ++i)
        exponent = exponent * 10 + static_cast<long>(digit_value(pair[number.exponent_at + i]));
    const long scale = (number.exponent_negative ? -exponent : exponent) - number.fraction_digits;
    if (scale < -MAX_EXACT_POWER || scale > MAX_EXACT_POWER) return false;
    value = exact_decimal_value(number.negative, integer, scale);
    return true;
}

// Takes the pair at pair the way reading number by number would, and learns its
// layout; false, with layout unusable, unless both numbers are short ones ended
// by whitespace within PAIR_ROOM bytes.
bool learn_layout(const unsigned char* pair, PairLayout& layout, double& frequency, double& psd) {
    // The byte after the pair must lie within the room too.
    const unsigned char* const room_end = pair + (PAIR_ROOM - 1);
    const unsigned char* p = pair;
    NumberLayout* const layouts[] = {&layout.frequency, &layout.psd};
    double* const values[] = {&frequency, &psd};
    for (int i = 0; i < 2; ++i) {
        while (p < room_end && is_whitespace(*p)) ++p;
        ScannedNumber number;
        if (p == room_end || !scan_short_number(p, number) || number.end >= room_end ||
            !is_whitespace(*number.end))
            return false;
        *layouts[i] = layout_of(pair, p, number.end);
        *values[i] = number.value;
        p = number.end;
    }
    layout.length = static_cast<int>(p - pair);
    layout.line_feeds = 0;
    for (int i = 0; i < PAIR_ROOM; ++i) {
        const unsigned char c = pair[i];
        const bool in_pair = i <= layout.length;
        const bool digit = digit_value(c) <= 9;
        layout.pattern[i] = in_pair ? (digit ? '0' : c) : 0;
        layout.tolerance[i] = in_pair ? (digit ? 9 : 0) : 255;
        if (i < layout.length && c == '\n') {
            ++layout.line_feeds;
            layout.last_line_feed = i;
        }
    }
    return true;
}

// True if the bytes at pair repeat the layout.
bool repeats_layout(const unsigned char* pair, const PairLayout& layout) {
#if defined(__SSE2__)
    const auto excess = [&](int half) {
        const auto* const bytes = reinterpret_cast<const __m128i*>(pair + 16 * half);
        const auto* const pattern = reinterpret_cast<const __m128i*>(layout.pattern + 16 * half);
        const auto* const tolerance = reinterpret_cast<const __m128i*>(layout.tolerance + 16 * half);
        return _mm_subs_epu8(_mm_xor_si128(_mm_loadu_si128(bytes), _mm_load_si128(pattern)),
                             _mm_load_si128(tolerance));
    };
    const __m128i beyond = _mm_or_si128(excess(0), excess(1));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(beyond, _mm_setzero_si128())) == 0xFFFF;
#else
    unsigned beyond = 0;
    for (int i = 0; i < PAIR_ROOM; ++i)
        beyond |= (pair[i] ^ layout.pattern[i]) > layout.tolerance[i];
    return beyond == 0;
#endif
}

}  // namespace

std::int32_t read_repeated_pairs(ByteSource& source, std::int32_t k) {
    const ByteSource::Window window = source.buffered();
    const unsigned char* pair = window.first;
    if (window.end - pair < PAIR_REACH) return k;
    PairLayout layout;
    bool have_layout = false;
    int layouts_learned = 0;
    int repeats = 0;
    std::int64_t line_feeds = 0;
    const unsigned char* last_line_feed = nullptr;
    while (k < MAX_POINTS && window.end - pair >= PAIR_REACH) {
        double frequency = 0.0;
        double psd = 0.0;
        if (have_layout && repeats_layout(pair, layout) &&
            number_value(pair, layout.frequency, frequency) && number_value(pair, layout.psd, psd)) {
            ++repeats;
        } else {
            // Input whose layout keeps changing is left to the other ways.
            have_layout = layouts_learned <= 2 + repeats / 16 &&
                          learn_layout(pair, layout, frequency, psd);
            if (!have_layout) break;
            ++layouts_learned;
        }
        spectrum.frequency[k] = frequency;
        spectrum.psd[k] = psd;
        ++k;
        if (layout.line_feeds > 0) {
            line_feeds += layout.line_feeds;
            last_line_feed = pair + layout.last_line_feed;
        }
        pair += layout.length;
    }
    source.move_over(pair, line_feeds, last_line_feed);
    return k;
}

}  // namespace psdbands
