// Set-up and close of a run: the console transcript, the fixed settings, both
// file streams, and the exit status with its one-line reasons on standard error.
#include "run/run_driver.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>
// Where stat gives device and inode numbers, it answers "same file?" without
// std::filesystem, whose code would double the size of the static program and
// lengthen its start; elsewhere (Windows) std::filesystem answers.
#if defined(__unix__) || defined(__APPLE__)
#include <sys/stat.h>
#define PSDBANDS_POSIX_STAT 1
#else
#include <filesystem>
#include <system_error>
#define PSDBANDS_POSIX_STAT 0
#endif

#include "spectrum/spectrum.h"

namespace psdbands {

RunSettings run_settings;
std::FILE* input_file;
std::FILE* output_file;

namespace {

constexpr char INPUT_PATH[] = "a.in";
constexpr char OUTPUT_PATH[] = "a.out";
static_assert(sizeof INPUT_PATH <= PATH_BUFFER && sizeof OUTPUT_PATH <= PATH_BUFFER,
              "the fixed paths fit their buffers");

// The console texts, each printed as it stands: its own line ends, nothing appended.
constexpr const char* BANNER[] = {
    "\n psdbands 1.0.0",
    "\n One-twelfth octave band averaging of a PSD",
    "\n  Email:  psdbands@example.org \n",
    "\n This program converts a PSD with constant bandwidth",
    "\n to one-twelfth octave format.\n",
    "\n The input file must be frequency(Hz) and PSD(EU^2/Hz) ",
    "\n The format is free. \n",
    "\n Please enter the input filename. \n",
};
constexpr char OPENED_TEXT[] = "\n\n File: %s opened. \n";
constexpr char OPEN_FAILED_TEXT[] = " Failed to open file: %s \n";
constexpr char HEADER_PROMPT[] = "\n\n Enter the number of input file header lines to skip. \n";

}  // namespace

void print_problem_errno(const char* what, const char* path, int error_number) {
    char text[2 * PATH_BUFFER + 128];
    std::snprintf(text, sizeof text, "%s %s: %s", what, path, std::strerror(error_number));
    print_problem(text);
}

#if PSDBANDS_POSIX_STAT
bool same_file(const char* input_path, const char* output_path) {
    struct stat input, output;
    return stat(input_path, &input) == 0 && stat(output_path, &output) == 0 &&
           input.st_dev == output.st_dev && input.st_ino == output.st_ino;
}
#else
bool same_file(const char* input_path, const char* output_path) {
    std::error_code error;
    return std::filesystem::equivalent(input_path, output_path, error) && !error;
}
#endif

void print_problem(const char* text) {
    std::fflush(stdout);
    std::fprintf(stderr, "psdbands: %s\n", text);
}

bool describe_read_outcome(char* text, std::size_t room) {
    const ReadOutcome& r = read_outcome;
    const char* path = run_settings.input_path;
    switch (r.end) {
    case ReadEnd::end_of_input:
        return false;
    case ReadEnd::stray_character:
        if (r.byte > 0x20 && r.byte < 0x7F) {
            std::snprintf(text, room,
                          "%s:%" PRId64 ":%" PRId64 ": '%c' cannot begin a number; reading stopped there",
                          path, r.line, r.column, r.byte);
        } else {
            std::snprintf(text, room,
                          "%s:%" PRId64 ":%" PRId64 ": byte 0x%02X cannot begin a number; reading stopped there",
                          path, r.line, r.column, static_cast<unsigned>(r.byte));
        }
        break;
    case ReadEnd::too_many_points:
        std::snprintf(text, room,
                      "%s:%" PRId64 ":%" PRId64 ": more than %d points; only the first %d are used",
                      path, r.line, r.column, MAX_POINTS, MAX_POINTS);
        break;
    case ReadEnd::read_error:
        std::snprintf(text, room,
                      "%s:%" PRId64 ":%" PRId64 ": read error: %s; reading stopped there", path,
                      r.line, r.column, std::strerror(r.error_number));
        break;
    }
    return true;
}

void report_read_outcome() {
    char text[READ_OUTCOME_TEXT_ROOM];
    if (describe_read_outcome(text, sizeof text)) print_problem(text);
}

int open_input_file() {
    input_file = std::fopen(run_settings.input_path, "rb");
    return input_file == nullptr ? errno : 0;
}

void report_open_failure(int error_number) {
    print_problem_errno("cannot open", run_settings.input_path, error_number);
}

void prepare_run() {
    for (const char* text : BANNER) std::fputs(text, stdout);
    std::strcpy(run_settings.input_path, INPUT_PATH);
    const int open_error = open_input_file();
    if (open_error != 0) {
        std::printf(OPEN_FAILED_TEXT, run_settings.input_path);
        report_open_failure(open_error);
        return;
    }
    std::printf(OPENED_TEXT, run_settings.input_path);
    std::fputs(HEADER_PROMPT, stdout);
    run_settings.header_line_count = 0;
    std::strcpy(run_settings.output_path, OUTPUT_PATH);

    if (same_file(run_settings.input_path, run_settings.output_path)) {
        char text[2 * PATH_BUFFER + 64];
        std::snprintf(text, sizeof text, "%s is the same file as %s; it is left as it is",
                      run_settings.output_path, run_settings.input_path);
        print_problem(text);
        return;
    }
    output_file = std::fopen(run_settings.output_path, "wb");
    if (output_file == nullptr) {
        print_problem_errno("cannot create", run_settings.output_path, errno);
    }
}

int finish_run() {
    if (input_file != nullptr) {
        std::fclose(input_file);
        input_file = nullptr;
    }
    if (output_file == nullptr) return EXIT_NO_REPORT;

    const int close_result = std::fclose(output_file);
    const int close_error = errno;
    output_file = nullptr;
    report_read_outcome();
    if (close_result != 0) {
        print_problem_errno("cannot write", run_settings.output_path, close_error);
        return EXIT_CLOSE_FAILED;
    }
    return read_outcome.end == ReadEnd::end_of_input ? EXIT_REPORT_COMPLETE : EXIT_PARTIAL_INPUT;
}

}  // namespace psdbands
