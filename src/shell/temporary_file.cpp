// Temporaries made with O_EXCL under names no other run takes, written with the
// descriptor calls, moved with rename (MoveFileEx on Windows, whose rename will not
// replace a file), and listed where a signal handler can remove them. The one file
// of the shell that speaks to each system in its own calls.
#include "shell/temporary_file.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "measured/output_path.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include "measured/windows_api.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace psdbands {

namespace {

// The temporaries a signal handler removes: a fixed list it reads without locks.
// A slot's path is written before the slot is marked live, and the slot is marked
// free before its path is written again.
constexpr int MOST_TEMPORARIES = 16;     // live at once: one set of outputs
constexpr std::size_t PATH_ROOM = 4352;  // PATH_MAX 4096 and a temporary's name
struct LiveTemporary {
    std::atomic<bool> live{false};
    char path[PATH_ROOM];
};
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler reads the list");
LiveTemporary live_temporaries[MOST_TEMPORARIES];

#if !defined(_WIN32)
// The signals that end a run and that a handler answers.
constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
#endif

// Creation attempts under new names when a name is taken (a temporary a killed
// run of the same process number left).
constexpr int NAME_ATTEMPTS = 100;
unsigned temporaries_named = 0;

extern "C" void remove_temporaries_and_end(int signal_number) {
    for (LiveTemporary& temporary : live_temporaries) {
        if (temporary.live.load(std::memory_order_acquire)) {
#if defined(_WIN32)
            _unlink(temporary.path);
#else
            unlink(temporary.path);
#endif
        }
    }
    // Ended by the signal itself, as a caller expects of SIGINT and SIGTERM.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// The signals that end a run and give a handler its turn; one that the caller
// ignores (nohup, a background job) stays ignored.
void guard_temporaries() {
    static bool guarded = false;
    if (guarded) return;
    guarded = true;
#if defined(_WIN32)
    for (const int signal_number : {SIGINT, SIGTERM}) {
        if (std::signal(signal_number, remove_temporaries_and_end) == SIG_IGN) std::signal(signal_number, SIG_IGN);
    }
#else
    for (const int signal_number : ENDING_SIGNALS) {
        struct sigaction action {};
        if (sigaction(signal_number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
        action.sa_handler = remove_temporaries_and_end;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(signal_number, &action, nullptr);
    }
    // Beyond ulimit -f a write then fails with EFBIG, which is told, instead of
    // ending the run with a temporary left behind.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// Lists path for the signal handler: 0, or ENAMETOOLONG for a path longer than any
// the system opens, EMFILE with MOST_TEMPORARIES already listed.
int list_temporary(const std::string& path) {
    if (path.size() >= PATH_ROOM) return ENAMETOOLONG;
    for (LiveTemporary& temporary : live_temporaries) {
        if (temporary.live.load(std::memory_order_acquire)) continue;
        std::memcpy(temporary.path, path.c_str(), path.size() + 1);
        temporary.live.store(true, std::memory_order_release);
        return 0;
    }
    return EMFILE;
}

void unlist_temporary(const std::string& path) {
    for (LiveTemporary& temporary : live_temporaries) {
        if (temporary.live.load(std::memory_order_acquire) && path == temporary.path)
            temporary.live.store(false, std::memory_order_release);
    }
}

int process_number() {
#if defined(_WIN32)
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

// ".<name>.<process>-<count>.psdbands-tmp" in final_path's folder.
std::string temporary_name(const std::string& final_path, unsigned count) {
    const std::size_t name_start = file_name_start(final_path);
    std::size_t name_bytes = final_path.size() - name_start;
    if (name_bytes > TEMPORARY_NAME_BYTES) {
        name_bytes = TEMPORARY_NAME_BYTES;
        // Not inside a UTF-8 character.
        while (name_bytes > 0 && (static_cast<unsigned char>(final_path[name_start + name_bytes]) & 0xC0) == 0x80)
            --name_bytes;
    }
    return final_path.substr(0, name_start) + "." + final_path.substr(name_start, name_bytes) + "." +
           std::to_string(process_number()) + "-" + std::to_string(count) + TEMPORARY_SUFFIX;
}

int open_new(const std::string& path) {
#if defined(_WIN32)
    return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
}

}  // namespace

int writable(const std::string& path, const FileIdentity& identity) {
#if defined(_WIN32)
    (void)identity;
    constexpr int WRITE_ACCESS = 2;
    return _access(path.c_str(), WRITE_ACCESS) == 0 ? 0 : errno;
#else
    constexpr unsigned OWNER_WRITES = 0200;  // S_IWUSR
    if (access(path.c_str(), W_OK) != 0) return errno;
    return geteuid() == 0 && (identity.permissions & OWNER_WRITES) == 0 ? EACCES : 0;
#endif
}

int create_temporary(const std::string& final_path, TemporaryFile& temporary) {
    guard_temporaries();
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        temporary.path = temporary_name(final_path, ++temporaries_named);
        // Listed before it exists, so that no moment passes with it there and unlisted.
        if (const int error_number = list_temporary(temporary.path); error_number != 0) return error_number;
        temporary.descriptor = open_new(temporary.path);
        if (temporary.descriptor >= 0) return 0;
        const int error_number = errno;
        unlist_temporary(temporary.path);
        if (error_number != EEXIST) return error_number;
    }
    return EEXIST;
}

int write_temporary(TemporaryFile& temporary, const std::string& bytes) {
    // One call writes at most this much on every system (Windows takes an unsigned int).
    constexpr std::size_t MOST_PER_WRITE = std::size_t{1} << 30;
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const std::size_t want = left < MOST_PER_WRITE ? left : MOST_PER_WRITE;
#if defined(_WIN32)
        const int written = _write(temporary.descriptor, next, static_cast<unsigned>(want));
#else
        const ssize_t written = write(temporary.descriptor, next, want);
#endif
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return errno;
        if (written == 0) return EIO;
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return 0;
}

int close_temporary(TemporaryFile& temporary, const FileIdentity& replaced, FileIdentity& written) {
#if defined(_WIN32)
    (void)replaced;
    const int closed = _close(temporary.descriptor);
    temporary.descriptor = -1;
    if (closed != 0) return errno;
    written = identity_of_path(temporary.path);
    return 0;
#else
    if (replaced.state == FileState::present && replaced.type == FileType::regular)
        fchmod(temporary.descriptor, static_cast<mode_t>(replaced.permissions));  // the contents matter more
    struct stat status;
    const int told = fstat(temporary.descriptor, &status) == 0 ? 0 : errno;
    const int closed = close(temporary.descriptor);
    temporary.descriptor = -1;
    if (closed != 0) return errno;
    if (told != 0) return told;
    written.state = FileState::present;
    written.type = FileType::regular;
    written.device = static_cast<std::uint64_t>(status.st_dev);
    written.index = static_cast<std::uint64_t>(status.st_ino);
    written.permissions = static_cast<unsigned>(status.st_mode & 07777);
    return 0;
#endif
}

int move_temporary(TemporaryFile& temporary, const std::string& final_path) {
#if defined(_WIN32)
    if (!MoveFileExA(temporary.path.c_str(), final_path.c_str(), MOVEFILE_REPLACE_EXISTING))
        return errno_of_system_error(GetLastError());
#else
    if (std::rename(temporary.path.c_str(), final_path.c_str()) != 0) return errno;
#endif
    unlist_temporary(temporary.path);
    return 0;
}

void remove_temporary(TemporaryFile& temporary) {
    if (temporary.descriptor >= 0) {
#if defined(_WIN32)
        _close(temporary.descriptor);
#else
        close(temporary.descriptor);
#endif
        temporary.descriptor = -1;
    }
    std::remove(temporary.path.c_str());
    unlist_temporary(temporary.path);
}

SignalsHeld::SignalsHeld() {
#if !defined(_WIN32)
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal_number : ENDING_SIGNALS) sigaddset(&ending, signal_number);
    held_ = sigprocmask(SIG_BLOCK, &ending, &before_) == 0;
#endif
}

SignalsHeld::~SignalsHeld() {
#if !defined(_WIN32)
    if (held_) sigprocmask(SIG_SETMASK, &before_, nullptr);
#endif
}

FolderLock::FolderLock(const std::string& path_in_folder) {
#if defined(_WIN32)
    (void)path_in_folder;
#else
    const std::size_t separator = path_in_folder.rfind('/');
    const std::string folder = separator == std::string::npos ? "." : path_in_folder.substr(0, separator + 1);
    descriptor_ = open(folder.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (descriptor_ < 0) return;
    while (flock(descriptor_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        close(descriptor_);  // a folder that cannot be locked: the moves go unlocked
        descriptor_ = -1;
        return;
    }
#endif
}

FolderLock::~FolderLock() {
#if !defined(_WIN32)
    if (descriptor_ >= 0) close(descriptor_);  // the lock goes with the descriptor
#endif
}

}  // namespace psdbands
