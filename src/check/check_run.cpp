// Each input: refuse an output that would replace a file of the run, read it,
// compare it, write its table and its picture, print its summary.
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
#include "cli/program_io.h"
#include "cli/units_option.h"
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
        : options_(options), profile_(profile), units_(std::move(units)) {}

    // Checks one input; returns its status.
    int check_file(const std::string& input_path);

  private:
    bool output_would_replace(const std::string& input_path, const std::string& output_path,
                              const char* what);
    int write_output(const std::string& output_path, const std::string& text);

    const CheckOptions& options_;
    const Profile& profile_;
    const std::string units_;  // the amplitude unit (run_units)
    std::vector<std::string> outputs_written_;
};

// An output ("table" or "picture") must replace neither a file this run reads (the
// profile, any input named, this one's or a later one's) nor an output this run
// wrote from another file.
bool CheckRun::output_would_replace(const std::string& input_path, const std::string& output_path,
                                    const char* what) {
    const char* output = output_path.c_str();
    std::vector<const std::string*> read_by_run = {&input_path, &options_.profile_path};
    for (const std::string& input : options_.inputs) read_by_run.push_back(&input);
    for (const std::string* read : read_by_run) {
        if (!same_file(read->c_str(), output)) continue;
        print_check_problem(replaces_input_text(input_path, output_path, "checked", what,
                                                read == &input_path ? nullptr : read));
        return true;
    }
    for (const std::string& earlier : outputs_written_) {
        if (!same_file(earlier.c_str(), output)) continue;
        print_check_problem(earlier_output_text(output_path, "check", input_path, "checked"));
        return true;
    }
    return false;
}

int CheckRun::write_output(const std::string& output_path, const std::string& text) {
    const OutputWrite written = write_output_file(PROGRAM, output_path, text);
    if (written != OutputWrite::not_created) outputs_written_.push_back(output_path);
    return output_write_status(written);
}

int CheckRun::check_file(const std::string& input_path) {
    const std::string table_path = check_csv_path(input_path);
    const std::string picture_path = check_svg_path(input_path);
    if (table_path.empty()) {
        print_check_problem(names_no_file_text(input_path, "write beside"));
        return EXIT_NOT_DONE;
    }
    if (output_would_replace(input_path, table_path, "table") ||
        output_would_replace(input_path, picture_path, "picture"))
        return EXIT_NOT_DONE;
    int open_error = 0;
    const std::unique_ptr<MeasuredFile> measured =
        read_measured_file(input_path, CHECK_POINT_LIMIT, open_error);
    if (measured == nullptr) {
        print_check_problem_errno("cannot open", input_path, open_error);
        return EXIT_NOT_DONE;
    }
    print_check_problem(measured->read_stop);
    print_check_problem(measured->shortfall);

    const FileCheck checked = check_measured_file(profile_, options_.tolerance, *measured);
    const std::vector<BandCheck>& bands = checked.bands;
    const std::string name = shown_name(input_path);
    const std::string result = summary_result(bands, checked.overall, units_);
    const int table_status = write_output(table_path, check_csv_text(bands));
    if (table_status != EXIT_COMPLETE) return table_status;
    const CheckPictureInput picture = {
        plot_input(name, *measured, units_, options_.title),
        &profile_,
        options_.tolerance,
        &bands,
        shown_name(options_.profile_path),
        result,
    };
    const int picture_status = write_output(picture_path, svg_text(build_check_picture(picture)));
    if (picture_status != EXIT_COMPLETE) return picture_status;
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
