// psdbands-envelope's options: -o, --units, --title, --statistic, --margin,
// --breakpoints and the files.
#include "envelope/envelope_options.h"

#include <cmath>

#include "cli/output_path.h"
#include "core/messages.h"
#include "core/number_field.h"
#include "envelope/test_profile.h"

namespace psdbands {
namespace {

std::string take_statistic(const std::string& text, EnvelopeStatistic& statistic) {
    for (const StatisticName& name : STATISTIC_NAMES) {
        if (text == name.option) {
            statistic = name.statistic;
            return "";
        }
    }
    return "--statistic " + shown_name(text) + " is none of maximum, p95_50, mean";
}

// A whole number within the test profile's range, in the syntax of any number
// option ("12", "+12"; "12.0" and "1.2e1" are 12 too).
std::string take_breakpoints(const std::string& text, std::optional<int>& breakpoints) {
    double value = 0.0;
    if (!read_whole_number(text, value)) return "Could not convert: --breakpoints = " + shown_name(text);
    if (!(value >= TEST_PROFILE_BREAKPOINTS_MIN && value <= TEST_PROFILE_BREAKPOINTS_MAX) ||
        value != std::floor(value)) {
        return "--breakpoints " + shown_name(text) + " is not a whole number from " +
               std::to_string(TEST_PROFILE_BREAKPOINTS_MIN) + " to " + std::to_string(TEST_PROFILE_BREAKPOINTS_MAX);
    }
    breakpoints = static_cast<int>(value);
    return "";
}

}  // namespace

EnvelopeCommandLine parse_envelope_command_line(int argc, const char* const* argv) {
    return parse_command_line<EnvelopeOptions>(
        ENVELOPE_PROGRAM, argc, argv, [](CommandLine& line, EnvelopeOptions& options) {
            line.text("-o", "NAME", options.name,
                      "name of the outputs: NAME.csv, NAME.svg, NAME.profile.txt, NAME.test-profile.txt (default "
                      "envelope)",
                      Empty::refused)
                .text("--units", "TEXT", options.units,
                      "unit of the PSD's values, EU unless given: g gives g\u00b2/Hz", Empty::refused)
                .text("--title", "TEXT", options.title, "the picture's title, named in the profile")
                .value("--statistic", "maximum|p95_50|mean",
                       "the statistic of the band means the profiles are made of (default maximum)",
                       [&options](const std::string& text) { return take_statistic(text, options.profile.statistic); })
                .number("--margin", "DB", options.profile.margin_db,
                        "dB added to every band's level for the profiles (default 0; +3 for qualification over "
                        "acceptance)")
                .value("--breakpoints", "K",
                       "also write NAME.test-profile.txt: K breakpoints (2 to 20) joined by straight lines that "
                       "cover every band's level with the least rms found",
                       [&options](const std::string& text) { return take_breakpoints(text, options.profile.breakpoints); })
                .flag("--force", options.force, FORCE_HELP)
                .files("FILE", options.files, "PSD files: frequency (Hz) and PSD pairs", Given::required)
                .rule([&options] {
                    return names_a_file(options.name) ? std::string()
                                                      : "-o " + names_no_file_text(options.name, "write");
                })
                .rule([&options] {
                    const double margin = options.profile.margin_db;
                    return std::fabs(margin) <= MARGIN_DB_LIMIT
                               ? std::string()
                               : "--margin " + margin_text(margin) + " lies beyond " + std::to_string(static_cast<int>(MARGIN_DB_LIMIT)) + " dB either way";
                });
        });
}

}  // namespace psdbands
