// The programs' dealings with the system: descriptors, inputs, outputs written in
// place and the lines on standard error.
#include "shell/program_io.h"

#include "core/exit_status.h"
#include "core/messages.h"

#include <cerrno>
#include <csignal>
// The same systems number their open files from the lowest free descriptor up.
#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define PSDBANDS_POSIX 1
#else
#define PSDBANDS_POSIX 0
#endif

namespace psdbands {

namespace {

// The errno of standard output's first failure (EBADF when it was closed at
// start), or 0 while it has not failed; it stays failed once it has.
int standard_output_error;
// Whether that failure has been told.
bool standard_output_failure_told;

// Writes out standard output, noting the reason of its first failure: every flush
// of it goes through here, so that a later one cannot lose the reason.
void flush_standard_output() {
    errno = 0;
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && standard_output_error == 0)
        standard_output_error = errno != 0 ? errno : EIO;
}

}  // namespace

void hold_standard_descriptors() {
#if PSDBANDS_POSIX
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        if (descriptor == STDOUT_FILENO) standard_output_error = EBADF;
        // The lowest free descriptor: this one, those below it being open.
        open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
#endif
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

bool standard_output_written(const char* program) {
    flush_standard_output();
    if (standard_output_error == 0) return true;
    if (!standard_output_failure_told) {
        standard_output_failure_told = true;
        say(program, file_problem_text("cannot write", "standard output", standard_output_error));
    }
    return false;
}

OutputWrite write_output_file(const char* program, const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        say(program, file_problem_text("cannot create", path, errno));
        return OutputWrite::not_created;
    }
    // The first failure gives the reason: the write's, then the close's.
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int error_number = written ? 0 : (errno != 0 ? errno : EIO);
    errno = 0;
    if (std::fclose(file) != 0 && error_number == 0) error_number = errno != 0 ? errno : EIO;
    if (error_number == 0) return OutputWrite::written;
    say(program, file_problem_text("cannot write", path, error_number));
    return OutputWrite::write_failed;
}

int output_write_status(OutputWrite written) {
    switch (written) {
    case OutputWrite::written: return EXIT_COMPLETE;
    case OutputWrite::not_created: return EXIT_NOT_DONE;
    case OutputWrite::write_failed: return EXIT_WRITE_FAILED;
    }
    return EXIT_WRITE_FAILED;
}

void say(const char* program, const std::string& text) {
    if (text.empty()) return;
    flush_standard_output();
    std::fprintf(stderr, "%s: %s\n", program, text.c_str());
}

}  // namespace psdbands
