// Quoting a piece of an input file for a message.
#include "text/quoted_text.h"

#include "core/hex_bytes.h"

namespace psdbands {

std::string quoted_text(std::string_view text) {
    std::string quoted = "'";
    for (std::size_t k = 0; k < text.size() && k < QUOTED_TEXT_MAX; ++k) {
        const auto byte = static_cast<unsigned char>(text[k]);
        if (byte >= 0x20 && byte < 0x7F) {
            quoted += static_cast<char>(byte);
        } else {
            quoted += hex_byte("\\x", byte);
        }
    }
    if (text.size() > QUOTED_TEXT_MAX) quoted += "...";
    return quoted + "'";
}

}  // namespace psdbands
