// Each input: refuse an output that would replace a file of the run or a file of
// the user's, read it, judge it, write its tables and its picture as one set,
// print its summary.
#include "programs/check_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "check/check_csv.h"
#include "check/measured_check.h"
#include "picture/check_picture.h"
#include "check/check_summary.h"
#include "profile/profile.h"
#include "core/exit_status.h"
#include "measured/measured_file.h"
#include "measured/point_limits.h"
#include "measured/spectrum_run.h"
#include "text/output_kinds.h"
#include "shell/program_io.h"
#include "shell/units_option.h"
#include "shell/run_outputs.h"
#include "core/messages.h"
#include "picture/svg_plot.h"
#include "picture/plot_input.h"

namespace psdbands {

namespace {

const char* const PROGRAM = CHECK_PROGRAM.name;

void print_check_problem(const std::string& text) { say(PROGRAM, text); }

class CheckRun {
  public:
    CheckRun(const CheckOptions& options, const Profile& profile, const Tolerance& tolerance, std::string units)
        : options_(options), profile_(profile), tolerance_(tolerance), units_(std::move(units)),
          outputs_(PROGRAM, options.force, run_inputs(options)) {}

    // Checks each spectrum of one input; returns its status.
    int check_file(const std::string& input_name);

  private:
    // Judges one spectrum whose outputs may be written, writes them, prints its summary.
    int check_spectrum(const std::string& path, const MeasuredFile& measured, const std::string& units);

    // Every file the run reads: the profile and each input named.
    static std::vector<std::string> run_inputs(const CheckOptions& options) {
        std::vector<std::string> inputs = {options.profile_path};
        const std::vector<std::string> paths = measured_input_paths(options.inputs);
        inputs.insert(inputs.end(), paths.begin(), paths.end());
        return inputs;
    }

    const CheckOptions& options_;
    const Profile& profile_;
    const Tolerance& tolerance_;
    const std::string units_;  // the amplitude unit given (run_units); empty: each file's, else EU
    RunOutputs outputs_;
};

int CheckRun::check_file(const std::string& input_name) {
    if (check_csv_path(input_name).empty()) {
        print_check_problem(names_no_file_text(input_name, "write beside"));
        return EXIT_NOT_DONE;
    }
    MeasuredInput input;
    std::string problem;
    if (!read_regular_input(input_name, {LARGE_POINT_LIMIT, options_.columns}, input, problem)) {
        print_check_problem(problem);
        return EXIT_NOT_DONE;
    }
    const OutputSource source{input.path, input.opened, "checked"};
    const auto refusal = [&](const MeasuredFile& measured) {
        std::string refused = outputs_.refusal(check_csv_path(input.path, measured.record), "table", source);
        if (refused.empty())
            refused = outputs_.refusal(check_lines_csv_path(input.path, measured.record), "table of lines", source);
        if (refused.empty()) refused = outputs_.refusal(check_svg_path(input.path, measured.record), "picture", source);
        return refused;
    };
    return run_each_spectrum(input, units_, print_check_problem, refusal,
                             [&](const MeasuredFile& measured, const std::string& units) {
                                 return check_spectrum(input.path, measured, units);
                             });
}

int CheckRun::check_spectrum(const std::string& path, const MeasuredFile& measured, const std::string& units) {
    const std::string table_path = check_csv_path(path, measured.record);
    const std::string lines_path = check_lines_csv_path(path, measured.record);
    const std::string picture_path = check_svg_path(path, measured.record);
    const std::string name = spectrum_title(measured);
    // psdbands-plot's layers of the file (a million points surveyed) are made on a
    // second thread while the file is checked on this one.
    std::future<PictureInput> plot_layers = std::async(
        std::launch::async, [&] { return plot_picture_input(plot_input(name, measured, units, options_.title)); });
    const FileCheck checked = check_measured_file(profile_, tolerance_, measured, options_.dof);
    CheckPictureInput picture = {
        plot_layers.get(),
        &profile_,
        &tolerance_,
        &checked,
        shown_name(options_.profile_path),
        summary_clauses(checked, units),
        options_.title.has_value(),
    };
    const std::string summary = joined_clauses(picture.clauses);
    // The tables and the picture are one set: all new, or all as they were.
    const int write_status = outputs_.write({
        {table_path, check_csv_text(checked.bands)},
        {lines_path, check_lines_csv_text(checked.lines)},
        {picture_path, svg_made_by(PROGRAM, svg_text(build_check_picture(std::move(picture))))},
    });
    if (write_status != EXIT_COMPLETE) return write_status;
    std::printf("%s: %s\n", name.c_str(), summary.c_str());
    return checked.status;
}

}  // namespace

int run_check(const CheckOptions& options) {
    const std::string units = run_units(PROGRAM, options.units);  // empty: not given
    std::variant<ProfileFile, ProfileFault> read = read_profile_file(options.profile_path);
    if (const ProfileFault* fault = std::get_if<ProfileFault>(&read)) {
        print_check_problem(fault_text(options.profile_path, *fault));
        return EXIT_USAGE;
    }
    const ProfileFile& file = std::get<ProfileFile>(read);
    const std::vector<Breakpoint>& breakpoints = file.profile.breakpoints;
    std::variant<Tolerance, std::string> resolved =
        resolve_tolerance(file.tolerance, options.tolerance, breakpoints.front().frequency,
                          breakpoints.back().frequency, shown_name(options.profile_path));
    if (const std::string* conflict = std::get_if<std::string>(&resolved)) {
        print_check_problem(*conflict);
        return EXIT_USAGE;
    }
    CheckRun run(options, file.profile, std::get<Tolerance>(resolved), units);
    int status = EXIT_COMPLETE;
    for (const std::string& input : options.inputs) status = worse_status(status, run.check_file(input));
    return status;
}

}  // namespace psdbands
