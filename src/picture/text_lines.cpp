// Shortening and wrapping by characters; see text_lines.h.
#include "picture/text_lines.h"

namespace psdbands {

namespace {

constexpr char ELLIPSIS[] = "\u2026";

bool starts_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The byte offset of character number `characters`, or the text's size.
std::size_t offset_of_character(std::string_view text, std::size_t characters) {
    std::size_t offset = 0;
    for (std::size_t seen = 0; offset < text.size(); ++offset) {
        if (starts_character(text[offset]) && seen++ == characters) break;
    }
    return offset;
}

// Lines filled greedily to at most `most` characters, cut after the last space
// that fits, or at the limit where none does; counts the cuts inside words.
std::vector<std::string_view> greedy_lines(std::string_view text, std::size_t most, std::size_t& word_cuts) {
    std::vector<std::string_view> lines;
    word_cuts = 0;
    while (character_count(text) > most) {
        const std::size_t limit = offset_of_character(text, most);
        const std::size_t space = text.rfind(' ', limit);
        const bool at_space = space != std::string_view::npos && space > 0;
        word_cuts += !at_space;
        const std::size_t cut = at_space ? space + 1 : limit;
        lines.push_back(text.substr(0, cut));
        text.remove_prefix(cut);
    }
    lines.push_back(text);
    return lines;
}

}  // namespace

std::size_t character_count(std::string_view text) {
    std::size_t count = 0;
    for (char byte : text) count += starts_character(byte);
    return count;
}

std::string shortened(std::string_view text, std::size_t most) {
    const std::size_t count = character_count(text);
    if (count <= most) return std::string(text);
    const std::size_t head = (most - 1) / 2;
    const std::size_t tail = most - 1 - head;
    return std::string(text.substr(0, offset_of_character(text, head))) + ELLIPSIS +
           std::string(text.substr(offset_of_character(text, count - tail)));
}

std::vector<std::string_view> wrapped(std::string_view text, std::size_t most) {
    std::size_t word_cuts = 0;
    std::vector<std::string_view> best = greedy_lines(text, most, word_cuts);
    const std::size_t allowed_cuts = word_cuts;
    for (std::size_t width = most - 1; width >= 1 && best.size() > 1; --width) {
        std::vector<std::string_view> lines = greedy_lines(text, width, word_cuts);
        if (lines.size() > best.size() || word_cuts > allowed_cuts) break;
        best = std::move(lines);
    }
    return best;
}

}  // namespace psdbands
