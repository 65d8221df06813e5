// psdbands' answer to arguments, which it does not take.
#include "psdbands/arguments.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "core/exit_status.h"
#include "shell/program_io.h"
#include "shell/status_text.h"
#include "text/version.h"
#include "core/messages.h"

namespace psdbands {

namespace {

constexpr char PROGRAM[] = "psdbands";

constexpr char HELP_HEAD[] = "Condenses the PSD in a.in (frequency in Hz and PSD pairs, free format) into\n"
                             "one-twelfth-octave band means, written to a.out. It takes no arguments: it reads\n"
                             "a.in in the current folder and writes a.out there.\n"
                             "Usage: psdbands\n"
                             "To use another file: cp FILE a.in; psdbands-plot FILE draws it, psdbands-check\n"
                             "--profile PROFILE FILE checks it against a profile.\n";

constexpr StatusReason STATUSES[] = {
    {EXIT_COMPLETE, "the report was written from the whole input"},
    {EXIT_PARTIAL_INPUT, "a report was written, but not from the whole input"},
    {EXIT_NOT_DONE, "no report was made"},
    {EXIT_USAGE, "arguments were given (nothing is read or written)"},
    {EXIT_WRITE_FAILED, "writing a.out failed"},
};

constexpr char HELP_OPTIONS[] = "Options, each alone:\n"
                                "  -h, --help    this text\n"
                                "  --version     the name and version\n";

// The width of the help's lines.
constexpr std::size_t HELP_WIDTH = 84;

bool is(const char* argument, const char* word) { return std::strcmp(argument, word) == 0; }

// What psdbands says to an argument, which it does not take: to a file name,
// "takes no arguments: it reads a.in and writes a.out; to use <file>, cp <file>
// a.in and run psdbands again, or run psdbands-plot <file> or psdbands-check
// --profile FILE <file>"; to an option, that it takes none and what --help gives.
std::string no_arguments_text(const std::string& argument) {
    const std::string name = shown_name(argument);
    if (argument.size() > 1 && argument[0] == '-')
        return "takes no options (" + name + "): it reads a.in and writes a.out; psdbands --help says more";
    // a.in itself is read without being named.
    if (argument == "a.in" || argument == "./a.in")
        return "takes no arguments: it reads a.in and writes a.out; run psdbands alone, without " + name;
    return "takes no arguments: it reads a.in and writes a.out; to use " + name + ", cp " + name +
           " a.in and run psdbands again, or run psdbands-plot " + name + " or psdbands-check --profile FILE " + name;
}

}  // namespace

int answer_arguments(int argc, const char* const* argv) {
    hold_standard_descriptors();
    if (argc == 2 && (is(argv[1], "--help") || is(argv[1], "-h") || is(argv[1], "--version"))) {
        if (is(argv[1], "--version"))
            std::printf("%s %s\n", PROGRAM, PROGRAM_VERSION);
        else
            std::fputs(
                (HELP_HEAD + status_text(STATUSES, std::size(STATUSES), false, HELP_WIDTH) + HELP_OPTIONS).c_str(),
                stdout);
        return standard_output_written(PROGRAM) ? EXIT_COMPLETE : EXIT_WRITE_FAILED;
    }
    say(PROGRAM, no_arguments_text(argv[1]));
    return EXIT_USAGE;
}

}  // namespace psdbands
