// The fast way through a delimited text: a data line's layout is learned from the
// fields the slow way found in it, and every following line that repeats it, digits
// aside, is taken from the places of its two numbers without being split again.
// Files written line by line with one printf format are nothing but such repeats.
#pragma once

#include <cstdint>

#include "core/byte_source.h"
#include "core/text_fields.h"

namespace psdbands {

// A line and its line end span at most this many bytes to be learned.
inline constexpr int LINE_ROOM = 64;

struct LineLayout {
    // Byte i of a line in this layout, xor pattern[i], is at most tolerance[i]:
    // '0' and 9 for a digit, the byte itself and 0 for any other byte of the line
    // and its line end, and 255 past them. With decimal commas, the pattern is of
    // the line with every ',' made a '.', and so are the lines held against it.
    alignas(16) unsigned char pattern[LINE_ROOM];
    alignas(16) unsigned char tolerance[LINE_ROOM];
    int length;        // the line's bytes and its line end
    int frequency_at;  // the frequency's number, from the line's first byte
    int psd_at;
    NumberShape frequency;  // the numbers' shapes, a decimal comma scanned as a point
    NumberShape psd;
    bool decimal_commas;  // a number of the line has a decimal comma
};

// Learns the layout of the line at line, length bytes with its line end, whose
// frequency and PSD fields the slow way read as numbers. False when the line does
// not fit LINE_ROOM, or ends in a lone CR (an LF after it would make it CR LF).
bool learn_line_layout(const unsigned char* line, int length, const FieldSpan& frequency_field,
                       const FieldNumber& frequency, const FieldSpan& psd_field, const FieldNumber& psd,
                       LineLayout& layout);

// Stores the values of the lines that open source's buffered bytes and repeat
// layout into frequency[0..] and psd[0..], at most room of them, and says how many.
// Leaves source at the first line it did not take.
std::int32_t take_lines_by_layout(ByteSource& source, const LineLayout& layout, double* frequency, double* psd,
                                  std::int32_t room);

}  // namespace psdbands
