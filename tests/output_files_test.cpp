// The files psdbands-plot, psdbands-check and psdbands-envelope write, as a user
// keeps them: whole or as they were whatever fails or ends a run (a full disk, a
// failed close or move, ulimit -f, a signal), one run's whole output when two runs
// write at once, never put over a file of the user's or an input, and never over
// an input when the system cannot say which file it is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "check_spectra.h"
#include "text/output_kinds.h"
#include "shell/temporary_file.h"
#include "test_support.h"

namespace psdbands {
namespace {

using test::STRACE;
using test::strace_works;

// Whether the programs run under AddressSanitizer and UndefinedBehaviorSanitizer,
// built alike with the tests.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

// One program's run over r.txt beside the profile p.txt, the files it writes, and
// two variants of it that write other bytes to the same names.
struct Program {
    const char* name;
    const char* path;
    std::vector<std::string> args;     // before the variant's options
    std::vector<std::string> files;    // after them, or in them
    std::vector<std::string> outputs;  // in the order written
    std::vector<std::string> first_variant;
    std::vector<std::string> second_variant;
};

const Program PROGRAMS[] = {
    {"psdbands-plot", PSDBANDS_PLOT_EXE, {}, {"r.txt"}, {"r.svg"}, {"--title", "first"}, {"--title", "second"}},
    {"psdbands-check",
     PSDBANDS_CHECK_EXE,
     {},
     {"r.txt"},
     {"r.check.csv", "r.check-lines.csv", "r.check.svg"},
     {"--profile", "p.txt"},
     {"--profile", "q.txt"}},
    // One file fewer: every table row counts the files. The test profile is the
    // last output of the set.
    {"psdbands-envelope",
     PSDBANDS_ENVELOPE_EXE,
     {"-o", "e", "--breakpoints", "4"},
     {},
     {"e.csv", "e.svg", "e.profile.txt", "e.test-profile.txt"},
     {"--title", "first", "r.txt", "s.txt"},
     {"--title", "second", "r.txt"}},
    // Its partial envelope, the statistics alone.
    {"psdbands-envelope",
     PSDBANDS_ENVELOPE_EXE,
     {"--partial", "-o", "e"},
     {},
     {"e.partial"},
     {"r.txt", "s.txt"},
     {"r.txt"}},
};

// The inputs every run reads: a spectrum on the published profile, another with a
// band raised, the profile and the same profile 2 dB higher.
void fill(const test::TempFolder& folder) {
    folder.write("r.txt", test::spectrum_on_profile());
    folder.write("s.txt", test::spectrum_on_profile(40, 2.0));
    folder.write("p.txt", test::PUBLISHED_PROFILE);
    folder.write("q.txt", "20 0.04\n50 +6dB/oct\n800 0.25\n2000 -6 dB/oct\n");
}

std::vector<std::string> arguments(const Program& p, const std::vector<std::string>& variant,
                                   const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = p.args;
    args.insert(args.end(), variant.begin(), variant.end());
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), p.files.begin(), p.files.end());
    return args;
}

// The names in folder, hidden ones too.
std::set<std::string> names_in(const test::TempFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.insert(entry.path().filename().string());
    return names;
}

bool is_temporary(const std::string& name) {
    const std::string suffix = TEMPORARY_SUFFIX;
    return name.size() > suffix.size() && name[0] == '.' &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// How a program started with start_in ended, and what it said on standard error.
struct Ended {
    int status = -1;  // exit status, or -1 when a signal ended it
    int signal = 0;   // the signal that ended it, or 0
    std::string err;
};

// A program started in folder, standard output and error to files outside it.
class Started {
  public:
    Started(const test::TempFolder& folder, const std::string& program, const std::vector<std::string>& args) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        const std::string err_path = streams_.file("stderr");
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open("/dev/null", O_WRONLY);
            const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (chdir(folder.path().c_str()) != 0 || out < 0 || err < 0) _exit(127);
            dup2(out, STDOUT_FILENO);
            dup2(err, STDERR_FILENO);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
    }

    pid_t pid() const { return pid_; }

    Ended wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        Ended ended;
        ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        ended.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        ended.err = streams_.read("stderr");
        return ended;
    }

  private:
    test::TempFolder streams_;
    pid_t pid_ = -1;
};

Ended run(const test::TempFolder& folder, const std::string& program, const std::vector<std::string>& args) {
    return Started(folder, program, args).wait();
}

// strace's options for a run of p with args (test::traced).
std::vector<std::string> traced(const std::vector<std::string>& strace_options, const Program& p,
                                const std::vector<std::string>& args) {
    return test::traced(strace_options, p.path, args);
}

