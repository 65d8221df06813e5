// Each input: refuse an output that would replace a file of the run or a file of
// the user's, read it, compare it, write its table and its picture as one set,
// print its summary.
#include "check/check_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "check/check_csv.h"
#include "check/check_picture.h"
#include "check/check_summary.h"
#include "check/profile.h"
#include "cli/exit_status.h"
#include "cli/measured_file.h"
#include "cli/output_kinds.h"
#include "cli/program_io.h"
#include "cli/units_option.h"
#include "cli/run_outputs.h"
#include "core/messages.h"
#include "picture/svg_plot.h"
#include "plot/plot_input.h"

namespace psdbands {

namespace {

const char* const PROGRAM = CHECK_PROGRAM.name;

void print_check_problem(const std::string& text) { say(PROGRAM, text); }

void print_check_problem_errno(const char* what, const std::string& path, int error_number) {
    print_check_problem(file_problem_text(what, path, error_number));
}

class CheckRun {
  public:
    CheckRun(const CheckOptions& options, const Profile& profile, std::string units)
        : options_(options),
          profile_(profile),
          units_(std::move(units)),
          outputs_(PROGRAM, options.force, run_inputs(options)) {}

    // Checks one input; returns its status.
    int check_file(const std::string& input_path);

  private:
    // Every file the run reads: the profile and each input named.
    static std::vector<std::string> run_inputs(const CheckOptions& options) {
        std::vector<std::string> inputs = {options.profile_path};
        inputs.insert(inputs.end(), options.inputs.begin(), options.inputs.end());
        return inputs;
    }

    const CheckOptions& options_;
    const Profile& profile_;
    const std::string units_;  // the amplitude unit (run_units)
    RunOutputs outputs_;
};

int CheckRun::check_file(const std::string& input_path) {
    const std::string table_path = check_csv_path(input_path);
    const std::string picture_path = check_svg_path(input_path);
    if (table_path.empty()) {
        print_check_problem(names_no_file_text(input_path, "write beside"));
        return EXIT_NOT_DONE;
    }
    int open_error = 0;
    FileIdentity opened;
    std::FILE* const stream = open_input(input_path.c_str(), open_error, &opened);
    if (stream == nullptr) {
        print_check_problem_errno("cannot open", input_path, open_error);
        return EXIT_NOT_DONE;
    }
    const OutputSource source{input_path, opened, "checked"};
    std::string refusal = opened.state == FileState::present && opened.type != FileType::regular
                              ? not_regular_text(input_path)
                              : outputs_.refusal(table_path, "table", source);
    if (refusal.empty()) refusal = outputs_.refusal(picture_path, "picture", source);
    if (!refusal.empty()) {
        std::fclose(stream);
        print_check_problem(refusal);
        return EXIT_NOT_DONE;
    }
    MeasuredFile measured;
    read_measured_stream(stream, input_path, CHECK_POINT_LIMIT, measured);
    std::fclose(stream);  // everything is read; the result changes nothing
    print_check_problem(measured.read_stop);
    for (const std::string& note : measured.notes) print_check_problem(note);
    print_check_problem(measured.shortfall);

    const FileCheck checked = check_measured_file(profile_, options_.tolerance, measured);
    const std::vector<BandCheck>& bands = checked.bands;
    const std::string name = shown_name(input_path);
    const std::string result = summary_result(bands, checked.overall, units_);
    const CheckPictureInput picture = {
        plot_input(name, measured, units_, options_.title),
        &profile_,
        options_.tolerance,
        &bands,
        shown_name(options_.profile_path),
        result,
    };
    // The table and the picture are one set: both are new, or both as they were.
    const int write_status = outputs_.write({
        {table_path, check_csv_text(bands)},
        {picture_path, svg_made_by(PROGRAM, svg_text(build_check_picture(picture)))},
    });
    if (write_status != EXIT_COMPLETE) return write_status;
    std::printf("%s: %s\n", name.c_str(), result.c_str());
    return checked.status;
}

}  // namespace

FileCheck check_measured_file(const Profile& profile, const Tolerance& tolerance,
                              const MeasuredFile& measured) {
    const ReportSelection& report = measured.report;
    BandPoints band_points{};
    for (int band = 1; band <= BAND_COUNT; ++band) band_points[band] = measured.totals.psd_count[band];
    FileCheck checked;
    checked.bands = check_bands(profile, tolerance, twelfth_octave_bands(),
                                std::vector<ReportedBand>(report.bands, report.bands + report.band_count),
                                band_points);
    checked.overall = check_overall(profile, measured.spectrum.frequency, measured.spectrum.psd);
    const bool whole = report_is_whole(measured.spectrum.stop.end, report.shortfall);
    checked.status = worse_status(status_of_bands(checked.bands),
                                  whole ? EXIT_COMPLETE : EXIT_PARTIAL_INPUT);
    return checked;
}

int run_check(const CheckOptions& options) {
    std::string units = run_units(PROGRAM, options.units);
    const std::variant<Profile, ProfileFault> read = read_profile_file(options.profile_path);
    if (const ProfileFault* fault = std::get_if<ProfileFault>(&read)) {
        print_check_problem(fault_text(options.profile_path, *fault));
        return EXIT_USAGE;
    }
    CheckRun run(options, std::get<Profile>(read), std::move(units));
    int status = EXIT_COMPLETE;
    for (const std::string& input : options.inputs) status = worse_status(status, run.check_file(input));
    return status;
}

}  // namespace psdbands
