// psdbands-check's options: --profile, --alarm, --abort, --rms-tolerance, --units,
// --dof, --title, --columns and the files to check.
#include "programs/check_options.h"

#include <cmath>

#include "shell/program_io.h"
#include "core/messages.h"
#include "core/number_field.h"

namespace psdbands {

namespace {

// Takes "3", "2/1.5" or "+2/-1.5" (and "10%" where percent is allowed) into limits.
TakeValue limits_taker(const char* name, PercentUnit percent, std::optional<DecibelLimits>& limits) {
    // Returns "" once the field is taken, else the message to show; limits refers to a member of
    // the options and so must outlive the parse.
    return [name, percent, &limits](const std::string& text) -> std::string {
        // A scratch value, so a refused field leaves limits as it was; a repeated option that is
        // accepted replaces the earlier value.
        DecibelLimits taken{};
        const LimitsRead read = read_limits(text, percent, taken);
        // A field that is no distance at all ("x", "inf") is reported as a failed conversion of
        // the whole text; fault_at goes unused here.
        if (read.syntax) return std::string("Could not convert: ") + name + " = " + shown_name(text);
        // The field is a distance but its value cannot be used, so the reader's own reason follows
        // the option's name.
        if (!read.fault.empty()) return std::string(name) + ": " + read.fault;
        limits = taken;
        return "";
    };
}

}  // namespace

CheckCommandLine parse_check_command_line(int argc, const char* const* argv) {
    CheckCommandLine parsed =
        parse_command_line<CheckOptions>(CHECK_PROGRAM, argc, argv, [](CommandLine& line, CheckOptions& options) {
            // The takers and the final rule share this one object, so given_fault judges exactly
            // the lines that were taken.
            GivenTolerance& tolerance = options.tolerance;
            line.text("--profile", "FILE", options.profile_path,
                      "the reference profile: lines of frequency (Hz) and level (EU^2/Hz) or slope "
                      "(+6dB/oct), and tolerance lines",
                      Empty::allowed, Given::required)
                .value("--alarm", "DB", "the alarm line, dB either side (3), or above/below (2/1.5); default 3",
                       limits_taker("--alarm", PercentUnit::refused, tolerance.alarm))
                .value("--abort", "DB", "the abort line, dB either side (6), or above/below; default 6",
                       limits_taker("--abort", PercentUnit::refused, tolerance.abort))
                .value("--rms-tolerance", "DB",
                       "the overall rms's tolerance, dB either side (1), above/below (1/0.5) or per cent (10%)",
                       limits_taker("--rms-tolerance", PercentUnit::allowed, tolerance.rms))
                .value("--dof", "N",
                       "the measured lines' degrees of freedom, over those the file states (default: the "
                       "file's, else 120)",
                       [&options](const std::string& text) {
                           double value = 0.0;
                           // NaN fails the comparison with 0, and std::isfinite refuses infinity,
                           // so "0", "-5" and "inf" all fall through while "120" is taken.
                           if (read_whole_number(text, value) && value > 0.0 && std::isfinite(value)) {
                               options.dof = value;
                               return std::string();
                           }
                           return "--dof: " + shown_name(text) + " is not a number above 0";
                       })
                .units(options.units, "the unit the file names, else EU")
                .title(options.title, "PSD of FILE against PROFILE")
                .columns(options.columns)
                .force(options.force)
                .inputs(options.inputs, "measured PSD files (default: a.in)")
                .rule([&tolerance] { return given_fault(tolerance); });
        });
    return parsed;
}

}  // namespace psdbands
