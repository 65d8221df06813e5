// One run's outputs: each held against every file the run reads before it is
// written, never put over a file that is not recognisably an earlier output of
// the same program (unless forced), and each set of outputs written whole or not
// at all: every one to a temporary beside it first, then all moved over their
// names together. A failed or interrupted run leaves the earlier files as they were.
#pragma once

#include <string>
#include <vector>

#include "measured/file_identity.h"

namespace psdbands {

// An output to write: its name as given, and every byte it holds.
struct OutputText {
    std::string path;
    std::string bytes;
};

// An input an output is made from: its name, what the system says of it while it
// is open, and the words of its refusal ("r.txt is not <done>: its <what>, ...").
struct OutputSource {
    const std::string& path;
    const FileIdentity& opened;
    const char* done;  // "drawn", "checked"
};

class RunOutputs {
  public:
    // inputs: every file the run reads, as named (a profile too). What each is, is
    // taken now, before anything is written; one that is not there is held by its
    // name, so that no output is written where a later run would read it.
    // force: --force, which lets a file that is not recognisably program's own be
    // replaced.
    RunOutputs(const char* program, bool force, const std::vector<std::string>& inputs);

    // Why path may not take the output what ("picture", "table") made from source:
    // it is that file or another file the run reads, an output this run wrote
    // from another file, a folder, a file that is not program's own (unless
    // forced) or that cannot be read to tell, or the system cannot say which file
    // it is. The text names path and the input not done; "" when it may.
    std::string refusal(const std::string& path, const char* what, const OutputSource& source) const;

    // The same for an output of the whole run, made from all its inputs: the text
    // ends "; nothing is read or written".
    std::string refusal(const std::string& path) const;

    // Writes outputs as one set: each to a temporary beside its final name (links
    // followed; a device or a pipe is written into directly), and only once every
    // one is written and closed, all moved over their names in order, under a
    // lock on the first one's folder, with the signals that end a run held back
    // until the last move (one that came meanwhile then ends the run, the set
    // whole). Any failure is said on standard error; no temporary is left, and no
    // file under a final name is changed, unless a move itself fails midway (the
    // ones moved before it are then new). Returns EXIT_COMPLETE, EXIT_NOT_DONE when
    // a name is too long, a temporary could not be created or two outputs name one
    // entry (same_entry), or EXIT_WRITE_FAILED when a write, a close or a move failed.
    int write(std::vector<OutputText> outputs);

  private:
    std::string refusal_of(const std::string& path, const char* what, const OutputSource* source) const;
    std::string clash(const std::string& path, const std::string& end, const FileIdentity& output,
                      const OutputSource* source, const char* what) const;

    const char* program_;
    bool force_;
    std::vector<std::string> input_paths_;
    std::vector<FileIdentity> inputs_;
    std::vector<std::string> written_;  // the outputs this run wrote, links followed
};

}  // namespace psdbands
