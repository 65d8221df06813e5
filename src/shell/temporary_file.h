// Outputs written whole under a name of their own beside their final names, then
// moved over them: the temporary's name, its creation, writing and closing, the
// move, a lock that keeps one run's moves together, and the removal of every
// temporary when a signal ends the run.
#pragma once

#include <string>

#include "measured/file_identity.h"

#if !defined(_WIN32)
#include <signal.h>
#endif

namespace psdbands {

// Every temporary is ".<final name>.<process>-<count>.psdbands-tmp" in the folder
// of its final name, the final name cut to TEMPORARY_NAME_BYTES bytes; only a
// SIGKILL or a crash of the machine leaves one behind.
inline constexpr char TEMPORARY_SUFFIX[] = ".psdbands-tmp";
inline constexpr std::size_t TEMPORARY_NAME_BYTES = 128;

struct TemporaryFile {
    std::string path;
    int descriptor = -1;  // open for writing until closed
};

// 0 when path, whose file is identity, may be replaced by a temporary moved over
// it, else the errno that says why not. A file its owner made read-only stays so,
// as when it was written in place: for root too, whom access() lets write any
// file, by the owner's write bit.
int writable(const std::string& path, const FileIdentity& identity);

// Creates a new temporary beside final_path, open for writing; it is removed if
// SIGINT, SIGTERM, SIGHUP or SIGQUIT end the run before it is moved or removed.
// Returns 0, or the errno of the failure (nothing is then left).
int create_temporary(const std::string& final_path, TemporaryFile& temporary);

// Writes every byte; 0, or the errno of the failure (EFBIG beyond ulimit -f).
int write_temporary(TemporaryFile& temporary, const std::string& bytes);

// Gives the temporary the permissions of the file it will replace (replaced
// present: a private file stays private), tells what file it is (written) and
// closes it. 0, or the errno of the first failure, the close's own included.
int close_temporary(TemporaryFile& temporary, const FileIdentity& replaced, FileIdentity& written);

// Moves the closed temporary over final_path in one step, replacing any file
// there (Windows too); 0, or the errno of the failure (the temporary stays).
int move_temporary(TemporaryFile& temporary, const std::string& final_path);

// Closes the temporary when it is open and removes it.
void remove_temporary(TemporaryFile& temporary);

// While it lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT are held back, so that a
// set of moves is made whole; one that came meanwhile takes effect (removing the
// temporaries left and ending the run) when it ends. Nothing on Windows.
class SignalsHeld {
  public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
#if !defined(_WIN32)
    sigset_t before_;
    bool held_ = false;
#endif
};

// Held while one run moves its outputs into one folder, the folder of
// path_in_folder, so that two runs' moves do not interleave: each set of outputs
// stays one run's. Advisory (flock); nothing on Windows or where the folder
// cannot be locked.
class FolderLock {
  public:
    explicit FolderLock(const std::string& path_in_folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int descriptor_ = -1;
};

}  // namespace psdbands
