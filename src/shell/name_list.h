// The files a run reads, handed out one name at a time: those named on the command
// line, then those of a list file (one name a line, or standard input for "-"),
// read as they are needed so that a list of any length is never held whole.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace psdbands {

// The list file that stands for standard input.
inline constexpr char STANDARD_INPUT_LIST[] = "-";

class InputNames {
  public:
    // named: the command line's files, handed out first. list: the path of a list
    // file, or STANDARD_INPUT_LIST; none: the command line's files alone.
    InputNames(const std::vector<std::string>& named, const std::optional<std::string>& list);
    ~InputNames();
    InputNames(const InputNames&) = delete;
    InputNames& operator=(const InputNames&) = delete;

    // The next name into name: false at the end of the names, or when the list
    // cannot be read on (fault() then says why). A line of the list is one name,
    // bytes as they stand up to its LF; the last line may lack the LF; empty lines
    // name nothing and are passed over. A line holding a NUL byte is a fault: no
    // file's name holds one, and the system would take the bytes before it.
    bool next(std::string& name);

    // Whether the name handed out last came from the list, and its line there.
    bool from_list() const { return from_list_; }
    std::int64_t line() const { return line_; }
    // The list as messages name it ("standard input" for STANDARD_INPUT_LIST).
    const std::string& list_name() const { return list_name_; }

    // Why the names end early: "cannot open list.txt: No such file or directory",
    // "list.txt:7: a name holds a NUL byte", ...; "" when they ended whole.
    const std::string& fault() const { return fault_; }

  private:
    bool next_from_list(std::string& name);

    const std::vector<std::string>& named_;
    std::size_t next_named_ = 0;
    std::optional<std::string> list_path_;
    std::string list_name_;
    std::FILE* list_ = nullptr;
    bool list_opened_ = false;
    bool from_list_ = false;
    std::int64_t line_ = 0;
    std::string fault_;
};

}  // namespace psdbands