// Which call of syscall (counted from 1) touches the temporary of output, or, for
// rename, moves it: found in a traced run in a folder set up alike. A run repeats
// its calls in the same order, whatever its process number.
int call_on_temporary(const Program& p, const std::vector<std::string>& args, const std::string& syscall,
                      const std::string& output) {
    test::TempFolder folder;
    fill(folder);
    if (run(folder, p.path, arguments(p, p.first_variant)).status != 0) return 0;
    test::TempFolder log_folder;
    const std::string log = log_folder.file("log");
    run(folder, STRACE, traced({"-y", "-e", "trace=" + syscall, "-o", log}, p, args));
    std::istringstream lines(test::read_file(log));
    const std::string temporary = "." + output + ".";
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(syscall + "(", 0) != 0) continue;
        ++count;
        if (line.find(temporary) != std::string::npos && line.find(TEMPORARY_SUFFIX) != std::string::npos) return count;
    }
    return 0;
}

// A run that fails or is ended while it writes leaves every earlier output as it
// was, byte for byte, and no temporary (but after a SIGKILL, which no program can
// answer). The earlier outputs are those of the first variant; the failing run is
// the second. Each fault strikes one system call on one output's temporary.
TEST(OutputFiles, FailedOrEndedRunsLeaveTheEarlierOutputs) {
    if (!strace_works()) GTEST_SKIP() << STRACE << " is missing or may not trace here";
    // Sanitized, every program has the sanitizer probe memory now and then by writing
    // it to a pipe and closing that, as often as its type checks miss their cache
    // (most in the envelope's reading thread and the check's picture thread, and in
    // psdbands-plot once in some runs): the count of writes and closes before an
    // output's differs from run to run, and a fault aimed by that count may strike the
    // sanitizer's pipe instead. The build without sanitizers holds all three programs
    // to these faults.
    if (SANITIZED) GTEST_SKIP() << "a fault aimed by its system call's count cannot be aimed under the sanitizers";
    enum class Which { first, last };
    const struct Fault {
        const char* name;
        const char* syscall;
        Which output;
        const char* inject;  // strace's inject= action
        int status;          // exit status, or -1 for a signal
        int signal;
        const char* reason;  // on standard error, after "cannot write <output>: "
    } faults[] = {
        // clang-format off
        {"a full disk, first output",      "write",  Which::first, "error=ENOSPC",    255, 0, "No space left on device"},
        {"a full disk, last output",       "write",  Which::last,  "error=ENOSPC",    255, 0, "No space left on device"},
        {"a failed close, last output",    "close",  Which::last,  "error=EIO",       255, 0, "Input/output error"},
        {"a failed move, first output",    "rename", Which::first, "error=EIO",       255, 0, "Input/output error"},
        {"SIGTERM writing the last output", "write", Which::last,  "signal=SIGTERM",  -1, SIGTERM, ""},
        {"SIGINT writing the first output", "write", Which::first, "signal=SIGINT",   -1, SIGINT,  ""},
        {"SIGHUP writing the last output", "write",  Which::last,  "signal=SIGHUP",   -1, SIGHUP,  ""},
        // A temporary may stay; the final names are untouched all the same.
        {"SIGKILL writing the last output", "write", Which::last,  "signal=SIGKILL",  -1, SIGKILL, ""},
        // clang-format on
    };
    for (const Program& p : PROGRAMS) {
        for (const Fault& f : faults) {
            const std::string where = std::string(p.name) + ", " + f.name;
            const std::string output = f.output == Which::first ? p.outputs.front() : p.outputs.back();
            const std::vector<std::string> args = arguments(p, p.second_variant);
            const int call = call_on_temporary(p, args, f.syscall, output);
            ASSERT_GT(call, 0) << where << ": no " << f.syscall << " on a temporary";

            test::TempFolder folder;
            fill(folder);
            ASSERT_EQ(run(folder, p.path, arguments(p, p.first_variant)).status, 0) << where;
            std::vector<std::string> earlier;
            for (const std::string& name : p.outputs) earlier.push_back(folder.read(name));
            const std::set<std::string> names_before = names_in(folder);

            const Ended ended =
                run(folder, STRACE,
                    traced({"-o", "/dev/null", "-e",
                            std::string("inject=") + f.syscall + ":" + f.inject + ":when=" + std::to_string(call)},
                           p, args));
            EXPECT_EQ(ended.status, f.status) << where << ": " << ended.err;
            EXPECT_EQ(ended.signal, f.signal) << where;
            if (f.reason[0] != '\0') {
                EXPECT_NE(ended.err.find(std::string(p.name) + ": cannot write " + output + ": " + f.reason + "\n"),
                          std::string::npos)
                    << where << ": " << ended.err;
            }
            for (std::size_t k = 0; k < p.outputs.size(); ++k)
                EXPECT_EQ(folder.read(p.outputs[k]), earlier[k]) << where << ": " << p.outputs[k];
            for (const std::string& name : names_in(folder)) {
                const bool left = names_before.count(name) == 0;
                EXPECT_FALSE(left && !(f.signal == SIGKILL && is_temporary(name))) << where << ": " << name;
            }
        }
    }
}

