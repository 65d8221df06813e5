// psdbands-check's options: --profile, --alarm, --abort, --units, --title and the
// files to check.
#include "check/check_options.h"

#include "cli/program_io.h"

namespace psdbands {

CheckCommandLine parse_check_command_line(int argc, const char* const* argv) {
    CheckCommandLine parsed = parse_command_line<CheckOptions>(
        CHECK_PROGRAM, argc, argv, [](CommandLine& line, CheckOptions& options) {
            line.text("--profile", "FILE", options.profile_path,
                      "the reference profile: lines of frequency (Hz) and level (EU^2/Hz) or slope "
                      "(+6dB/oct)",
                      Empty::allowed, Given::required)
                .number("--alarm", "DB", options.tolerance.alarm_db, "the alarm line, dB either side (default 3)")
                .number("--abort", "DB", options.tolerance.abort_db, "the abort line, dB either side (default 6)")
                .text("--units", "TEXT", options.units,
                      "the unit of the values' amplitude: g gives g\u00b2/Hz and g rms; a PSD's unit "
                      "(g^2/Hz) is read as g (default EU)",
                      Empty::refused)
                .text("--title", "TEXT", options.title, "the picture's title (default: PSD of FILE)")
                .flag("--force", options.force, FORCE_HELP)
                .files("FILE", options.inputs, "measured PSD files (default: a.in)")
                .rule([&options] { return tolerance_fault(options.tolerance, "--alarm", "--abort"); });
        });
    if (parsed.options.inputs.empty()) parsed.options.inputs.emplace_back(PSDBANDS_INPUT);
    return parsed;
}

}  // namespace psdbands
