// A PNG reader of the one form rsvg-convert writes: chunks, zlib-inflated image
// data, and the five row filters undone.
#include "png_pixels.h"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

namespace psdbands::test {

namespace {

constexpr char SIGNATURE[] = "\x89PNG\r\n\x1a\n";
constexpr std::size_t SIGNATURE_BYTES = 8;
constexpr std::uint8_t COLOUR_RGB = 2;
constexpr std::uint8_t COLOUR_RGBA = 6;

// Reads the four bytes from `at` as an unsigned big-endian number, the order PNG uses for lengths
// and sizes; bytes 00 00 01 2C give 300. The caller must leave four bytes after `at`.
std::uint32_t big_endian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + k]);
    }
    return value;
}

// The Paeth predictor: whichever of left, up and upper left is nearest to
// left + up - upper left.
std::uint8_t paeth(int left, int up, int upper_left) {
    // Ties go to left first, then up: left 10, up 20, upper left 15 give an estimate of 15 and
    // distances 5, 5 and 0, so upper left (15) wins.
    const int estimate = left + up - upper_left;
    const int to_left = std::abs(estimate - left);
    const int to_up = std::abs(estimate - up);
    const int to_upper_left = std::abs(estimate - upper_left);
    if (to_left <= to_up && to_left <= to_upper_left) return static_cast<std::uint8_t>(left);
    return static_cast<std::uint8_t>(to_up <= to_upper_left ? up : upper_left);
}

}  // namespace

RgbaImage decode_png(const std::string& bytes) {
    if (bytes.compare(0, SIGNATURE_BYTES, SIGNATURE, SIGNATURE_BYTES) != 0) {
        throw std::runtime_error("not a PNG file");
    }
    RgbaImage image;
    std::uint8_t colour = 0;
    std::string compressed;
    // Each chunk is a 4-byte length, a 4-byte type, its data and a 4-byte CRC, so 12 bytes besides
    // the data. The CRC is not checked, and chunk types other than the three below are skipped.
    for (std::size_t at = SIGNATURE_BYTES; at + 12 <= bytes.size();) {
        const std::uint32_t length = big_endian(bytes, at);
        const std::string type = bytes.substr(at + 4, 4);
        if (at + 12 + length > bytes.size()) throw std::runtime_error("PNG chunk cut short");
        const std::size_t data = at + 8;
        if (type == "IHDR") {
            image.width = big_endian(bytes, data);
            image.height = big_endian(bytes, data + 4);
            const auto depth = static_cast<std::uint8_t>(bytes[data + 8]);
            colour = static_cast<std::uint8_t>(bytes[data + 9]);
            const auto interlace = static_cast<std::uint8_t>(bytes[data + 12]);
            if (depth != 8 || (colour != COLOUR_RGB && colour != COLOUR_RGBA) || interlace != 0) {
                throw std::runtime_error("a PNG form other than 8-bit RGB or RGBA, not interlaced");
            }
        } else if (type == "IDAT") {
            // The IDAT chunks are joined in file order, because together they form a single zlib
            // stream.
            compressed += bytes.substr(data, length);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;  // length, type, data, CRC
    }
    // Width and height stay 0 when no IHDR chunk was seen, so this check also catches that case.
    if (image.width == 0 || image.height == 0) throw std::runtime_error("PNG of no pixels");

    const std::size_t channels = colour == COLOUR_RGBA ? 4 : 3;
    const std::size_t row_bytes = image.width * channels;
    // The inflated size must match exactly. For example, a 3-pixel RGB row takes 9 bytes plus its
    // filter byte, so 10 bytes per row.
    std::vector<std::uint8_t> raw((row_bytes + 1) * image.height);  // a filter byte per row
    uLongf raw_size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(compressed.data()),
                   static_cast<uLong>(compressed.size())) != Z_OK ||
        raw_size != raw.size()) {
        throw std::runtime_error("PNG image data damaged");
    }

    // Starting from zeros means the first row's up and upper-left predictions are 0, as PNG
    // defines.
    std::vector<std::uint8_t> previous(row_bytes, 0);
    std::vector<std::uint8_t> row(row_bytes);
    image.rgba.reserve(static_cast<std::size_t>(image.width) * image.height * 4);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::uint8_t* line = &raw[y * (row_bytes + 1)];
        const std::uint8_t filter = line[0];
        for (std::size_t k = 0; k < row_bytes; ++k) {
            // Left and upper left are the same channel one pixel back, `channels` bytes earlier.
            // In the first pixel of a row they count as 0.
            const int left = k >= channels ? row[k - channels] : 0;
            const int up = previous[k];
            const int upper_left = k >= channels ? previous[k - channels] : 0;
            int predicted = 0;
            switch (filter) {
            case 0: predicted = 0; break;
            case 1: predicted = left; break;
            case 2: predicted = up; break;
            // The sum is taken in int, so 200 + 100 does not wrap, and it floors to 150.
            case 3: predicted = (left + up) / 2; break;
            case 4: predicted = paeth(left, up, upper_left); break;
            default: throw std::runtime_error("PNG row filter " + std::to_string(filter));
            }
            // The cast wraps the sum modulo 256, which undoes the filter's subtraction; a stored
            // 250 plus a prediction of 10 gives 4.
            row[k] = static_cast<std::uint8_t>(line[1 + k] + predicted);
        }
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::uint8_t* pixel = &row[x * channels];
            image.rgba.insert(image.rgba.end(), pixel, pixel + 3);
            // RGB pixels are given a fully opaque alpha of 255.
            image.rgba.push_back(channels == 4 ? pixel[3] : 0xFF);
        }
        // The unfiltered row is kept as the "up" row for decoding the next row.
        previous = row;
    }
    return image;
}

}  // namespace psdbands::test
