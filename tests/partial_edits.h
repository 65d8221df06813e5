// Partial files changed by hand for the tests: a text with one piece replaced, and
// one sealed again (its end record's checksum made anew) so that the reader's
// record checks are reached rather than its checksum.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/hex_bytes.h"

namespace psdbands::test {

// FNV-1a of the bytes before the end record, written anew into it.
inline std::string resealed(const std::string& text) {
    const std::size_t end = text.rfind("end ");
    return text.substr(0, end) + "end " + hex16(fnv1a(std::string_view(text).substr(0, end))) + "\n";
}

// text with its first `from` replaced by `to`; a failure when there is none.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

}  // namespace psdbands::test
