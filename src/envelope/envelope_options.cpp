// psdbands-envelope's options: -o, --units, --title, --columns, --partial, --merge,
// --files-from, --force and the files.
#include "envelope/envelope_options.h"

#include "cli/output_path.h"
#include "core/messages.h"

namespace psdbands {

EnvelopeCommandLine parse_envelope_command_line(int argc, const char* const* argv) {
    return parse_command_line<EnvelopeOptions>(
        ENVELOPE_PROGRAM, argc, argv, [](CommandLine& line, EnvelopeOptions& options) {
            line.text("-o", "NAME", options.name,
                      "name of the outputs: NAME.csv, NAME.svg, NAME.profile.txt, or NAME.partial "
                      "with --partial (default envelope)",
                      Empty::refused)
                .text("--units", "TEXT", options.units,
                      "unit of the PSD's values: g gives g\u00b2/Hz (default: the unit the files name, else EU; "
                      "with --merge, that of the partials)",
                      Empty::refused)
                .text("--title", "TEXT", options.title, "the picture's title, named in the profile")
                .columns(options.columns)
                .flag("--partial", options.partial,
                      "write NAME.partial, the per band statistics of the files, for --merge")
                .flag("--merge", options.merge,
                      "the files are partials (NAME.partial): merged into what one run over all "
                      "their files gives")
                .text("--files-from", "LIST", options.files_from,
                      "read more file names from LIST, one a line, after those named ('-': "
                      "standard input)")
                .flag("--force", options.force, FORCE_HELP)
                .files("FILE", options.files,
                       "PSD files: pairs, delimited text or universal files (FILE#N: record N alone); partials with --merge")
                .rule([&options] {
                    return options.files.empty() && !options.files_from
                               ? "no file given: name the files, or list them with --files-from"
                               : "";
                })
                .rule([&options] {
                    return options.partial && options.title
                               ? "--title is not kept in a partial: give it to the --merge that "
                                 "makes the envelope"
                               : "";
                })
                .rule([&options] {
                    return options.files_from && options.files_from->empty() ? "--files-from must not be empty"
                                                                             : "";
                })
                .rule([&options] {
                    return names_a_file(options.name) ? std::string()
                                                      : "-o " + names_no_file_text(options.name, "write");
                });
        });
}

}  // namespace psdbands
