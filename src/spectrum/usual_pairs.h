// The fast way through input in the usual layout: whole pairs of short numbers
// separated by whitespace, found a block of bytes at a time.
#pragma once

#include <cstdint>

#include "spectrum/byte_source.h"

namespace psdbands {

// Stores the pairs that open source's buffered input into spectrum from position
// k on, as long as every number is one that scan_short_number takes and ends at
// whitespace, and returns the position after the last pair stored (at most
// MAX_POINTS; with k already MAX_POINTS, stores nothing). Leaves source just past
// that pair, where reading number by number gives the same points from the same
// bytes; stores nothing else.
std::int32_t read_usual_pairs(ByteSource& source, std::int32_t k);

}  // namespace psdbands
