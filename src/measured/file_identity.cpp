// Files told apart by what the system says of them: stat's device and inode on
// POSIX systems, the volume serial number and file index on Windows.
#include "measured/file_identity.h"

#include <cerrno>

#include "measured/output_path.h"

#if defined(_WIN32)
#include <io.h>

#include "measured/windows_api.h"
#else
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#endif

namespace psdbands {

namespace {

// A name that reaches no file: nothing under it can be replaced, and a write
// through it fails on its own.
bool names_nothing(int error_number) {
    return error_number == ENOENT || error_number == ENOTDIR || error_number == ELOOP || error_number == ENAMETOOLONG;
}

// A failed lookup: type stays other and device and index stay 0, so only state and error_number
// carry anything.
FileIdentity unknown_identity(int error_number) {
    FileIdentity identity;
    // Any other errno, such as EACCES or EIO, gives unknown, because a file may be there and
    // overlap() cannot call it apart.
    identity.state = names_nothing(error_number) ? FileState::absent : FileState::unknown;
    identity.error_number = error_number;
    return identity;
}

#if defined(_WIN32)

FileIdentity identity_of_handle(HANDLE handle) {
    FileIdentity identity;
    // EBADF is not among the names_nothing errors, so a stream with no handle is unknown, not
    // absent.
    if (handle == INVALID_HANDLE_VALUE) return unknown_identity(EBADF);
    // A console or the NUL device is no file on a disk and has no index.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        // This is left with type other and with device and index at 0, which overlap() calls apart
        // before comparing them.
        identity.state = FileState::present;
        return identity;
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(handle, &information))
        return unknown_identity(errno_of_system_error(GetLastError()));
    identity.state = FileState::present;
    identity.type =
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileType::directory : FileType::regular;
    identity.device = information.dwVolumeSerialNumber;
    // The 64-bit index joins the two halves: high 1 and low 5 give 4294967301.
    identity.index = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    return identity;
}

#else

FileIdentity identity_of_status(const struct stat& status) {
    FileIdentity identity;
    identity.state = FileState::present;
    identity.type = S_ISREG(status.st_mode)   ? FileType::regular
                    : S_ISDIR(status.st_mode) ? FileType::directory
                                              : FileType::other;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.index = static_cast<std::uint64_t>(status.st_ino);
    // Keeps the permission, setuid, setgid and sticky bits and drops the type: st_mode 0100644
    // gives 0644.
    identity.permissions = static_cast<unsigned>(status.st_mode & 07777);
    return identity;
}

#endif

}  // namespace

#if defined(_WIN32)

int errno_of_system_error(unsigned long error) {
    // Unlisted codes become EIO, which names_nothing rejects, so an unexplained failure reads as
    // unknown, never absent. ERROR_INVALID_NAME counts as absent through ENOENT.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return EACCES;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    default: return EIO;
    }
}

FileIdentity identity_of_path(const std::string& path) {
    // Backup semantics open folders too; no access is asked, so a file another
    // program holds open is still told.
    const HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // The error is converted straight after the failed open, before another call can replace it.
    if (handle == INVALID_HANDLE_VALUE) return unknown_identity(errno_of_system_error(GetLastError()));
    const FileIdentity identity = identity_of_handle(handle);
    CloseHandle(handle);
    return identity;
}

FileIdentity identity_of_stream(std::FILE* stream) {
    // The descriptor's system handle is only borrowed: identity_of_handle does not close it, and
    // the stream stays open.
    return identity_of_handle(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))));
}

int final_path(const std::string& path, std::string& end) {
    end = path;
    return 0;
}

#else

FileIdentity identity_of_path(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return unknown_identity(errno);
    return identity_of_status(status);
}

FileIdentity identity_of_stream(std::FILE* stream) {
    struct stat status;
    if (fstat(fileno(stream), &status) != 0) return unknown_identity(errno);
    return identity_of_status(status);
}

int final_path(const std::string& path, std::string& end) {
    constexpr int MOST_LINKS = 40;  // Linux's own limit on a chain of links
    end = path;
    // A chain of up to 40 links resolves; with 41, all of them are followed and ELOOP is returned
    // without looking at the last target.
    for (int links = 0; links <= MOST_LINKS; ++links) {
        struct stat status;
        // A name lstat cannot reach ends the chain with 0, so a dangling link gives its missing
        // target.
        if (lstat(end.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return 0;
        char target[PATH_MAX];
        const ssize_t length = readlink(end.c_str(), target, sizeof target);
        if (length < 0) return errno;
        // readlink writes no terminating NUL and truncates silently, so a result that fills the
        // buffer may be cut and is refused.
        if (static_cast<std::size_t>(length) == sizeof target) return ENAMETOOLONG;
        const std::string link(target, static_cast<std::size_t>(length));
        const std::size_t separator = end.rfind('/');
        // A relative link replaces the last component: "out/run.svg" with link "../p/x.svg"
        // becomes "out/../p/x.svg". With no '/' in end, the link is used as it stands.
        end = (!link.empty() && link.front() == '/') || separator == std::string::npos
                  ? link
                  : end.substr(0, separator + 1) + link;
    }
    return ELOOP;
}

#endif

Overlap overlap(const FileIdentity& input, const FileIdentity& output) {
    // The order matters: one absent side gives apart even when the other is unknown, and unknown
    // is tested before type, whose default is other.
    if (input.state == FileState::absent || output.state == FileState::absent) return Overlap::apart;
    if (input.state == FileState::unknown || output.state == FileState::unknown) return Overlap::unknown;
    if (input.type == FileType::other || output.type == FileType::other) return Overlap::apart;
    return input.device == output.device && input.index == output.index ? Overlap::same : Overlap::apart;
}

int unknown_error(const FileIdentity& input, const FileIdentity& output) {
    return input.state == FileState::unknown ? input.error_number : output.error_number;
}

bool same_entry(const std::string& a, const std::string& b) {
    const std::size_t a_start = file_name_start(a);
    const std::size_t b_start = file_name_start(b);
    // The own names are compared first, with no system call, so "x.csv" and "y.csv" differ at
    // once.
    if (a.compare(a_start, std::string::npos, b, b_start, std::string::npos) != 0) return false;
    const std::string a_folder = a.substr(0, a_start);
    const std::string b_folder = b.substr(0, b_start);
    if (a_folder == b_folder) return true;
    // An empty folder part is the working folder: "x.csv" and "./x.csv" give "." and "./", which
    // resolve to one identity.
    const FileIdentity a_identity = identity_of_path(a_folder.empty() ? "." : a_folder);
    const FileIdentity b_identity = identity_of_path(b_folder.empty() ? "." : b_folder);
    // A folder that is absent or cannot be told on either side makes the entries differ.
    return a_identity.state == FileState::present && b_identity.state == FileState::present &&
           a_identity.device == b_identity.device && a_identity.index == b_identity.index;
}

}  // namespace psdbands
