// psdbands-envelope's options: -o, --units, --title and the files.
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
                      "unit of the values' amplitude, EU unless given: g gives g\u00b2/Hz and g rms; a "
                      "PSD's unit (g^2/Hz) is read as g",
                      Empty::refused)
                .text("--title", "TEXT", options.title, "the picture's title, named in the profile")
                .flag("--force", options.force, FORCE_HELP)
                .files("FILE", options.files, "PSD files: frequency (Hz) and PSD pairs", Given::required)
                .rule([&options] {
                    return names_a_file(options.name) ? std::string()
                                                      : "-o " + names_no_file_text(options.name, "write");
                });
        });
}

}  // namespace psdbands
