// Files told apart by what the system says they are, not by their names.
#include "cli/distinct_files.h"

#include "cli/file_identity.h"
#include "cli/program_io.h"
#include "core/messages.h"

namespace psdbands {

std::vector<std::string> distinct_files(const char* program, const std::vector<std::string>& files) {
    std::vector<std::string> distinct;
    std::vector<FileIdentity> kept;
    for (const std::string& file : files) {
        const FileIdentity identity = identity_of_path(file);
        bool again = false;
        for (std::size_t k = 0; k < kept.size() && !again; ++k) {
            // A pipe or a device read twice gives other bytes each time: only files repeat.
            again = identity.type == FileType::regular && overlap(kept[k], identity) == Overlap::same;
            if (again) say(program, named_again_text(file, distinct[k]));
        }
        if (again) continue;
        distinct.push_back(file);
        kept.push_back(identity);
    }
    return distinct;
}

}  // namespace psdbands