// Beyond ulimit -f a write fails with EFBIG, told as such, instead of SIGXFSZ
// ending the run with a temporary left behind.
TEST(OutputFiles, FileSizeLimitLeavesTheEarlierOutputs) {
    for (const Program& p : PROGRAMS) {
        test::TempFolder folder;
        fill(folder);
        ASSERT_EQ(run(folder, p.path, arguments(p, p.first_variant)).status, 0) << p.name;
        std::vector<std::string> earlier;
        for (const std::string& name : p.outputs) earlier.push_back(folder.read(name));
        const std::set<std::string> names_before = names_in(folder);
        // One block of 512 bytes: every picture is larger.
        std::vector<std::string> args = {"-c", "ulimit -f 1 && exec \"$0\" \"$@\"", p.path};
        const std::vector<std::string> run_args = arguments(p, p.second_variant);
        args.insert(args.end(), run_args.begin(), run_args.end());
        const Ended ended = run(folder, "/bin/sh", args);
        EXPECT_EQ(ended.status, 255) << p.name << ": " << ended.err;
        EXPECT_NE(ended.err.find(": File too large\n"), std::string::npos) << p.name << ": " << ended.err;
        for (std::size_t k = 0; k < p.outputs.size(); ++k)
            EXPECT_EQ(folder.read(p.outputs[k]), earlier[k]) << p.name << ": " << p.outputs[k];
        EXPECT_EQ(names_in(folder), names_before) << p.name;
    }
}

// Two runs of one program at once on the same outputs, each with other options:
// every output is the whole output of one run, every set is one run's (the moves
// are made under a lock on the folder), and no temporary stays.
TEST(OutputFiles, ConcurrentRunsLeaveWholeFiles) {
    constexpr int ROUNDS = 60;  // for each program
    for (const Program& p : PROGRAMS) {
        std::vector<std::string> first_bytes;
        std::vector<std::string> second_bytes;
        for (const auto* variant : {&p.first_variant, &p.second_variant}) {
            test::TempFolder solo;
            fill(solo);
            ASSERT_EQ(run(solo, p.path, arguments(p, *variant)).status, 0) << p.name;
            for (const std::string& name : p.outputs)
                (variant == &p.first_variant ? first_bytes : second_bytes).push_back(solo.read(name));
        }
        // Outputs the variants write alike (a table of lines beyond alarm that both
        // leave empty) are whole either way, and tell nothing of which run wrote them.
        std::size_t telling = 0;
        for (std::size_t k = 0; k < p.outputs.size(); ++k) telling += first_bytes[k] != second_bytes[k];
        ASSERT_GT(telling, 0u) << p.name << ": the variants must differ";

        test::TempFolder folder;
        fill(folder);
        const std::set<std::string> inputs = names_in(folder);
        int first_won = 0;
        for (int round = 0; round < ROUNDS; ++round) {
            Started first(folder, p.path, arguments(p, p.first_variant));
            Started second(folder, p.path, arguments(p, p.second_variant));
            const Ended first_ended = first.wait();
            const Ended second_ended = second.wait();
            ASSERT_EQ(first_ended.status, 0) << p.name << " round " << round << ": " << first_ended.err;
            ASSERT_EQ(second_ended.status, 0) << p.name << " round " << round << ": " << second_ended.err;
            int from_first = 0;
            for (std::size_t k = 0; k < p.outputs.size(); ++k) {
                const std::string bytes = folder.read(p.outputs[k]);
                ASSERT_TRUE(bytes == first_bytes[k] || bytes == second_bytes[k])
                    << p.name << " round " << round << ": " << p.outputs[k] << " is neither run's";
                from_first += bytes == first_bytes[k] && first_bytes[k] != second_bytes[k] ? 1 : 0;
            }
            ASSERT_TRUE(from_first == 0 || from_first == static_cast<int>(telling))
                << p.name << " round " << round << ": the outputs mix the two runs";
            first_won += from_first > 0 ? 1 : 0;
            std::set<std::string> expected = inputs;
            expected.insert(p.outputs.begin(), p.outputs.end());
            ASSERT_EQ(names_in(folder), expected) << p.name << " round " << round;
        }
        std::printf("%s: the first run's outputs last in %d of %d rounds\n", p.name, first_won, ROUNDS);
    }
}

