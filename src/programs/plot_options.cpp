// psdbands-plot's options: --units, --title, --columns, --overlay and -o, --png and
// --pdf, and the files to draw.
#include "programs/plot_options.h"

#include "programs/document_export.h"

namespace psdbands {

namespace {

// The help of --png and --pdf, which say what to run where this build draws neither.
std::string document_help(const char* kind, const std::string& recipe) {
    std::string help = std::string("Also write the picture as ") + kind + " beside its SVG";
    if (documents_available()) return help;
    return help + " (needs a build with librsvg; without it: " + recipe + ")";
}

// Why --png or --pdf cannot be taken in this build, or "".
std::string document_refusal(bool asked, const char* option, const std::string& recipe) {
    if (!asked || documents_available()) return "";
    return std::string(option) + " needs a build with librsvg, which this one is not; the SVG makes it: " + recipe;
}

}  // namespace

PlotCommandLine parse_plot_command_line(int argc, const char* const* argv) {
    return parse_command_line<PlotOptions>(PLOT_PROGRAM, argc, argv, [](CommandLine& line, PlotOptions& options) {
        static const std::string png = png_recipe("run1.svg", "run1.png");
        static const std::string pdf = pdf_recipe("run1.svg", "run1.pdf");
        static const std::string png_help = document_help("PNG", png);
        static const std::string pdf_help = document_help("PDF", pdf);
        line.units(options.units, "the unit the file names, else EU")
            .title(options.title, "PSD of FILE, on every picture")
            .columns(options.columns)
            .force(options.force)
            .flag("--overlay", options.overlay, "Draw every FILE's band means in one picture, NAME.svg")
            .text("-o", "NAME", options.name, "The overlay's outputs: NAME.svg, NAME.png, NAME.pdf (default overlay)",
                  Empty::refused)
            .flag("--png", options.png, png_help.c_str())
            .flag("--pdf", options.pdf, pdf_help.c_str())
            .inputs(options.files, "Spectrum to draw (default a.in)")
            .rule([&options] {
                if (options.name && !options.overlay)
                    return std::string("-o names the overlay's outputs: it needs --overlay");
                if (options.overlay && options.files.empty()) return std::string("--overlay needs the files to draw");
                const std::string refusal = document_refusal(options.png, "--png", png);
                return refusal.empty() ? document_refusal(options.pdf, "--pdf", pdf) : refusal;
            });
    });
}

}  // namespace psdbands
