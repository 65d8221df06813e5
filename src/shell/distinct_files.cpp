// Files told apart by what the system says they are, not by their names.
#include "shell/distinct_files.h"

#include "shell/program_io.h"
#include "core/messages.h"

namespace psdbands {

namespace {

constexpr std::size_t FIRST_TABLE = 1024;  // entries of the table when the first file comes

// The splitmix64 finaliser over both numbers: files of one folder have near indexes.
std::uint64_t mixed(std::uint64_t device, std::uint64_t index) {
    std::uint64_t x = index ^ (device * 0x9e3779b97f4a7c15u);
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9u;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebu;
    return x ^ (x >> 31);
}

}  // namespace

FilesNamed::Entry& FilesNamed::place(std::uint64_t device, std::uint64_t index) {
    const std::size_t mask = table_.size() - 1;
    for (std::size_t at = mixed(device, index) & mask;; at = (at + 1) & mask) {
        Entry& entry = table_[at];
        if (entry.number < 0 || (entry.device == device && entry.index == index)) return entry;
    }
}

void FilesNamed::grow() {
    std::vector<Entry> old(table_.empty() ? FIRST_TABLE : 2 * table_.size(), Entry{0, 0, -1});
    old.swap(table_);
    for (const Entry& entry : old) {
        if (entry.number >= 0) place(entry.device, entry.index) = entry;
    }
}

std::int64_t FilesNamed::earlier(const FileIdentity& identity, std::int64_t number) {
    if (identity.state != FileState::present || identity.type != FileType::regular) return -1;
    // At most 7/8 full: a probe still ends within a few entries on average, and
    // the table stays small (one lookup a file is nothing beside reading it).
    if (8 * (count_ + 1) > 7 * table_.size()) grow();
    Entry& entry = place(identity.device, identity.index);
    if (entry.number >= 0) return entry.number;
    entry = {identity.device, identity.index, number};
    ++count_;
    return -1;
}

std::vector<std::string> distinct_files(const char* program, const std::vector<std::string>& files, FilesNamed* named) {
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
