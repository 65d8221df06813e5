// The fast way through the input: pairs taken a layout at a time. A pair is found
// with the number scanner once, and every pair after it that repeats its layout is
// taken from the places of its digits without being scanned again; files written
// line by line with one printf format are nothing but such repeats.
#pragma once

#include <cstdint>

#include "core/byte_source.h"

namespace psdbands {

struct PairsTaken {
    std::int32_t count;
    bool last_digits_only;  // the last PSD value taken has no point and no exponent
};

// Stores the pairs that open source's buffered input into frequency[0..] and
// psd[0..], at most room of them, and says how many it stored: pairs whose two
// numbers both have digits and which, with the whitespace before them and the byte
// after them, span fewer than 32 bytes. Leaves source just past the last pair
// stored, where reading number by number gives the same points from the same bytes.
PairsTaken take_pairs_by_layout(ByteSource& source, double* frequency, double* psd, std::int32_t room);

}  // namespace psdbands
