// Files told apart by what the system says they are, not by their names.
#include "cli/distinct_files.h"

#include "cli/program_io.h"
#include "core/messages.h"

namespace psdbands {

std::int64_t FilesNamed::earlier(const FileIdentity& identity, std::int64_t number) {
    if (identity.state != FileState::present || identity.type != FileType::regular) return -1;
    const auto [at, added] = numbers_.emplace(Key{identity.device, identity.index}, number);
    return added ? -1 : at->second;
}

std::vector<std::string> distinct_files(const char* program, const std::vector<std::string>& files,
                                        FilesNamed* named) {
    FilesNamed own;
    FilesNamed& seen = named != nullptr ? *named : own;
    std::vector<std::string> distinct;
    for (const std::string& file : files) {
        const std::int64_t first = seen.earlier(identity_of_path(file), static_cast<std::int64_t>(distinct.size()));
        if (first >= 0) {
            say(program, named_again_text(file, distinct[static_cast<std::size_t>(first)]));
            continue;
        }
        distinct.push_back(file);
    }
    return distinct;
}

}  // namespace psdbands
