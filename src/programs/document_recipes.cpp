// The rsvg-convert commands that make the documents where this build cannot.
#include "programs/document_export.h"

namespace psdbands {

namespace {

// A path as one shell word: in single quotes unless it holds only safe characters,
// and after "./" when it starts with '-', which would read as an option.
std::string shell_word(const std::string& given) {
    const std::string path = !given.empty() && given[0] == '-' ? "./" + given : given;
    bool plain = !path.empty();
    for (char c : path) {
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '_' || c == '-' || c == '/' || c == '+');
    }
    if (plain) return path;
    std::string word = "'";
    for (char c : path) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

}  // namespace

std::string png_recipe(const std::string& svg_path, const std::string& png_path) {
    return "rsvg-convert --zoom " + std::to_string(PNG_SCALE) + " -o " + shell_word(png_path) + ' ' +
           shell_word(svg_path);
}

std::string pdf_recipe(const std::string& svg_path, const std::string& pdf_path) {
    return "rsvg-convert -f pdf -o " + shell_word(pdf_path) + ' ' + shell_word(svg_path);
}

}  // namespace psdbands
