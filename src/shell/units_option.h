// The unit a run's --units names, taken once for the whole run by the rule of
// core/psd_units.h, and what it was read as said on standard error.
#pragma once

#include <string>

namespace psdbands {

// The amplitude unit given names (understood_units); when the text was read back
// ("g^2/Hz" gives "g"), says so once: "<program>: --units 'g^2/Hz' is read as the
// amplitude unit g: PSD in g²/Hz, rms in g rms". "" stays "" (not given).
std::string run_units(const char* program, const std::string& given);

}  // namespace psdbands