// An existing file under an output's name is replaced only when its first bytes
// show an earlier output of the same program (or it is empty), or with --force;
// a file the run reads is never replaced, --force or not.
TEST(OutputFiles, OnlyTheProgramsOwnFilesAreReplaced) {
    const std::string export_text = "Frequency,PSD\r\n100,0.5\r\n";
    const std::string check_table = "band,centre,lower,upper,points,measured\r\n";
    const struct Case {
        const char* name;
        const Program& program;
        const char* output;  // made to hold content before the run
        std::string content;
        bool force;
        int status;
        std::string err;  // "": none
    } cases[] = {
        {"plot: a file of the user's", PROGRAMS[0], "r.svg", export_text, false, 1,
         "psdbands-plot: r.svg is not an earlier output of psdbands-plot, so it is not replaced "
         "(--force replaces it); r.txt is not drawn\n"},
        {"plot: the same, forced", PROGRAMS[0], "r.svg", export_text, true, 0, ""},
        {"plot: an empty file", PROGRAMS[0], "r.svg", "", false, 0, ""},
        {"plot: a picture of psdbands-check", PROGRAMS[0], "r.svg",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- psdbands-check " + std::string(PROGRAM_VERSION) +
             " -->\n<svg/>",
         false, 1,
         "psdbands-plot: r.svg is not an earlier output of psdbands-plot, so it is not replaced "
         "(--force replaces it); r.txt is not drawn\n"},
        // An earlier version's picture, without the maker's line.
        {"plot: a picture without its maker", PROGRAMS[0], "r.svg",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg/>", false, 1,
         "psdbands-plot: r.svg is not an earlier output of psdbands-plot, so it is not replaced "
         "(--force replaces it); r.txt is not drawn\n"},
        {"check: a table of the user's", PROGRAMS[1], "r.check.csv", export_text, false, 1,
         "psdbands-check: r.check.csv is not an earlier output of psdbands-check, so it is not replaced "
         "(--force replaces it); r.txt is not checked\n"},
        {"check: a table of its own, cut short", PROGRAMS[1], "r.check.csv", check_table, false, 0, ""},
        {"check: a picture of the user's", PROGRAMS[1], "r.check.svg", "<svg/>", false, 1,
         "psdbands-check: r.check.svg is not an earlier output of psdbands-check, so it is not replaced "
         "(--force replaces it); r.txt is not checked\n"},
        {"check: the same, forced", PROGRAMS[1], "r.check.svg", "<svg/>", true, 0, ""},
        // The envelope's table where psdbands-check's table is due.
        {"check: an envelope's table", PROGRAMS[1], "r.check.csv", "band,centre,lower,upper,files,minimum\r\n", false,
         1,
         "psdbands-check: r.check.csv is not an earlier output of psdbands-check, so it is not replaced "
         "(--force replaces it); r.txt is not checked\n"},
        {"envelope: an analyser export", PROGRAMS[2], "e.csv", export_text, false, 1,
         "psdbands-envelope: e.csv is not an earlier output of psdbands-envelope, so it is not replaced "
         "(--force replaces it); nothing is read or written\n"},
        {"envelope: a profile of the user's", PROGRAMS[2], "e.profile.txt", "20 0.04\n2000 0.04\n", false, 1,
         "psdbands-envelope: e.profile.txt is not an earlier output of psdbands-envelope, so it is not "
         "replaced (--force replaces it); nothing is read or written\n"},
        {"envelope: the same, forced", PROGRAMS[2], "e.profile.txt", "20 0.04\n2000 0.04\n", true, 0, ""},
        {"envelope: a test profile of the user's", PROGRAMS[2], "e.test-profile.txt",
         "# qualification, rev B\n20 0.04\n2000 0.04\n", false, 1,
         "psdbands-envelope: e.test-profile.txt is not an earlier output of psdbands-envelope, so it is not "
         "replaced (--force replaces it); nothing is read or written\n"},
    };
    for (const Case& c : cases) {
        const Program& p = c.program;
        test::TempFolder folder;
        fill(folder);
        folder.write(c.output, c.content);
        const std::set<std::string> names_before = names_in(folder);
        const Ended ended = run(
            folder, p.path,
            arguments(p, p.first_variant, c.force ? std::vector<std::string>{"--force"} : std::vector<std::string>{}));
        EXPECT_EQ(ended.status, c.status) << c.name << ": " << ended.err;
        EXPECT_EQ(ended.err, c.err) << c.name;
        if (c.status != 0) {
            EXPECT_EQ(folder.read(c.output), c.content) << c.name;
            EXPECT_EQ(names_in(folder), names_before) << c.name << ": nothing else is written";
        } else {
            EXPECT_NE(folder.read(c.output), c.content) << c.name;
        }
    }
}

