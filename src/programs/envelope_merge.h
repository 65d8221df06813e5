// The partials a merge reads, merged one after another into the statistics of all
// their files: what --merge gathers before the outputs are written.
#pragma once

#include <string>

#include "envelope/envelope_partial.h"
#include "envelope/files_in_order.h"

namespace psdbands {

// Reads each partial file that next gives and merges it into merged, in the
// order given. merged.units become units when not empty, else those of the first
// partial; a partial of other units is not merged. A partial refused (not whole,
// not this format or these bands) or of other units is said on standard error,
// and the rest are still read, so that one run tells of every fault. Returns
// whether every partial was merged.
//
// A file counts once: a partial that holds a file name (file_name_key) an earlier
// partial holds is refused, naming both, unless same_names_allowed (a fleet whose
// different files share names).
bool merge_partials(const NextPath& next, const std::string& units, bool same_names_allowed, EnvelopePartial& merged);

}  // namespace psdbands
