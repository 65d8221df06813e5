// rsvg-convert run on a picture in a scratch folder, and its pixels counted.
#include "svg_render.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "test_support.h"

namespace psdbands::test {

std::string on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path == nullptr ? "/usr/bin" : path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

RgbaImage rendered(const std::string& svg) {
    const std::string renderer = on_path("rsvg-convert");
    if (renderer.empty()) {
        throw std::runtime_error("rsvg-convert not found: apt-get install librsvg2-bin");
    }
    TempFolder folder;
    folder.write("picture.svg", svg);
    const ProgramResult run = run_in(folder, renderer, Stdin::at_end, {"-o", "drawn.png", "picture.svg"});
    if (run.status != 0) throw std::runtime_error("rsvg-convert refused the picture: " + run.err);
    return decode_png(folder.read("drawn.png"));
}

std::size_t pixels_near(const RgbaImage& image, const char* colour, int tolerance) {
    const long value = std::strtol(colour + 1, nullptr, 16);
    const int want[3] = {static_cast<int>(value >> 16 & 0xff), static_cast<int>(value >> 8 & 0xff),
                         static_cast<int>(value & 0xff)};
    std::size_t count = 0;
    for (std::size_t k = 0; k + 3 < image.rgba.size(); k += 4) {
        bool near = image.rgba[k + 3] > 128;
        for (int c = 0; c < 3; ++c) near = near && std::abs(image.rgba[k + c] - want[c]) <= tolerance;
        count += near;
    }
    return count;
}

std::string colour_at(const RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    const std::size_t k = (std::size_t{y} * image.width + x) * 4;
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", image.rgba[k], image.rgba[k + 1], image.rgba[k + 2]);
    return text;
}

}  // namespace psdbands::test