// Every output is held against every file the run reads, before anything is
// written: a picture due over a file named later, over the profile, or over the
// input itself is refused, --force or not; so is an output named like an input
// that is not there, named or listed.
TEST(OutputFiles, NoOutputReplacesAFileTheRunReads) {
    const std::string spectrum = test::spectrum_on_profile();
    const struct Case {
        const char* name;
        const Program& program;
        std::vector<std::string> args;
        std::vector<std::string> kept;  // files that must stay as they were
        int status;
        std::string err;
    } cases[] = {
        {"plot: a picture named later",
         PROGRAMS[0],
         {"--force", "z.dat", "z.svg"},
         {"z.svg"},
         1,
         "psdbands-plot: z.dat is not drawn: its picture, z.svg, would replace z.svg\n"
         "psdbands-plot: z.svg is not drawn: its picture, z.svg, would replace it\n"},
        {"check: the table over the profile",
         PROGRAMS[1],
         {"--force", "--profile", "z.check.csv", "z.dat"},
         {"z.check.csv"},
         1,
         "psdbands-check: z.dat is not checked: its table, z.check.csv, would replace z.check.csv\n"},
        {"envelope: the table over a file named later",
         PROGRAMS[2],
         {"--force", "-o", "z", "z.dat", "z.csv"},
         {"z.csv"},
         1,
         "psdbands-envelope: z.csv would replace the input file z.csv; nothing is read or written\n"},
        // An input that is not there is held by its name: a later run would read the output.
        {"envelope: the table over a file named later that is not there",
         PROGRAMS[2],
         {"-o", "lo", "z.dat", "lo.csv"},
         {},
         1,
         "psdbands-envelope: lo.csv would replace the input file lo.csv; nothing is read or written\n"},
        {"envelope: the same by another path",
         PROGRAMS[2],
         {"-o", "lo", "z.dat", "./sub/../lo.svg"},
         {},
         1,
         "psdbands-envelope: lo.svg would replace the input file ./sub/../lo.svg; nothing is read or written\n"},
        {"envelope: the same, listed",
         PROGRAMS[2],
         {"-o", "lo", "--files-from", "lo.list"},
         {},
         1,
         "psdbands-envelope: lo.list:2:1: lo.profile.txt would replace the input file ./lo.profile.txt named there; "
         "nothing is written\n"},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        folder.write("z.dat", spectrum);
        // Files of the user's that are also inputs: a spectrum, or a profile.
        folder.write("z.svg", spectrum);
        folder.write("z.csv", spectrum);
        folder.write("z.check.csv", test::PUBLISHED_PROFILE);
        folder.write("lo.list", "z.dat\n./lo.profile.txt\n");
        ASSERT_EQ(mkdir(folder.file("sub").c_str(), 0755), 0);
        const Ended ended = run(folder, c.program.path, c.args);
        EXPECT_EQ(ended.status, c.status) << c.name;
        EXPECT_EQ(ended.err, c.err) << c.name;
        for (const char* output : {"lo.csv", "lo.svg", "lo.profile.txt"})
            EXPECT_FALSE(folder.exists(output)) << c.name << ": " << output;
        for (const std::string& kept : c.kept) {
            EXPECT_EQ(folder.read(kept), kept == "z.check.csv" ? test::PUBLISHED_PROFILE : spectrum)
                << c.name << ": " << kept;
        }
    }
}

// Where the system cannot say which file the input or the output is (a stat that
// fails), nothing is written: an output linked to the input would otherwise empty
// it. psdbands' a.out is held against a.in the same way.
TEST(OutputFiles, AnOutputIsNotWrittenWhereItsFileCannotBeTold) {
    if (!strace_works()) GTEST_SKIP() << STRACE << " is missing or may not trace here";
    const std::string spectrum = test::spectrum_on_profile();
    const struct Case {
        const char* name;
        const char* program;
        std::vector<std::string> args;
        const char* input;
        const char* output;  // made a link to input
        bool hard_link;
        const char* failing;  // the file whose stat and fstat fail
        int status;
        std::string err;
    } cases[] = {
        {"psdbands, a.out a link, a.in not told",
         PSDBANDS_EXE,
         {},
         "a.in",
         "a.out",
         false,
         "a.in",
         1,
         "psdbands: cannot tell whether a.out is a.in: Input/output error; it is left as it is\n"},
        {"psdbands, a.out a hard link, a.in not told",
         PSDBANDS_EXE,
         {},
         "a.in",
         "a.out",
         true,
         "a.in",
         1,
         "psdbands: cannot tell whether a.out is a.in: Input/output error; it is left as it is\n"},
        {"plot, the picture a link",
         PSDBANDS_PLOT_EXE,
         {"r.txt"},
         "r.txt",
         "r.svg",
         false,
         "r.txt",
         1,
         "psdbands-plot: cannot tell whether r.svg is r.txt: Input/output error; r.txt is not drawn\n"},
        {"check, the table a hard link",
         PSDBANDS_CHECK_EXE,
         {"--profile", "p.txt", "r.txt"},
         "r.txt",
         "r.check.csv",
         true,
         "r.txt",
         1,
         "psdbands-check: cannot tell whether r.check.csv is r.txt: Input/output error; r.txt is not checked\n"},
        // Named by its whole path, which strace -P matches in a stat ("@" stands for the folder).
        {"envelope, the profile a link",
         PSDBANDS_ENVELOPE_EXE,
         {"@r.txt"},
         "r.txt",
         "envelope.profile.txt",
         false,
         "r.txt",
         1,
         "psdbands-envelope: cannot tell whether envelope.profile.txt is @r.txt: Input/output error; nothing "
         "is read or written\n"},
    };
    const auto in_folder = [](std::string text, const test::TempFolder& folder) {
        for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at))
            text.replace(at, 1, folder.path() + "/");
        return text;
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        fill(folder);
        folder.write(c.input, spectrum);
        const std::string target = folder.file(c.input);
        const std::string link = folder.file(c.output);
        ASSERT_EQ(c.hard_link ? ::link(target.c_str(), link.c_str()) : symlink(c.input, link.c_str()), 0) << c.name;
        std::vector<std::string> args = test::traced(
            {"-o", "/dev/null", "-P", folder.file(c.failing), "-e", "inject=newfstatat:error=EIO"}, c.program);
        for (const std::string& arg : c.args) args.push_back(in_folder(arg, folder));
        const Ended ended = run(folder, STRACE, args);
        EXPECT_EQ(ended.status, c.status) << c.name;
        EXPECT_EQ(ended.err, in_folder(c.err, folder)) << c.name;
        EXPECT_EQ(folder.read(c.input), spectrum) << c.name << ": the input stays whole";
    }
}

