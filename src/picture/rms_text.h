// The words a picture's summary line gives its rms values in.
#pragma once

#include <optional>
#include <string>

namespace psdbands {

// Appends ", <of> 8.107 g rms" (four significant digits), or ", <of> rms undefined"
// without a value.
void append_rms(std::string& text, const char* of, const std::optional<double>& rms,
                const std::string& units);

}  // namespace psdbands
