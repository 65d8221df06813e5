// The pictures of a psdbands-plot run: the files read, the outputs refused where
// they would replace a file, the SVG written and the documents drawn from it.
#include "plot/plot_run.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/measured_file.h"
#include "cli/output_path.h"
#include "cli/program_io.h"
#include "cli/units_option.h"
#include "core/messages.h"
#include "picture/overlay_picture.h"
#include "picture/plot_picture.h"
#include "picture/svg_plot.h"
#include "plot/document_export.h"
#include "plot/plot_input.h"

namespace psdbands {

namespace {

const char* const PROGRAM = PLOT_PROGRAM.name;
constexpr char SVG_EXTENSION[] = ".svg";
constexpr char PNG_EXTENSION[] = ".png";
constexpr char PDF_EXTENSION[] = ".pdf";

// The outputs of one picture: its SVG, then the documents asked for.
struct Outputs {
    std::string svg;
    std::string png;  // empty when not asked for
    std::string pdf;  // empty when not asked for

    std::vector<const std::string*> all() const {
        std::vector<const std::string*> paths = {&svg};
        if (!png.empty()) paths.push_back(&png);
        if (!pdf.empty()) paths.push_back(&pdf);
        return paths;
    }
};

class PlotRun {
  public:
    explicit PlotRun(const PlotOptions& options)
        : options_(options), units_(run_units(PROGRAM, options.units)) {}

    int plot_file(const std::string& input_path);
    int overlay();

  private:
    // The outputs beside an input, its extension replaced (path_beside: "run1.svg"),
    // or an overlay's, its name with each extension added ("overlay.svg").
    Outputs outputs_beside(const std::string& input_path) const;
    Outputs outputs_named(const std::string& name) const;
    bool would_replace(const std::string& input_path, const Outputs& outputs);
    int write_outputs(const Outputs& outputs, const PictureModel& model);
    int write(const std::string& path, const std::string& bytes);