// Each program's outputs open as a row of the table of output kinds knows them:
// the program's own, and no other program's.
TEST(OutputFiles, EveryOutputIsKnownByItsFirstBytes) {
    for (const Program& p : PROGRAMS) {
        test::TempFolder folder;
        fill(folder);
        ASSERT_EQ(run(folder, p.path, arguments(p, p.first_variant)).status, 0) << p.name;
        for (const std::string& name : p.outputs) {
            const std::string opening = folder.read(name).substr(0, opening_bytes());
            for (const Program& maker : PROGRAMS) {
                EXPECT_EQ(opens_as_output_of(maker.name, opening), std::string(maker.name) == p.name)
                    << name << " as " << maker.name;
            }
        }
        // A second run finds its own outputs and replaces them.
        const Ended again = run(folder, p.path, arguments(p, p.second_variant));
        EXPECT_EQ(again.status, 0) << p.name << ": " << again.err;
    }
    EXPECT_EQ(svg_made_by("psdbands-plot", "<?xml version=\"1.0\"?>\n<svg/>\n"),
              "<?xml version=\"1.0\"?>\n<!-- psdbands-plot " + std::string(PROGRAM_VERSION) + " -->\n<svg/>\n");
    EXPECT_EQ(svg_made_by("psdbands-plot", "<svg/>\n"),
              "<!-- psdbands-plot " + std::string(PROGRAM_VERSION) + " -->\n<svg/>\n");
}

// A device or a pipe named as an input is read by none of the programs that write
// beside their inputs: /dev/null would get /dev/null.svg in /dev.
TEST(OutputFiles, NothingIsWrittenBesideAnInputThatIsNoFile) {
    const struct Case {
        const char* name;
        const Program& program;
        std::vector<std::string> args;
        const char* input;
        std::vector<std::string> never;  // outputs that must not appear
    } cases[] = {
        {"plot, /dev/null", PROGRAMS[0], {}, "/dev/null", {"/dev/null.svg"}},
        {"check, /dev/null",
         PROGRAMS[1],
         {"--profile", "p.txt"},
         "/dev/null",
         {"/dev/null.check.csv", "/dev/null.check-lines.csv", "/dev/null.check.svg"}},
        {"plot, a pipe", PROGRAMS[0], {}, "pipe.txt", {"pipe.svg"}},
        {"check, a pipe",
         PROGRAMS[1],
         {"--profile", "p.txt"},
         "pipe.txt",
         {"pipe.check.csv", "pipe.check-lines.csv", "pipe.check.svg"}},
    };
    for (const Case& c : cases) {
        for (const std::string& output : c.never) ASSERT_NE(access(output.c_str(), F_OK), 0) << output;
        test::TempFolder folder;
        fill(folder);
        ASSERT_EQ(mkfifo(folder.file("pipe.txt").c_str(), 0644), 0);
        // Held open for writing (and reading, which Linux allows without waiting)
        // over the run, so that the program's open does not wait for a writer.
        const int pipe = open(folder.file("pipe.txt").c_str(), O_RDWR);
        ASSERT_GE(pipe, 0);
        const char points[] = "100 0.5\n";
        ASSERT_EQ(write(pipe, points, sizeof points - 1), static_cast<ssize_t>(sizeof points - 1));
        std::vector<std::string> args = c.args;
        args.push_back(c.input);
        const Ended ended = run(folder, c.program.path, args);
        close(pipe);
        EXPECT_EQ(ended.status, 1) << c.name;
        EXPECT_EQ(ended.err, std::string(c.program.name) + ": " + c.input +
                                 " is not a regular file: nothing is written beside it\n")
            << c.name;
        for (const std::string& output : c.never) {
            const std::string path = output[0] == '/' ? output : folder.file(output);
            EXPECT_NE(access(path.c_str(), F_OK), 0) << c.name << ": " << output;
        }
    }
}

