// Helpers shared by the tests: in-memory streams for the steps, and a scratch
// folder in which the built program runs as a user would run it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "measured/point_limits.h"
#include "core/spectrum_reader.h"
#include "text/version.h"

namespace psdbands::test {

// What --version prints for program: "psdbands-plot 1.0.0" and a line end, the
// version being the one the build sets (PROGRAM_VERSION).
inline std::string version_line(const char* program) { return std::string(program) + ' ' + PROGRAM_VERSION + '\n'; }

// A temporary stream holding bytes, positioned at its start. Closed by the caller
// (or by finish_run when handed over as input_file or output_file).
std::FILE* stream_holding(const std::string& bytes);

// Everything a stream holds, from its start.
std::string stream_contents(std::FILE* stream);

// Closes and zeroes psdbands' run-wide records, so that a test of its steps
// starts as a new process.
void reset_run_state();

// A text read as psdbands reads "a.in": the points, how reading ended, and the line
// and column of the stop as the messages give them (0 when the whole text was read).
struct TextRead {
    std::vector<double> frequency;  // max_points entries, 0.0 from point_count on
    std::vector<double> psd;
    std::int32_t point_count = 0;
    ReadStop stop;
    std::int64_t line = 0;
    std::int64_t column = 0;
};

// Reads bytes from a stream with the given header count and way, up to max_points.
TextRead read_text(const std::string& bytes, int header_line_count = 0, ReadWay way = ReadWay::pair_layouts_first,
                   std::int32_t max_points = PSDBANDS_POINT_LIMIT);

// Every byte of the file at path; empty when it cannot be read.
std::string read_file(const std::string& path);

// A fresh folder under the system's temporary directory, removed with its
// contents when the object goes.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    bool exists(const std::string& name) const;
    std::string read(const std::string& name) const;

  private:
    std::string path_;
};

enum class Stdin { closed, at_end, holding_text };

// Where the program's standard output goes: a file the result reads back, the
// device that is always full, nowhere (descriptor 1 closed), or a pipe whose
// reader has gone.
enum class Stdout { to_file, full, closed, broken_pipe };

struct ProgramResult {
    int status = -1;            // exit status 0..255, or -1 when it did not exit normally
    std::string out;            // standard output
    std::string err;            // standard error
    long stdin_bytes_read = 0;  // with Stdin::holding_text: how far the program read it
};

// Runs program with the given arguments in folder, its standard input and output
// set as asked.
ProgramResult run_in(const TempFolder& folder, const std::string& program, Stdin input = Stdin::at_end,
                     const std::vector<std::string>& args = {}, Stdout output = Stdout::to_file);

// The built psdbands.
inline const char* const psdbands_program = PSDBANDS_EXE;

// strace, which injects faults into one system call of a program run under it.
inline constexpr char STRACE[] = "/usr/bin/strace";

// True when strace is there and may trace a program: a container may forbid ptrace.
bool strace_works();

// strace's arguments to run program with args under strace_options, LeakSanitizer
// off (it cannot run under a tracer; the sanitizer build would fail on it).
std::vector<std::string> traced(std::vector<std::string> strace_options, const std::string& program,
                                const std::vector<std::string>& args = {});

}  // namespace psdbands::test
