// Lines that repeat a learned layout byte for byte, digits aside, split into the
// same fields and scan to the same number shapes: the splitting and the scanner
// decide by the kind of each byte alone, and only digits may differ. Lines with
// decimal commas are held against their layout, and read, in a copy with every
// ',' made a '.': that changes no field (the delimiter is a ';' or a tab there),
// and the numbers then read in place like any other.
#include "core/line_layouts.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace psdbands {

namespace {

// Lines of up to SHORT_ROOM bytes, line end included, are held against their layout
// over these bytes alone: half the work for the usual line of two numbers.
constexpr int SHORT_ROOM = 32;
static_assert(LINE_ROOM % SHORT_ROOM == 0, "the short room is the first part of the room");

// Bytes read from a line's start: the room, and what number_value reads past a number.
constexpr std::ptrdiff_t LINE_REACH = LINE_ROOM + NUMBER_OVERREAD;
static_assert(NUMBER_OVERREAD <= ByteSource::OVERREAD, "a repeat's values are read within the buffer");

template <int ROOM> bool repeats_layout(const unsigned char* line, const LineLayout& layout) {
    // Every byte is looked at, with no early exit, so that the compiler checks
    // them many at a time; what a byte lies beyond its tolerance, 0 within it.
    unsigned char beyond[ROOM];
    for (int i = 0; i < ROOM; ++i) {
        const unsigned char x = static_cast<unsigned char>(line[i] ^ layout.pattern[i]);
        beyond[i] = static_cast<unsigned char>(std::max(x, layout.tolerance[i]) - layout.tolerance[i]);
    }
    std::uint64_t words[ROOM / 8];
    static_assert(sizeof words == ROOM, "the words hold the room");
    std::memcpy(words, beyond, sizeof words);
    std::uint64_t any = 0;
    for (const std::uint64_t word : words) any |= word;
    return any == 0;
}

// Takes the repeats from line on while LINE_REACH bytes lie before end; returns
// where the first line not taken starts.
template <int ROOM>
const unsigned char* take_repeats_in(const unsigned char* line, const unsigned char* end, const LineLayout& layout,
                                     double* frequency, double* psd, std::int32_t room, std::int32_t& taken) {
    while (taken < room && end - line >= LINE_REACH && repeats_layout<ROOM>(line, layout)) {
        frequency[taken] = number_value(line + layout.frequency_at, layout.frequency);
        psd[taken] = number_value(line + layout.psd_at, layout.psd);
        ++taken;
        line += layout.length;
    }
    return line;
}

const unsigned char* take_repeats(const unsigned char* line, const unsigned char* end, const LineLayout& layout,
                                  double* frequency, double* psd, std::int32_t room, std::int32_t& taken) {
    if (layout.length <= SHORT_ROOM) return take_repeats_in<SHORT_ROOM>(line, end, layout, frequency, psd, room, taken);
    return take_repeats_in<LINE_ROOM>(line, end, layout, frequency, psd, room, taken);
}

// Bytes copied at first, and at most, for lines with decimal commas: each copy that
// repeats the layout to its end is followed by one twice as long. Made in one pass
// and read after it, the copy is read from memory, not from stores still in flight.
constexpr std::ptrdiff_t FIRST_COPY = 512;
constexpr std::ptrdiff_t LONGEST_COPY = 4096;
static_assert(FIRST_COPY >= LINE_REACH, "a copy holds a line and what is read past it");

void copy_with_points(const unsigned char* from, std::ptrdiff_t count, unsigned char* to) {
    for (std::ptrdiff_t i = 0; i < count; ++i) to[i] = from[i] == ',' ? '.' : from[i];
}

}  // namespace

bool learn_line_layout(const unsigned char* line, int length, const FieldSpan& frequency_field,
                       const FieldNumber& frequency, const FieldSpan& psd_field, const FieldNumber& psd,
                       LineLayout& layout) {
    if (length > LINE_ROOM || line[length - 1] != '\n') return false;
    layout.decimal_commas = frequency.comma_at >= 0 || psd.comma_at >= 0;
    for (int i = 0; i < LINE_ROOM; ++i) {
        const bool in_line = i < length;
        const bool digit = in_line && line[i] >= '0' && line[i] <= '9';
        const unsigned char byte = in_line && layout.decimal_commas && line[i] == ',' ? '.' : line[i];
        layout.pattern[i] = in_line && !digit ? byte : '0';
        layout.tolerance[i] = !in_line ? 255 : digit ? 9 : 0;
    }
    layout.length = length;
    layout.frequency_at = static_cast<int>(frequency_field.first - line);
    layout.psd_at = static_cast<int>(psd_field.first - line);
    layout.frequency = frequency.shape;
    layout.psd = psd.shape;
    return true;
}

std::int32_t take_lines_by_layout(ByteSource& source, const LineLayout& layout, double* frequency, double* psd,
                                  std::int32_t room) {
    const ByteSource::Window window = source.buffered();
    std::int32_t taken = 0;
    if (!layout.decimal_commas) {
        const unsigned char* const line = take_repeats(window.first, window.end, layout, frequency, psd, room, taken);
        if (taken > 0) source.move_to(line);
        return taken;
    }
    unsigned char copy[LONGEST_COPY];
    const unsigned char* from = window.first;
    for (std::ptrdiff_t length = FIRST_COPY; taken < room && window.end - from >= LINE_REACH;
         length = std::min(2 * length, LONGEST_COPY)) {
        const std::ptrdiff_t count = std::min(length, window.end - from);
        copy_with_points(from, count, copy);
        const unsigned char* const stop = take_repeats(copy, copy + count, layout, frequency, psd, room, taken);
        from += stop - copy;
        // A line that does not repeat the layout ends the copies; the copy's end only this one.
        if (copy + count - stop >= LINE_REACH) break;
    }
    if (taken > 0) source.move_to(from);
    return taken;
}

}  // namespace psdbands
