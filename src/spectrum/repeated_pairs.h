// The fastest way through input written line by line in one fixed layout: a
// pair whose bytes differ from the pair before only in its digits is taken from
// the places those digits stand, without scanning it again.
#pragma once

#include <cstdint>

#include "spectrum/byte_source.h"

namespace psdbands {

// Stores the pairs that open source's buffered input into spectrum from position
// k on, as long as each pair, with the whitespace before it, repeats the layout
// of a pair just taken (and every number is one that scan_short_number takes),
// and returns the position after the last pair stored (at most MAX_POINTS).
// Leaves source just past that pair, where reading number by number gives the
// same points from the same bytes. Gives up early on input whose layout keeps
// changing, so that such input costs little more than the other ways.
std::int32_t read_repeated_pairs(ByteSource& source, std::int32_t k);

}  // namespace psdbands
