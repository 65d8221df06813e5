// psdbands-envelope's options: -o, --units, --title, --columns, --statistic,
// --margin, --breakpoints, --partial, --merge, --files-from, --force and the files.
#include "programs/envelope_options.h"

#include <cmath>

#include "measured/output_path.h"
#include "core/messages.h"
#include "core/number_field.h"
#include "test_profile/test_profile.h"

namespace psdbands {
namespace {

// Looks the text up in STATISTIC_NAMES by exact, case-sensitive match on each option spelling. It
// returns "" and sets statistic on the first match; otherwise statistic is left as it was and the
// returned text is the mistake.
std::string take_statistic(const std::string& text, EnvelopeStatistic& statistic) {
    for (const StatisticName& name : STATISTIC_NAMES) {
        if (text == name.option) {
            statistic = name.statistic;
            return "";
        }
    }
    // The three spellings in this message are written out by hand, so a name added to
    // STATISTIC_NAMES must be added here too.
    return "--statistic " + shown_name(text) + " is none of maximum, p95_50, mean";
}

// A whole number within the test profile's range, in the syntax of any number
// option ("12", "+12"; "12.0" and "1.2e1" are 12 too).
std::string take_breakpoints(const std::string& text, std::optional<int>& breakpoints) {
    // breakpoints is set only once both checks below pass, so a refused value leaves it unset.
    double value = 0.0;
    // Text that is no number at all gets this message, apart from the range message below.
    if (!read_whole_number(text, value)) return "Could not convert: --breakpoints = " + shown_name(text);
    // The negated form refuses NaN as well, since every comparison with NaN is false. The floor
    // test refuses fractions inside the range, e.g. "2.5", while "1.2e1" equals its floor and
    // passes.
    if (!(value >= TEST_PROFILE_BREAKPOINTS_MIN && value <= TEST_PROFILE_BREAKPOINTS_MAX) ||
        value != std::floor(value)) {
        return "--breakpoints " + shown_name(text) + " is not a whole number from " +
               std::to_string(TEST_PROFILE_BREAKPOINTS_MIN) + " to " + std::to_string(TEST_PROFILE_BREAKPOINTS_MAX);
    }
    // The value is whole and within the profile's range here, so the cast keeps it exactly.
    breakpoints = static_cast<int>(value);
    return "";
}

}  // namespace

// Each rule returns "" when the options agree, or else the text of the mistake.
EnvelopeCommandLine parse_envelope_command_line(int argc, const char* const* argv) {
    return parse_command_line<
        EnvelopeOptions>(ENVELOPE_PROGRAM, argc, argv, [](CommandLine& line, EnvelopeOptions& options) {
        // Empty::refused makes an empty NAME a usage mistake, which keeps the default "envelope"
        // from being replaced by nothing.
        line.text("-o", "NAME", options.name,
                  "name of the outputs: NAME.csv, NAME.svg, NAME.profile.txt, NAME.test-profile.txt, "
                  "or NAME.partial with --partial (default envelope)",
                  Empty::refused)
            .units(options.units, "the unit the files name, else EU; with --merge, that of the partials")
            .title(options.title, "Envelope of N files; it is named in the profile")
            .columns(options.columns)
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
            .flag("--partial", options.partial, "write NAME.partial, the per band statistics of the files, for --merge")
            .flag("--merge", options.merge,
                  "the files are partials (NAME.partial): merged into what one run over all "
                  "their files gives")
            .flag("--allow-same-names", options.allow_same_names,
                  "with --merge: merge partials that hold files of one name (different files that "
                  "share a name); without it such a merge is refused, as the same file counted twice")
            .text("--files-from", "LIST", options.files_from,
                  "read more file names from LIST, one a line, after those named ('-': "
                  "standard input)")
            .force(options.force)
            .files(
                "FILE", options.files,
                "PSD files: pairs, delimited text or universal files (FILE#N: record N alone); partials with --merge")
            .rule([&options] {
                // A list alone is enough: "--files-from -" with no FILE passes, and the list may
                // still turn out empty when it is read.
                return options.files.empty() && !options.files_from
                           ? "no file given: name the files, or list them with --files-from"
                           : "";
            })
            .rule([&options] {
                // Any title given counts, even an empty one, because only the optional's presence
                // is tested.
                return options.partial && options.title
                           ? "--title is not kept in a partial: give it to the --merge that "
                             "makes the envelope"
                           : "";
            })
            .rule([&options] {
                // A partial holds the statistics alone; the profiles are made by the merge.
                const ProfileChoice& profile = options.profile;
                // Only values that differ from the defaults (maximum, 0 dB, no breakpoints) are
                // seen. So "--partial --statistic maximum --margin 0" passes, being the same as
                // giving neither option.
                const bool chosen =
                    profile.statistic != EnvelopeStatistic::maximum || profile.margin_db != 0.0 || profile.breakpoints;
                return options.partial && chosen
                           ? "--statistic, --margin and --breakpoints are not kept in a partial: give them to "
                             "the --merge that makes the envelope"
                           : "";
            })
            .rule([&options] {
                // Outside --merge the inputs are spectra, told apart by distinct_files, so a name
                // check has nothing to relax.
                return options.allow_same_names && !options.merge
                           ? "--allow-same-names is for --merge: the files of one run are told apart by "
                             "what they are, not by name"
                           : "";
            })
            .rule([&options] {
                // The list is present but empty, as with --files-from '', which would name no file
                // to read.
                return options.files_from && options.files_from->empty() ? "--files-from must not be empty" : "";
            })
            .rule([&options] {
                // names_a_file judges NAME alone; the extensions are added later, by the run.
                return names_a_file(options.name) ? std::string() : "-o " + names_no_file_text(options.name, "write");
            })
            .rule([&options] {
                const double margin = options.profile.margin_db;
                // fabs bounds the margin both ways, e.g. -4 and +4 alike, and a NaN margin fails
                // the comparison and is refused. The limit is shown as a whole number of dB.
                return std::fabs(margin) <= MARGIN_DB_LIMIT
                           ? std::string()
                           : "--margin " + margin_text(margin) + " lies beyond " +
                                 std::to_string(static_cast<int>(MARGIN_DB_LIMIT)) + " dB either way";
            });
    });
}

}  // namespace psdbands
