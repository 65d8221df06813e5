// psdbands-envelope's options: -o, --units, --title and the files.
#include "envelope/envelope_options.h"

namespace psdbands {

EnvelopeCommandLine parse_envelope_command_line(int argc, const char* const* argv) {
    EnvelopeCommandLine parsed;
    EnvelopeOptions& options = parsed.options;
    CommandLine command_line(ENVELOPE_PROGRAM);
    command_line
        .text("-o", "NAME", options.name,
              "name of the outputs: NAME.csv, NAME.svg, NAME.profile.txt (default envelope)",
              Empty::refused)
        .text("--units", "TEXT", options.units, "unit of the PSD's values, EU unless given: g gives g\u00b2/Hz",
              Empty::refused)
        .text("--title", "TEXT", options.title, "the picture's title, named in the profile")
        .files("FILE", options.files, "PSD files: frequency (Hz) and PSD pairs", Given::required);
    static_cast<CommandLineAnswer&>(parsed) = command_line.parse(argc, argv);
    return parsed;
}

}  // namespace psdbands
