// A piece of an input file quoted in a message: one line, cut short, every byte
// outside printable ASCII written \xNN, so that a message never carries what the
// file holds raw.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace psdbands {

inline constexpr std::size_t QUOTED_TEXT_MAX = 24;  // characters of a piece quoted, at most

// "'text'", cut to QUOTED_TEXT_MAX characters with "..." after.
std::string quoted_text(std::string_view text);

}  // namespace psdbands
