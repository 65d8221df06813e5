// The inputs a run reads from a list as it goes, each judged as it comes: one that
// is a file named before is passed over (it counts once), and one that is an
// output of the run stops the run, so that no output replaces what was read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/distinct_files.h"
#include "measured/file_identity.h"

namespace psdbands {

class ListedInputs {
  public:
    // named: the files named on the command line, as distinct_files gave them,
    // numbered in files_named by their place there. outputs: the run's outputs,
    // whose files are taken now (links followed), before anything is written.
    ListedInputs(const char* program, const std::vector<std::string>& named, FilesNamed& files_named,
                 const std::vector<std::string>& outputs);

    enum class Verdict {
        read,   // a file not named before
        again,  // a file named before: passed over, said on standard error
        stop,   // an output of the run, or not told apart from one: said, and nothing is to be written
    };

    // What to do with path, named on line `line` of the list called list_name.
    Verdict judge(const std::string& path, const std::string& list_name, std::int64_t line);

  private:
    struct Output {
        std::string path;
        std::string end;  // links followed (final_path); path where they cannot be
        FileIdentity identity;
    };

    const char* program_;
    const std::vector<std::string>& named_;
    FilesNamed& files_named_;
    std::vector<Output> outputs_;
};

}  // namespace psdbands
