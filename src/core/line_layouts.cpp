// Lines that repeat a learned layout byte for byte, digits aside, split into the
// same fields and scan to the same number shapes: the splitting and the scanner
// decide by the kind of each byte alone, and only digits may differ.
#include "core/line_layouts.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace psdbands {

namespace {

// Bytes read from a line's start: the room, and what number_value reads past a number.
constexpr std::ptrdiff_t LINE_REACH = LINE_ROOM + NUMBER_OVERREAD;
static_assert(NUMBER_OVERREAD <= ByteSource::OVERREAD, "a repeat's values are read within the buffer");

bool repeats_layout(const unsigned char* line, const LineLayout& layout) {
    // Every byte is looked at, with no early exit, so that the compiler checks
    // them many at a time; what a byte lies beyond its tolerance, 0 within it.
    unsigned char beyond[LINE_ROOM];
    for (int i = 0; i < LINE_ROOM; ++i) {
        const unsigned char x = static_cast<unsigned char>(line[i] ^ layout.pattern[i]);
        beyond[i] = static_cast<unsigned char>(std::max(x, layout.tolerance[i]) - layout.tolerance[i]);
    }
    std::uint64_t words[LINE_ROOM / 8];
    static_assert(sizeof words == LINE_ROOM, "the words hold the room");
    std::memcpy(words, beyond, sizeof words);
    std::uint64_t any = 0;
    for (const std::uint64_t word : words) any |= word;
    return any == 0;
}

double value_at(const unsigned char* line, int at, const FieldNumber& number) {
    const unsigned char* const first = line + at;
    return field_value({first, first + number.shape.length}, number);
}

}  // namespace

bool learn_line_layout(const unsigned char* line, int length, const FieldSpan& frequency_field,
                       const FieldNumber& frequency, const FieldSpan& psd_field,
                       const FieldNumber& psd, LineLayout& layout) {
    if (length > LINE_ROOM || line[length - 1] != '\n') return false;
    for (int i = 0; i < LINE_ROOM; ++i) {
        const bool in_line = i < length;
        const bool digit = in_line && line[i] >= '0' && line[i] <= '9';
        layout.pattern[i] = in_line && !digit ? line[i] : '0';
        layout.tolerance[i] = !in_line ? 255 : digit ? 9 : 0;
    }
    layout.length = length;
    layout.frequency_at = static_cast<int>(frequency_field.first - line);
    layout.psd_at = static_cast<int>(psd_field.first - line);
    layout.frequency = frequency;
    layout.psd = psd;
    return true;
}

std::int32_t take_lines_by_layout(ByteSource& source, const LineLayout& layout, double* frequency,
                                  double* psd, std::int32_t room) {
    const ByteSource::Window window = source.buffered();
    const unsigned char* line = window.first;
    std::int32_t taken = 0;
    while (taken < room && window.end - line >= LINE_REACH && repeats_layout(line, layout)) {
        frequency[taken] = value_at(line, layout.frequency_at, layout.frequency);
        psd[taken] = value_at(line, layout.psd_at, layout.psd);
        ++taken;
        line += layout.length;
    }
    if (taken > 0) source.move_to(line);
    return taken;
}

}  // namespace psdbands
