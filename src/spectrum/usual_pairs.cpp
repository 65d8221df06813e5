// Finds where the numbers start in 64 bytes at once, from a mask of the
// whitespace bytes, so that each number is scanned without waiting for the scan
// of the one before it; anything unusual is left to the number-by-number reader.
#include "spectrum/usual_pairs.h"

#include <cstddef>

#include "spectrum/number_scan.h"
#include "spectrum/spectrum.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace psdbands {

namespace {

constexpr std::ptrdiff_t BLOCK_BYTES = 64;  // one bit per byte in a 64-bit mask

struct BlockMasks {
    std::uint64_t whitespace;  // bit i: byte i is one of the six whitespace bytes
    std::uint64_t line_feeds;  // bit i: byte i is a line feed
};

#if defined(__SSE2__)

BlockMasks block_masks(const unsigned char* block) {
    BlockMasks masks{0, 0};
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
        // Tab, line feed, vertical tab, form feed and carriage return are 9 to 13:
        // byte - 9 is at most 4, unsigned, for them alone.
        const __m128i above_tab = _mm_sub_epi8(bytes, _mm_set1_epi8(9));
        const __m128i control = _mm_cmpeq_epi8(_mm_subs_epu8(above_tab, _mm_set1_epi8(4)),
                                               _mm_setzero_si128());
        const __m128i space = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
        const __m128i line_feed = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'));
        const auto bits = [part](__m128i lanes) {
            return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(lanes)))
                   << (16 * part);
        };
        masks.whitespace |= bits(_mm_or_si128(control, space));
        masks.line_feeds |= bits(line_feed);
    }
    return masks;
}

#else

BlockMasks block_masks(const unsigned char* block) {
    BlockMasks masks{0, 0};
    for (int i = 0; i < BLOCK_BYTES; ++i) {
        if (char_class(block[i]) == CharClass::whitespace) masks.whitespace |= std::uint64_t{1} << i;
        if (block[i] == '\n') masks.line_feeds |= std::uint64_t{1} << i;
    }
    return masks;
}

#endif

// Where the last pair taken ends, and where its second number starts: the line
// feeds before that start (those of the blocks before its block, and those below
// it in its block) are counted only once reading stops here.
struct Taken {
    const unsigned char* end;
    const unsigned char* block;
    std::uint64_t line_feeds_below;  // in the block, below the number's start
    std::int64_t line_feeds_before_block;
    const unsigned char* last_line_feed_before_block;  // when line_feeds_before_block > 0
};

// Moves source past the last pair taken, counting the line feeds before it.
void move_past(ByteSource& source, const Taken& taken) {
    if (taken.line_feeds_below == 0) {
        source.move_over(taken.end, taken.line_feeds_before_block,
                         taken.last_line_feed_before_block);
        return;
    }
    source.move_over(taken.end,
                     taken.line_feeds_before_block + __builtin_popcountll(taken.line_feeds_below),
                     taken.block + (BLOCK_BYTES - 1) - __builtin_clzll(taken.line_feeds_below));
}

}  // namespace

std::int32_t read_usual_pairs(ByteSource& source, std::int32_t k) {
    const ByteSource::Window window = source.buffered();
    // A number may start anywhere in a block and be read SHORT_NUMBER_REACH bytes
    // on, so blocks go as far as that stays within the buffered input.
    const std::ptrdiff_t last_block = (window.end - window.first) - (BLOCK_BYTES + SHORT_NUMBER_REACH);
    if (last_block < 0 || k >= MAX_POINTS) return k;

    Taken taken{window.first, window.first, 0, 0, nullptr};
    std::int64_t line_feeds_before_block = 0;
    const unsigned char* last_line_feed_before_block = nullptr;
    std::uint64_t after_whitespace = 1;  // the current byte may open a number
    double frequency = 0.0;
    bool have_frequency = false;
    for (std::ptrdiff_t offset = 0; offset <= last_block; offset += BLOCK_BYTES) {
        const unsigned char* const block = window.first + offset;
        const BlockMasks masks = block_masks(block);
        // Numbers open at the bytes that are no whitespace and follow whitespace.
        std::uint64_t starts = ~masks.whitespace & ((masks.whitespace << 1) | after_whitespace);
        after_whitespace = masks.whitespace >> (BLOCK_BYTES - 1);
        for (; starts != 0; starts &= starts - 1) {
            const int at = __builtin_ctzll(starts);
            ScannedNumber number;
            // Ended by whitespace, the number is the whole run of bytes from its
            // start, and reading number by number would take the same one.
            if (!scan_short_number(block + at, number) ||
                char_class(*number.end) != CharClass::whitespace) {
                move_past(source, taken);
                return k;
            }
            if (!have_frequency) {
                frequency = number.value;
                have_frequency = true;
                continue;
            }
            spectrum.frequency[k] = frequency;
            spectrum.psd[k] = number.value;
            ++k;
            have_frequency = false;
            // A number holds no line feed: those before its end are those before its start.
            taken = {number.end, block, masks.line_feeds & ((std::uint64_t{1} << at) - 1),
                     line_feeds_before_block, last_line_feed_before_block};
            if (k == MAX_POINTS) {
                move_past(source, taken);
                return k;
            }
        }
        line_feeds_before_block += __builtin_popcountll(masks.line_feeds);
        if (masks.line_feeds != 0)
            last_line_feed_before_block =
                block + (BLOCK_BYTES - 1) - __builtin_clzll(masks.line_feeds);
    }
    move_past(source, taken);
    return k;
}

}  // namespace psdbands
