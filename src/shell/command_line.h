// The command line of every program beside psdbands. Each program states its
// options as a small table through CommandLine; CLI11 parses them in
// command_line.cpp alone, so that its long compile is paid once per build. The
// usage line, --help, --version (one version, "<program> 1.0.0") and the one way a
// mistake is refused (one line, status 64) are the same for every program; the
// usage line of --help is the one of a mistake's line.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/exit_status.h"
#include "core/column_choice.h"
#include "shell/status_text.h"

namespace psdbands {

// What --help says around the options, and the name every line starts with.
struct ProgramText {
    const char* name;              // "psdbands-plot"
    const char* description;       // what it does: the head of --help
    const StatusReason* statuses;  // its exit statuses, any order: the foot of --help
    std::size_t status_count;
    const char* footer;  // after the statuses: examples, "\nExamples:\n  ..."
};

// What a command line asks for: to run with its options, or an answer to give.
struct CommandLineAnswer {
    bool run = false;
    std::string out;             // for standard output: the help or the version
    std::string err;             // for standard error: "<program>: <reason>; usage: <usage>" and a line end
    int status = EXIT_COMPLETE;  // EXIT_USAGE after a mistake
};

// A command line parsed into a program's options (meaningful when run is set).
template <typename Options> struct ParsedCommandLine : CommandLineAnswer { Options options; };

// Takes an option's text (as given, perhaps empty) into the program's value:
// returns why it cannot ("Could not convert: --alarm = 0x10"), or "" when taken.
using TakeValue = std::function<std::string(const std::string& text)>;

enum class Given { optional, required };

// Whether an option's text may be empty.
enum class Empty { allowed, refused };

class CommandLine {
  public:
    explicit CommandLine(const ProgramText& program);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // An option with a value, "-o NAME" or "--units TEXT" (name, value_name), taken
    // as text. Empty::refused refuses "" ("--units must not be empty").
    CommandLine& text(const char* name, const char* value_name, std::string& value, const char* help,
                      Empty empty = Empty::allowed, Given given = Given::optional);
    // The same, without a value when the option is not given.
    CommandLine& text(const char* name, const char* value_name, std::optional<std::string>& value, const char* help,
                      Empty empty = Empty::allowed);
    // A decimal number in the syntax of the spectra (core/number_field.h), the whole
    // value: "3", "-1.5", "2e-3". "", "0x10", "inf", "1e" and numbers beyond a
    // double are refused alike: "Could not convert: --alarm = 0x10".
    CommandLine& number(const char* name, const char* value_name, double& value, const char* help);
    // --columns A,B: the frequency's and the PSD's columns of delimited text, each
    // a number from 1 or a header's name (core/column_choice.h).
    CommandLine& columns(ColumnChoice& choice);
    // An option without a value: value becomes true when it is given.
    CommandLine& flag(const char* name, bool& value, const char* help);
    // --units TEXT, worded alike in every program ("" refused): the unit of the
    // values' amplitude, read by the one rule; defaulted says what stands for it
    // when not given ("the unit the file names, else EU").
    CommandLine& units(std::string& value, const char* defaulted);
    // --title TEXT, worded alike in every program: the picture's title, even when
    // empty; defaulted says what stands for it when not given ("PSD of FILE").
    CommandLine& title(std::optional<std::string>& value, const char* defaulted);
    // --force, worded alike in every program.
    CommandLine& force(bool& value);
    // Any option with a value, taken by take.
    CommandLine& value(const char* name, const char* value_name, const char* help, TakeValue take,
                       Given given = Given::optional);
    // The words that are not options, in order, shown as value_name ("FILE...");
    // after "--" every word is one, even one that starts with "-".
    CommandLine& files(const char* value_name, std::vector<std::string>& files, const char* help,
                       Given given = Given::optional);
    // The inputs, as files("FILE", ...); psdbands' input, a.in (PSDBANDS_INPUT),
    // stands for them when none is named and the line is taken.
    CommandLine& inputs(std::vector<std::string>& files, const char* help);
    // A rule over the values once every option is taken ("--alarm must not lie above
    // --abort"): why the command line is refused, or "". Rules run in order.
    CommandLine& rule(std::function<std::string()> check);

    // "psdbands-check --profile FILE [--alarm DB] ... [FILE...]", the options in the
    // order stated.
    std::string usage() const;

    // Parses argv (argv[0] is the program's name, not read): run set when the
    // options are taken; otherwise the help or the version for standard output
    // (status 0), or the one line of a mistake for standard error (EXIT_USAGE).
    CommandLineAnswer parse(int argc, const char* const* argv);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// A program's command line parsed into its options: state(command_line, options)
// states the options as a table, binding them to the fields of options.
template <typename Options, typename State>
ParsedCommandLine<Options> parse_command_line(const ProgramText& program, int argc, const char* const* argv,
                                              State state) {
    ParsedCommandLine<Options> parsed;
    CommandLine command_line(program);
    state(command_line, parsed.options);
    static_cast<CommandLineAnswer&>(parsed) = command_line.parse(argc, argv);
    return parsed;
}

}  // namespace psdbands
