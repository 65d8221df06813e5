// Output names from input names, by plain string rules.
#include "measured/output_path.h"

namespace psdbands {

namespace {

#ifdef _WIN32
// Windows splits at either slash, so "d\run.txt" has the own name "run.txt".
constexpr char SEPARATORS[] = "/\\";
#else
constexpr char SEPARATORS[] = "/";
#endif

}  // namespace

std::size_t file_name_start(std::string_view path) {
    // With no separator the whole path is the own name, starting at 0.
    const std::size_t separator = path.find_last_of(SEPARATORS);
    return separator == std::string_view::npos ? 0 : separator + 1;
}

bool names_a_file(std::string_view path) {
    const std::string_view name = path.substr(file_name_start(path));
    return !name.empty() && name != "." && name != "..";
}

std::string path_beside(std::string_view input_path, std::string_view extension) {
    if (!names_a_file(input_path)) return std::string();
    const std::size_t name_start = file_name_start(input_path);
    const std::string_view name = input_path.substr(name_start);
    const std::size_t dot = name.rfind('.');
    // A dot at 0 leaves the whole name as the stem, so ".profile" gives ".profile.svg", while
    // "a.b.txt" gives "a.b.svg".
    const std::size_t stem_end = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
    std::string path(input_path.substr(0, name_start + stem_end));
    path += extension;
    return path;
}

std::string path_beside(std::string_view input_path, std::int32_t record, std::string_view extension) {
    if (record == 0) return path_beside(input_path, extension);
    // The record goes before the given extension, then the plain rules apply, including the empty
    // result.
    return path_beside(input_path, "." + std::to_string(record) + std::string(extension));
}

}  // namespace psdbands