    const PlotOptions& options_;
    const std::string units_;  // the amplitude unit (run_units)
    std::vector<std::string> written_;  // every output this run created, to draw none over another
};

Outputs PlotRun::outputs_beside(const std::string& input_path) const {
    return {path_beside(input_path, SVG_EXTENSION),
            options_.png ? path_beside(input_path, PNG_EXTENSION) : "",
            options_.pdf ? path_beside(input_path, PDF_EXTENSION) : ""};
}

Outputs PlotRun::outputs_named(const std::string& name) const {
    return {name + SVG_EXTENSION, options_.png ? name + PNG_EXTENSION : "",
            options_.pdf ? name + PDF_EXTENSION : ""};
}

// Whether an output would replace the input (a picture named like it, or a link to
// it) or an output this run wrote from another file; says so when it would.
bool PlotRun::would_replace(const std::string& input_path, const Outputs& outputs) {
    for (const std::string* output : outputs.all()) {
        if (same_file(input_path.c_str(), output->c_str())) {
            say(PROGRAM, replaces_input_text(input_path, *output, "drawn", "picture"));
            return true;
        }
        for (const std::string& earlier : written_) {
            if (!same_file(earlier.c_str(), output->c_str())) continue;
            say(PROGRAM, earlier_output_text(*output, "picture", input_path, "drawn"));
            return true;
        }
    }
    return false;
}

int PlotRun::write(const std::string& path, const std::string& bytes) {
    const OutputWrite written = write_output_file(PROGRAM, path, bytes);
    if (written != OutputWrite::not_created) written_.push_back(path);
    if (written == OutputWrite::written) std::printf("Wrote %s\n", shown_name(path).c_str());
    return output_write_status(written);
}

// The SVG, then each document drawn from it; stops at the first that fails.
int PlotRun::write_outputs(const Outputs& outputs, const PictureModel& model) {
    const std::string svg = svg_text(model);
    int status = write(outputs.svg, svg);
    const struct {
        const std::string& path;
        Document (*draw)(const std::string& svg, const std::string& title);
    } documents[] = {
        {outputs.png, [](const std::string& text, const std::string&) { return png_document(text); }},
        {outputs.pdf, pdf_document},
    };
    for (const auto& document : documents) {
        if (status != EXIT_COMPLETE || document.path.empty()) continue;
        const Document drawn = document.draw(svg, model.title);
        if (drawn.bytes.empty()) {
            say(PROGRAM, "cannot draw " + shown_name(document.path) + ": " + drawn.error);
            return EXIT_NOT_DONE;
        }
        status = write(document.path, drawn.bytes);
    }
    return status;
}

int PlotRun::plot_file(const std::string& input_path) {
    const Outputs outputs = outputs_beside(input_path);
    if (outputs.svg.empty()) {
        say(PROGRAM, names_no_file_text(input_path, "draw beside"));
        return EXIT_NOT_DONE;
    }
    if (would_replace(input_path, outputs)) return EXIT_NOT_DONE;
    int open_error = 0;
    const std::unique_ptr<MeasuredFile> file = read_measured_file(input_path, PLOT_POINT_LIMIT, open_error);
    if (file == nullptr) {
        say(PROGRAM, file_problem_text("cannot open", input_path, open_error));
        return EXIT_NOT_DONE;
    }
    // Said on standard error before any failure of the picture, and in the
    // picture's captions in the same words.
    say(PROGRAM, file->read_stop);
    say(PROGRAM, file->shortfall);

    const std::string name = shown_name(input_path);
    const int write_status =
        write_outputs(outputs, build_plot_picture(plot_input(name, *file, units_, options_.title)));
    if (write_status != EXIT_COMPLETE) return write_status;  // wins over an early stop
    return report_is_whole(file->spectrum.stop.end, file->report.shortfall) ? EXIT_COMPLETE
                                                                            : EXIT_PARTIAL_INPUT;
}

int PlotRun::overlay() {
    const Outputs outputs = outputs_named(options_.name.value_or(DEFAULT_OVERLAY_NAME));
    for (const std::string* output : outputs.all()) {
        for (const std::string& input : options_.files) {
            if (!same_file(input.c_str(), output->c_str())) continue;
            say(PROGRAM, output_replaces_input_text(*output, input));
            return EXIT_NOT_DONE;
        }
    }
    int status = EXIT_COMPLETE;
    std::vector<std::unique_ptr<MeasuredFile>> files;
    std::vector<std::string> names;  // as messages show them, for the files used
    std::vector<std::string> left_out;
    for (const std::string& path : options_.files) {
        int open_error = 0;
        std::unique_ptr<MeasuredFile> file = read_measured_file(path, PLOT_POINT_LIMIT, open_error);
        if (file == nullptr) {
            say(PROGRAM, file_problem_text("cannot open", path, open_error));
            left_out.push_back(path);
            status = worse_status(status, EXIT_NOT_DONE);
            continue;
        }
        if (!file->read_stop.empty()) {
            say(PROGRAM, left_out_text(file->read_stop, path, "overlay"));
            left_out.push_back(path);
            status = worse_status(status, EXIT_PARTIAL_INPUT);
            continue;
        }
        say(PROGRAM, file->shortfall);
        if (!report_is_whole(file->spectrum.stop.end, file->report.shortfall))
            status = worse_status(status, EXIT_PARTIAL_INPUT);
        names.push_back(shown_name(path));
        files.push_back(std::move(file));
    }
    if (files.empty()) {
        say(PROGRAM, no_file_used_text());
        return worse_status(status, EXIT_NOT_DONE);
    }
    OverlayInput input;
    input.units = units_;
    input.title = options_.title;
    if (!left_out.empty()) input.captions.push_back(left_out_caption_text(left_out, "overlay"));
    for (std::size_t k = 0; k < files.size(); ++k)
        input.files.push_back(plot_input(names[k], *files[k], units_, std::nullopt));
    return worse_status(status, write_outputs(outputs, build_picture(overlay_picture_input(input))));
}

}  // namespace

int run_plot(const PlotOptions& options) {
    PlotRun run(options);
    if (options.overlay) return run.overlay();
    if (options.files.empty()) return run.plot_file(PSDBANDS_INPUT);
    int status = EXIT_COMPLETE;
    for (const std::string& file : options.files) status = worse_status(status, run.plot_file(file));
    return status;
}

}  // namespace psdbands
