// Names from the command line, then from a list file read line by line.
#include "shell/name_list.h"

#include <cerrno>
#include <cstring>

#include "shell/program_io.h"
#include "core/messages.h"

namespace psdbands {

// The name messages use is fixed here: "standard input" for "-", the path itself otherwise, and
// empty with no list.
InputNames::InputNames(const std::vector<std::string>& named, const std::optional<std::string>& list)
    : named_(named), list_path_(list),
      list_name_(list && *list == STANDARD_INPUT_LIST ? "standard input" : list.value_or("")) {}

InputNames::~InputNames() {
    // Standard input belongs to the process, so only a list this object opened is closed.
    if (list_ != nullptr && list_ != stdin) std::fclose(list_);
}

bool InputNames::next(std::string& name) {
    if (next_named_ < named_.size()) {
        name = named_[next_named_++];
        return true;
    }
    // Once a fault is set the names stop for good, and later calls keep returning false.
    if (!list_path_ || !fault_.empty()) return false;
    if (!list_opened_) {
        // Set before opening, so a list that cannot be opened is tried only once.
        list_opened_ = true;
        if (*list_path_ == STANDARD_INPUT_LIST) {
            list_ = stdin;
        } else {
            int error_number = 0;
            list_ = open_input(list_path_->c_str(), error_number);
            if (list_ == nullptr) {
                fault_ = file_problem_text("cannot open", *list_path_, error_number);
                return false;
            }
        }
    }
    return next_from_list(name);
}

bool InputNames::next_from_list(std::string& name) {
    from_list_ = true;
    for (;;) {
        name.clear();
        int c = 0;
        // Cleared so that a read error leaving errno at 0 is told as EIO.
        errno = 0;
        while ((c = std::getc(list_)) != EOF && c != '\n') name += static_cast<char>(c);
        if (c == EOF && std::ferror(list_)) {
            fault_ = file_problem_text("cannot read", list_name_, errno != 0 ? errno : EIO);
            return false;
        }
        // A last line without LF still gives its name; only EOF with nothing read ends the list.
        if (c == EOF && name.empty()) return false;
        // Empty lines are counted too, so messages point at the line as it stands in the file.
        ++line_;
        if (const std::size_t nul = name.find('\0'); nul != std::string::npos) {
            // The column counts from 1: a NUL as the third byte gives column 3.
            fault_ = at_place_text(list_name_, line_, static_cast<std::int64_t>(nul) + 1,
                                   "a name holds a NUL byte, which no file's name can");
            return false;
        }
        if (!name.empty()) return true;
    }
}

}  // namespace psdbands
