// Output names from input names, by plain string rules.
#include "cli/output_path.h"

namespace psdbands {

namespace {

#ifdef _WIN32
constexpr char SEPARATORS[] = "/\\";
#else
constexpr char SEPARATORS[] = "/";
#endif

}  // namespace

std::string path_beside(std::string_view input_path, std::string_view extension) {
    const std::size_t separator = input_path.find_last_of(SEPARATORS);
    const std::size_t name_start = separator == std::string_view::npos ? 0 : separator + 1;
    const std::string_view name = input_path.substr(name_start);
    if (name.empty() || name == "." || name == "..") return std::string();
    const std::size_t dot = name.rfind('.');
    const std::size_t stem_end = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
    std::string path(input_path.substr(0, name_start + stem_end));
    path += extension;
    return path;
}

std::string path_beside(std::string_view input_path, std::int32_t record, std::string_view extension) {
    if (record == 0) return path_beside(input_path, extension);
    return path_beside(input_path, "." + std::to_string(record) + std::string(extension));
}

}  // namespace psdbands
