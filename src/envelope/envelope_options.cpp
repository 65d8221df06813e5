// psdbands-envelope's options: -o, --units, --title, --columns and the files.
#include "envelope/envelope_options.h"

#include "cli/output_path.h"
#include "core/messages.h"

namespace psdbands {

EnvelopeCommandLine parse_envelope_command_line(int argc, const char* const* argv) {
    return parse_command_line<EnvelopeOptions>(
        ENVELOPE_PROGRAM, argc, argv, [](CommandLine& line, EnvelopeOptions& options) {
            line.text("-o", "NAME", options.name,
                      "name of the outputs: NAME.csv, NAME.svg, NAME.profile.txt (default envelope)",
                      Empty::refused)
                .text("--units", "TEXT", options.units,
                      "unit of the PSD's values: g gives g\u00b2/Hz (default: the unit the files name, else EU)",
                      Empty::refused)
                .text("--title", "TEXT", options.title, "the picture's title, named in the profile")
                .columns(options.columns)
                .flag("--force", options.force, FORCE_HELP)
                .files("FILE", options.files,
                       "PSD files: pairs, delimited text or universal files (FILE#N: record N alone)",
                       Given::required)
                .rule([&options] {
                    return names_a_file(options.name) ? std::string()
                                                      : "-o " + names_no_file_text(options.name, "write");
                });
        });
}

}  // namespace psdbands
