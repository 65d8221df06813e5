// The pixels of a PNG file, for tests that look at what a renderer drew: 8-bit RGB
// or RGBA without interlacing, which is what rsvg-convert writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace psdbands::test {

struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // width * height pixels, row by row, 4 bytes each
};

// Decodes a whole PNG file held in bytes. Throws std::runtime_error on a file that
// is not PNG, is damaged, or has a form other than the one above.
RgbaImage decode_png(const std::string& bytes);

}  // namespace psdbands::test
