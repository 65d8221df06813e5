// CLI11 behind CommandLine: the one file of the project that includes it. Every
// option's text is taken as CLI11 gives it and converted here after the parse, so
// that every program refuses a value in the same words.
#include "shell/command_line.h"

#include <CLI/CLI.hpp>

#include "shell/program_io.h"
#include "text/version.h"
#include "core/messages.h"
#include "core/number_field.h"

namespace psdbands {

namespace {

// CLI11's reason as one line: line ends become spaces, final ones go.
std::string one_line(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

// CLI11's help with the program's own usage line, the one a mistake's line gives.
class UsageFormatter : public CLI::Formatter {
  public:
    explicit UsageFormatter(std::function<std::string()> usage) : usage_(std::move(usage)) {}
    std::string make_usage(const CLI::App*, std::string) const override { return "Usage: " + usage_() + "\n"; }

  private:
    std::function<std::string()> usage_;
};

// What --force does, in every program's help.
constexpr char FORCE_HELP[] =
    "replace an existing output even when its first bytes do not show it as an earlier output of "
    "this program (a file of your own under that name)";

}  // namespace

struct CommandLine::Parts {
    // An option with a value: the text CLI11 stores, and how it is taken.
    struct Value {
        CLI::Option* option;
        std::string text;
        TakeValue take;
    };

    explicit Parts(const ProgramText& text) : program(text), app(text.description, text.name) {
        app.footer(status_text(text.statuses, text.status_count, true) + "\n" + text.footer);
        app.set_version_flag("--version", std::string(text.name) + " " + PROGRAM_VERSION, "Print the version and exit");
        app.formatter(std::make_shared<UsageFormatter>([this] { return usage(); }));
    }

    std::vector<std::string>* inputs = nullptr;  // inputs(): a.in stands for none

    void add_usage(const char* name, const char* value_name, Given given) {
        std::string word = name;
        if (value_name != nullptr) word += std::string(" ") + value_name;
        usage_words.push_back(given == Given::required ? word : "[" + word + "]");
    }

    std::string usage_failure(const std::string& reason) const {
        return std::string(program.name) + ": " + reason + "; usage: " + usage() + "\n";
    }

    std::string usage() const {
        std::string line = program.name;
        for (const std::string& word : usage_words) line += " " + word;
        return line;
    }

    ProgramText program;
    CLI::App app;
    std::vector<std::unique_ptr<Value>> values;  // each where CLI11's option points
    std::vector<std::function<std::string()>> rules;
    std::vector<std::string> usage_words;
};

CommandLine::CommandLine(const ProgramText& program) : parts_(std::make_unique<Parts>(program)) {}

CommandLine::~CommandLine() = default;

CommandLine& CommandLine::value(const char* name, const char* value_name, const char* help, TakeValue take,
                                Given given) {
    auto value = std::make_unique<Parts::Value>();
    value->option = parts_->app.add_option(name, value->text, help)->type_name(value_name);
    if (given == Given::required) value->option->required();
    value->take = std::move(take);
    parts_->values.push_back(std::move(value));
    parts_->add_usage(name, value_name, given);
    return *this;
}

CommandLine& CommandLine::text(const char* name, const char* value_name, std::string& value, const char* help,
                               Empty empty, Given given) {
    const std::string shown = name;
    return this->value(
        name, value_name, help,
        [&value, empty, shown](const std::string& text) {
            if (empty == Empty::refused && text.empty()) return shown + " must not be empty";
            value = text;
            return std::string();
        },
        given);
}

CommandLine& CommandLine::text(const char* name, const char* value_name, std::optional<std::string>& value,
                               const char* help, Empty empty) {
    const std::string shown = name;
    return this->value(name, value_name, help, [&value, empty, shown](const std::string& text) {
        if (empty == Empty::refused && text.empty()) return shown + " must not be empty";
        value = text;
        return std::string();
    });
}

CommandLine& CommandLine::number(const char* name, const char* value_name, double& value, const char* help) {
    const std::string shown = name;
    return this->value(name, value_name, help, [&value, shown](const std::string& text) {
        if (read_whole_number(text, value)) return std::string();
        return "Could not convert: " + shown + " = " + shown_name(text);
    });
}

CommandLine& CommandLine::columns(ColumnChoice& choice) {
    return this->value("--columns", "A,B",
                       "columns of the frequency and the PSD in delimited text: numbers from 1 or "
                       "header names (default: the first two)",
                       [&choice](const std::string& text) {
                           std::string problem;
                           parse_column_choice(text, choice, problem);
                           return problem;
                       });
}

CommandLine& CommandLine::flag(const char* name, bool& value, const char* help) {
    parts_->app.add_flag(name, value, help);
    parts_->add_usage(name, nullptr, Given::optional);
    return *this;
}

CommandLine& CommandLine::units(std::string& value, const char* defaulted) {
    const std::string help = std::string("the unit of the values' amplitude: g gives g\u00b2/Hz and g rms; a PSD's "
                                         "unit (g^2/Hz) is read as g (default: ") +
                             defaulted + ")";
    return text("--units", "TEXT", value, help.c_str(), Empty::refused);
}

CommandLine& CommandLine::title(std::optional<std::string>& value, const char* defaulted) {
    const std::string help = std::string("the picture's title, even when empty (default: ") + defaulted + ")";
    return text("--title", "TEXT", value, help.c_str());
}

CommandLine& CommandLine::force(bool& value) { return flag("--force", value, FORCE_HELP); }

CommandLine& CommandLine::inputs(std::vector<std::string>& files, const char* help) {
    parts_->inputs = &files;
    return this->files("FILE", files, help);
}

CommandLine& CommandLine::files(const char* value_name, std::vector<std::string>& files, const char* help,
                                Given given) {
    CLI::Option* option = parts_->app.add_option(value_name, files, help)->type_name(value_name);
    if (given == Given::required) option->required();
    parts_->usage_words.push_back(given == Given::required ? std::string(value_name) + "..."
                                                           : "[" + std::string(value_name) + "...]");
    return *this;
}

CommandLine& CommandLine::rule(std::function<std::string()> check) {
    parts_->rules.push_back(std::move(check));
    return *this;
}

std::string CommandLine::usage() const { return parts_->usage(); }

CommandLineAnswer CommandLine::parse(int argc, const char* const* argv) {
    CommandLineAnswer answer;
    try {
        parts_->app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        answer.out = parts_->app.help();
        return answer;
    } catch (const CLI::CallForVersion& version) {
        answer.out = std::string(version.what()) + "\n";
        return answer;
    } catch (const CLI::ParseError& error) {
        answer.err = parts_->usage_failure(one_line(error.what()));
        answer.status = EXIT_USAGE;
        return answer;
    }
    std::string reason;
    for (const std::unique_ptr<Parts::Value>& value : parts_->values) {
        if (value->option->count() > 0) reason = value->take(value->text);
        if (!reason.empty()) break;
    }
    for (const auto& rule : parts_->rules) {
        if (!reason.empty()) break;
        reason = rule();
    }
    if (!reason.empty()) {
        answer.err = parts_->usage_failure(reason);
        answer.status = EXIT_USAGE;
        return answer;
    }
    if (parts_->inputs != nullptr && parts_->inputs->empty()) parts_->inputs->emplace_back(PSDBANDS_INPUT);
    answer.run = true;
    return answer;
}

}  // namespace psdbands