// An output that is a link is written to the file at the end of the link, beside
// which its temporary is made; the link stays a link.
TEST(OutputFiles, ALinkedOutputIsWrittenWhereTheLinkLeads) {
    const struct Case {
        const char* name;
        const char* link;    // r.svg's target, from the folder
        const char* target;  // the file written, from the folder
        bool earlier;        // whether an earlier picture is there
    } cases[] = {
        // clang-format off
        {"to an earlier picture",      "pictures/r.svg",         "pictures/r.svg", true},
        {"through two links",          "pictures/link.svg",      "pictures/r.svg", true},
        {"to no file yet",             "pictures/new.svg",       "pictures/new.svg", false},
        // clang-format on
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        fill(folder);
        ASSERT_EQ(mkdir(folder.file("pictures").c_str(), 0755), 0);
        ASSERT_EQ(symlink("r.svg", folder.file("pictures/link.svg").c_str()), 0);
        if (c.earlier) {
            test::TempFolder maker;
            fill(maker);
            ASSERT_EQ(run(maker, PSDBANDS_PLOT_EXE, {"--title", "earlier", "r.txt"}).status, 0);
            folder.write("pictures/r.svg", maker.read("r.svg"));
        }
        ASSERT_EQ(symlink(c.link, folder.file("r.svg").c_str()), 0);
        const Ended ended = run(folder, PSDBANDS_PLOT_EXE, {"--title", "now", "r.txt"});
        EXPECT_EQ(ended.status, 0) << c.name << ": " << ended.err;
        struct stat status;
        ASSERT_EQ(lstat(folder.file("r.svg").c_str(), &status), 0);
        EXPECT_TRUE(S_ISLNK(status.st_mode)) << c.name << ": r.svg stays a link";
        EXPECT_NE(folder.read(c.target).find("<title>now"), std::string::npos) << c.name;
        for (const std::string& name : names_in(folder)) EXPECT_FALSE(is_temporary(name)) << c.name;
    }
}

