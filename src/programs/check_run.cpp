// Each input: refuse an output that would replace a file of the run or a file of
// the user's, read it, judge it, write its tables and its picture as one set,
// print its summary.
#include "programs/check_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>
#include <limits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "check/check_csv.h"
#include "picture/check_picture.h"
#include "check/check_summary.h"
#include "profile/profile.h"
#include "core/exit_status.h"
#include "measured/measured_file.h"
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
    int check_spectrum(const std::string& path, const FileIdentity& opened, const MeasuredFile& measured);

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
    if (!read_regular_input(input_name, {CHECK_POINT_LIMIT, options_.columns}, input, problem)) {
        print_check_problem(problem);
        return EXIT_NOT_DONE;
    }
    for (const std::string& note : input.notes) print_check_problem(note);
    int status = EXIT_COMPLETE;
    for (const MeasuredFile& measured : input.spectra)
        status = worse_status(status, check_spectrum(input.path, input.opened, measured));
    return status;
}

int CheckRun::check_spectrum(const std::string& path, const FileIdentity& opened, const MeasuredFile& measured) {
    if (!measured.refusal.empty()) {
        print_check_problem(measured.refusal);
        return EXIT_NOT_DONE;
    }
    const std::string table_path = check_csv_path(path, measured.record);
    const std::string lines_path = check_lines_csv_path(path, measured.record);
    const std::string picture_path = check_svg_path(path, measured.record);
    const OutputSource source{path, opened, "checked"};
    std::string refusal = outputs_.refusal(table_path, "table", source);
    if (refusal.empty()) refusal = outputs_.refusal(lines_path, "table of lines", source);
    if (refusal.empty()) refusal = outputs_.refusal(picture_path, "picture", source);
    if (!refusal.empty()) {
        print_check_problem(refusal);
        return EXIT_NOT_DONE;
    }
    for (const std::string& note : measured.notes) print_check_problem(note);
    print_check_problem(measured.read_stop);
    print_check_problem(measured.shortfall);

    const std::string name = spectrum_title(measured);
    const std::string units = spectrum_units(units_, measured, DEFAULT_UNITS);
    // psdbands-plot's layers of the file (a million points surveyed) are made on a
    // second thread while the file is checked on this one.
    std::future<PictureInput> plot_layers = std::async(std::launch::async, [&] {
        return plot_picture_input(plot_input(name, measured, units, options_.title));
    });
    const FileCheck checked = check_measured_file(profile_, tolerance_, measured);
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

double report_reach(const MeasuredFile& measured) {
    const std::vector<double>& frequency = measured.spectrum.frequency;
    if (frequency.empty()) return std::numeric_limits<double>::infinity();
    const BandTable& table = twelfth_octave_bands();
    const double last_read = frequency.back();
    for (int band = 1; band <= BAND_COUNT; ++band) {
        if (table.lower_edge[band] > last_read) return table.lower_edge[band];
    }
    return std::numeric_limits<double>::infinity();
}

FileCheck check_measured_file(const Profile& profile, const Tolerance& tolerance,
                              const MeasuredFile& measured) {
    const ReportSelection& report = measured.report;
    BandPoints band_points{};
    for (int band = 1; band <= BAND_COUNT; ++band) band_points[band] = measured.totals.psd_count[band];
    const MeasuredPoints points = measured_points(measured.spectrum.frequency, measured.spectrum.psd);
    FileCheck checked;
    checked.bands = check_bands(profile, tolerance, twelfth_octave_bands(),
                                std::vector<ReportedBand>(report.bands, report.bands + report.band_count),
                                band_points, points);
    checked.lines = check_lines(profile, tolerance, points, report_reach(measured));
    checked.overall = check_overall(profile, tolerance.rms, points);
    checked.not_judged = not_judged_parts(profile.breakpoints.front().frequency,
                                          profile.breakpoints.back().frequency, checked.bands, checked.lines);
    checked.bands_judged_by_lines = bands_judged_by_lines(checked.bands, checked.lines);
    checked.span_width = profile.breakpoints.back().frequency - profile.breakpoints.front().frequency;
    checked.rms_tolerance = tolerance.rms;
    const bool whole = report_is_whole(measured.spectrum.stop.end, report.shortfall);
    checked.status = check_status(checked.bands, checked.lines, checked.overall, checked.not_judged, whole);
    return checked;
}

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
