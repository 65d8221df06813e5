// Helpers shared by the tests (see test_support.h).
#include "test_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/source_position.h"
#include "psdbands/run_driver.h"

namespace psdbands::test {

std::FILE* stream_holding(const std::string& bytes) {
    std::FILE* stream = std::tmpfile();
    if (stream == nullptr) throw std::runtime_error("tmpfile failed");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::rewind(stream);
    return stream;
}

std::string stream_contents(std::FILE* stream) {
    std::fflush(stream);
    std::rewind(stream);
    std::string bytes;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, stream)) > 0) bytes.append(chunk, got);
    return bytes;
}

void reset_run_state() {
    if (input_file != nullptr) std::fclose(input_file);
    if (output_file != nullptr) std::fclose(output_file);
    input_file = nullptr;
    output_file = nullptr;
    output_write_error = 0;
    run_settings = RunSettings{};
    spectrum = Spectrum{};
    read_stop = ReadStop{};
    band_table = BandTable{};
    band_totals = BandTotals{};
    report = ReportSelection{};
}

TextRead read_text(const std::string& bytes, int header_line_count, ReadWay way, std::int32_t max_points) {
    TextRead read;
    read.frequency.assign(static_cast<std::size_t>(max_points), 0.0);
    read.psd.assign(static_cast<std::size_t>(max_points), 0.0);
    std::FILE* stream = stream_holding(bytes);
    const PointsRead points =
        read_points(stream, read.frequency.data(), read.psd.data(), {max_points, header_line_count, way});
    read.point_count = points.point_count;
    read.stop = points.stop;
    if (read.stop.end != ReadEnd::end_of_input) {
        const std::optional<SourcePosition> where = locate(stream, read.stop.offset);
        if (!where) throw std::runtime_error("a stop whose line cannot be counted");
        read.line = where->line;
        read.column = where->column;
    }
    std::fclose(stream);
    return read;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "psdbands-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& name, const std::string& bytes) const {
    std::ofstream(file(name), std::ios::binary) << bytes;
}

bool TempFolder::exists(const std::string& name) const {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(file(name), ignored));
}

std::string TempFolder::read(const std::string& name) const { return read_file(file(name)); }

ProgramResult run_in(const TempFolder& folder, const std::string& program, Stdin input,
                     const std::vector<std::string>& args, Stdout output) {
    // The program's streams go to files outside its folder, so that they never
    // show among the files it made.
    TempFolder streams;
    const std::string out_path = streams.file("stdout");
    const std::string err_path = streams.file("stderr");
    if (input == Stdin::holding_text) streams.write("stdin", "7\na.in\nb.in\n");
    // Opened here so that the offset it shares with the child shows what was read.
    const int text_in = input == Stdin::holding_text ? open(streams.file("stdin").c_str(), O_RDONLY) : -1;

    // A pipe without a reader: its read end is closed before the child starts.
    int pipe_ends[2] = {-1, -1};
    if (output == Stdout::broken_pipe) {
        if (pipe(pipe_ends) != 0) throw std::runtime_error("pipe failed");
        close(pipe_ends[0]);
    }

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        if (chdir(folder.path().c_str()) != 0) _exit(127);
        const int out = output == Stdout::full          ? open("/dev/full", O_WRONLY)
                        : output == Stdout::broken_pipe ? pipe_ends[1]
                                                        : open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        close(out);
        close(err);
        if (output == Stdout::closed) close(STDOUT_FILENO);
        switch (input) {
        case Stdin::closed: close(STDIN_FILENO); break;
        case Stdin::at_end: {
            const int null_in = open("/dev/null", O_RDONLY);
            dup2(null_in, STDIN_FILENO);
            close(null_in);
            break;
        }
        case Stdin::holding_text:
            dup2(text_in, STDIN_FILENO);
            close(text_in);
            break;
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (pipe_ends[1] >= 0) close(pipe_ends[1]);
    int wait_status = 0;
    waitpid(child, &wait_status, 0);

    ProgramResult result;
    result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    result.out = read_file(out_path);
    result.err = read_file(err_path);
    if (text_in >= 0) {
        result.stdin_bytes_read = lseek(text_in, 0, SEEK_CUR);
        close(text_in);
    }
    return result;
}

bool strace_works() {
    if (access(STRACE, X_OK) != 0) return false;
    TempFolder folder;
    return run_in(folder, STRACE, Stdin::at_end, {"-o", "/dev/null", "true"}).status == 0;
}

std::vector<std::string> traced(std::vector<std::string> strace_options, const std::string& program,
                                const std::vector<std::string>& args) {
    strace_options.insert(strace_options.end(), {"-E", "ASAN_OPTIONS=detect_leaks=0", program});
    strace_options.insert(strace_options.end(), args.begin(), args.end());
    return strace_options;
}

}  // namespace psdbands::test