// A replaced output keeps its permissions (a private one stays private), and one
// its owner made read-only is not replaced, --force or not. The tests run as root
// in CI, and here too, where access() lets every file be written: the owner's
// write bit decides.
TEST(OutputFiles, AReplacementKeepsThePermissions) {
    const struct Case {
        const char* name;
        mode_t mode;  // of the last output before the second run
        bool force;
        int status;
    } cases[] = {
        {"private", 0600, false, 0},
        {"read-only", 0444, false, 1},
        {"read-only, forced", 0444, true, 1},
        {"read-only for its owner alone", 0466, false, 1},
    };
    for (const Program& p : PROGRAMS) {
        for (const Case& c : cases) {
            const std::string where = std::string(p.name) + ", " + c.name;
            test::TempFolder folder;
            fill(folder);
            ASSERT_EQ(run(folder, p.path, arguments(p, p.first_variant)).status, 0) << where;
            std::vector<std::string> earlier;
            for (const std::string& name : p.outputs) earlier.push_back(folder.read(name));
            const std::string output = folder.file(p.outputs.back());
            ASSERT_EQ(chmod(output.c_str(), c.mode), 0);
            const Ended ended =
                run(folder, p.path,
                    arguments(p, p.second_variant,
                              c.force ? std::vector<std::string>{"--force"} : std::vector<std::string>{}));
            EXPECT_EQ(ended.status, c.status) << where << ": " << ended.err;
            struct stat status;
            ASSERT_EQ(stat(output.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, c.mode) << where;
            if (c.status == 0) continue;
            EXPECT_NE(
                ended.err.find(std::string(p.name) + ": cannot create " + p.outputs.back() + ": Permission denied"),
                std::string::npos)
                << where << ": " << ended.err;
            for (std::size_t k = 0; k < p.outputs.size(); ++k)
                EXPECT_EQ(folder.read(p.outputs[k]), earlier[k]) << where << ": " << p.outputs[k];
        }
    }
}

// Every name of a set is checked before anything is written: one too long for the
// system is refused with status 1, and no output of the set is replaced (its
// move would fail after the others had been made).
TEST(OutputFiles, ANameTooLongIsRefusedBeforeAnythingIsWritten) {
    constexpr std::size_t NAME_MAX_BYTES = 255;  // Linux's longest name of a folder entry
    // Stems whose first outputs' names fit and whose last one's does not.
    const std::string check_stem(NAME_MAX_BYTES - std::string(".check.csv").size(), 'c');
    const std::string envelope_stem(NAME_MAX_BYTES - std::string(".profile.txt").size(), 'e');
    const std::string plot_stem(NAME_MAX_BYTES - std::string(".svg").size() + 1, 'p');
    const struct Case {
        const char* name;
        const char* program;
        std::vector<std::string> args;
        std::string input;  // a copy of r.txt, made before the run; "": none
        std::string err;
    } cases[] = {
        {"check, its table of lines",
         PSDBANDS_CHECK_EXE,
         {"--profile", "p.txt", check_stem + ".t"},
         check_stem + ".t",
         "psdbands-check: cannot create " + check_stem + ".check-lines.csv: File name too long\n"},
        {"envelope, its test profile",
         PSDBANDS_ENVELOPE_EXE,
         {"-o", envelope_stem, "--breakpoints", "4", "r.txt", "s.txt"},
         "",
         "psdbands-envelope: cannot create " + envelope_stem + ".test-profile.txt: File name too long\n"},
        {"plot, its picture",
         PSDBANDS_PLOT_EXE,
         {plot_stem + ".t"},
         plot_stem + ".t",
         "psdbands-plot: cannot create " + plot_stem + ".svg: File name too long\n"},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        fill(folder);
        if (!c.input.empty()) folder.write(c.input, folder.read("r.txt"));
        const std::set<std::string> names_before = names_in(folder);
        const Ended ended = run(folder, c.program, c.args);
        EXPECT_EQ(ended.status, 1) << c.name;
        EXPECT_EQ(ended.err, c.err) << c.name;
        EXPECT_EQ(names_in(folder), names_before) << c.name;
    }
}

// A signal that would end a run while its outputs are moved over their names is
// held until the set is moved whole: the run then ends by it, every output new.
// The moves are slowed to a second each, and the signal is sent once the first
// output is new.
TEST(OutputFiles, ASignalDuringTheMovesEndsTheRunAfterTheWholeSet) {
    if (!strace_works()) GTEST_SKIP() << STRACE << " is missing or may not trace here";
    constexpr int WAITS = 3000;  // of 10 ms: 30 s for the first move
    for (const Program& p : {PROGRAMS[1], PROGRAMS[2]}) {
        for (const int signal_number : {SIGTERM, SIGQUIT}) {
            const std::string where = std::string(p.name) + ", signal " + std::to_string(signal_number);
            test::TempFolder solo;
            fill(solo);
            ASSERT_EQ(run(solo, p.path, arguments(p, p.second_variant)).status, 0) << where;
            test::TempFolder folder;
            fill(folder);
            ASSERT_EQ(run(folder, p.path, arguments(p, p.first_variant)).status, 0) << where;
            const std::string first_before = folder.read(p.outputs.front());
            ASSERT_NE(first_before, solo.read(p.outputs.front())) << where;

            Started traced_run(folder, STRACE,
                               traced({"-f", "-o", "/dev/null", "-e", "inject=rename:delay_exit=1000000"}, p,
                                      arguments(p, p.second_variant)));
            int waits = 0;
            while (folder.read(p.outputs.front()) == first_before && ++waits < WAITS) usleep(10000);
            ASSERT_LT(waits, WAITS) << where << ": the first output was never moved";
            // The traced program is strace's one child.
            const std::string children = test::read_file("/proc/" + std::to_string(traced_run.pid()) + "/task/" +
                                                         std::to_string(traced_run.pid()) + "/children");
            const pid_t child = static_cast<pid_t>(std::atoi(children.c_str()));
            ASSERT_GT(child, 0) << where;
            ASSERT_EQ(kill(child, signal_number), 0) << where;
            const Ended ended = traced_run.wait();
            EXPECT_EQ(ended.signal, signal_number) << where << ": " << ended.err;
            for (const std::string& name : p.outputs)
                EXPECT_TRUE(folder.read(name) == solo.read(name)) << where << ": " << name << " is not new";
            for (const std::string& name : names_in(folder)) EXPECT_FALSE(is_temporary(name)) << where;
        }
    }
}

// Outputs are told apart by their names, not by the files they replace: two
// outputs that are hard links of one file are both written, each under its name.
TEST(OutputFiles, OutputsAreToldApartByName) {
    test::TempFolder folder;
    fill(folder);
    ASSERT_EQ(run(folder, PSDBANDS_PLOT_EXE, {"--title", "earlier", "r.txt"}).status, 0);
    ASSERT_EQ(link(folder.file("r.svg").c_str(), folder.file("r.pdf").c_str()), 0);
    const Ended ended = run(folder, PSDBANDS_PLOT_EXE, {"--pdf", "--title", "now", "r.txt"});
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_NE(folder.read("r.svg").find("<title>now"), std::string::npos);
    EXPECT_EQ(folder.read("r.pdf").rfind("%PDF", 0), 0u);
}

}  // namespace
}  // namespace psdbands
