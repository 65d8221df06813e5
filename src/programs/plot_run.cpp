// The pictures of a psdbands-plot run: the files read, the outputs refused where
// they may not be written, and each picture's SVG and the documents drawn from it
// written as one set.
#include "programs/plot_run.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shell/distinct_files.h"
#include "core/exit_status.h"
#include "measured/measured_file.h"
#include "measured/point_limits.h"
#include "measured/spectrum_run.h"
#include "text/output_kinds.h"
#include "measured/output_path.h"
#include "shell/program_io.h"
#include "shell/run_outputs.h"
#include "shell/units_option.h"
#include "core/messages.h"
#include "picture/overlay_picture.h"
#include "picture/plot_picture.h"
#include "picture/svg_plot.h"
#include "programs/document_export.h"
#include "picture/plot_input.h"

namespace psdbands {

namespace {

const char* const PROGRAM = PLOT_PROGRAM.name;

void say_line(const std::string& text) { say(PROGRAM, text); }

// The outputs of one picture, by kind: each kind's extension and its word in a
// refusal; the documents only when asked for.
struct OutputKindOfPlot {
    const char* extension;
    const char* what;
};
constexpr OutputKindOfPlot SVG = {".svg", "picture"};
constexpr OutputKindOfPlot PNG = {".png", "PNG picture"};
constexpr OutputKindOfPlot PDF = {".pdf", "PDF picture"};

// One output to come: its path and its kind.
struct Output {
    std::string path;
    const OutputKindOfPlot* kind;
};

class PlotRun {
  public:
    PlotRun(const PlotOptions& options, const std::vector<std::string>& inputs)
        : options_(options), units_(run_units(PROGRAM, options.units)), outputs_(PROGRAM, options.force, inputs) {}

    // Draws each spectrum of one input; returns its status.
    int plot_file(const std::string& input_name);
    int overlay(const std::vector<std::string>& files);

  private:
    // The kinds this run writes: the SVG, then PNG and PDF as asked.
    std::vector<const OutputKindOfPlot*> kinds() const {
        std::vector<const OutputKindOfPlot*> asked = {&SVG};
        if (options_.png) asked.push_back(&PNG);
        if (options_.pdf) asked.push_back(&PDF);
        return asked;
    }
    // The outputs beside the file a spectrum came from, of the kinds asked for.
    std::vector<Output> outputs_beside(const MeasuredFile& file) const {
        std::vector<Output> outputs;
        for (const OutputKindOfPlot* kind : kinds()) outputs.push_back({output_beside(file, kind->extension), kind});
        return outputs;
    }
    int write(const std::vector<Output>& outputs, const PictureModel& model);

    const PlotOptions& options_;
    const std::string units_;  // the amplitude unit given (run_units); empty: each file's, else EU
    RunOutputs outputs_;
};

// The SVG and the documents drawn from it, written as one set: none of them, or all.
int PlotRun::write(const std::vector<Output>& outputs, const PictureModel& model) {
    const std::string svg = svg_made_by(PROGRAM, svg_text(model));
    std::vector<OutputText> texts;
    for (const Output& output : outputs) {
        if (output.kind == &SVG) {
            texts.push_back({output.path, svg});
            continue;
        }
        const Document drawn = output.kind == &PNG ? png_document(svg) : pdf_document(svg, model.title);
        if (drawn.bytes.empty()) {
            say(PROGRAM, "cannot draw " + shown_name(output.path) + ": " + drawn.error);
            return EXIT_NOT_DONE;
        }
        texts.push_back({output.path, drawn.bytes});
    }
    const int status = outputs_.write(std::move(texts));
    if (status != EXIT_COMPLETE) return status;
    for (const Output& output : outputs) std::printf("Wrote %s\n", shown_name(output.path).c_str());
    return EXIT_COMPLETE;
}

int PlotRun::plot_file(const std::string& input_name) {
    if (path_beside(input_name, SVG.extension).empty()) {
        say(PROGRAM, names_no_file_text(input_name, "draw beside"));
        return EXIT_NOT_DONE;
    }
    MeasuredInput input;
    std::string problem;
    if (!read_regular_input(input_name, {LARGE_POINT_LIMIT, options_.columns}, input, problem)) {
        say(PROGRAM, problem);
        return EXIT_NOT_DONE;
    }
    const auto refusal = [&](const MeasuredFile& file) {
        for (const Output& output : outputs_beside(file)) {
            std::string refused = outputs_.refusal(output.path, output.kind->what, {input.path, input.opened, "drawn"});
            if (!refused.empty()) return refused;
        }
        return std::string();
    };
    return run_each_spectrum(input, units_, say_line, refusal, [&](const MeasuredFile& file, const std::string& units) {
        return write(outputs_beside(file),
                     build_plot_picture(plot_input(spectrum_title(file), file, units, options_.title)));
    });
}

int PlotRun::overlay(const std::vector<std::string>& files) {
    const std::string name = options_.name.value_or(DEFAULT_OVERLAY_NAME);
    std::vector<Output> outputs;
    for (const OutputKindOfPlot* kind : kinds()) outputs.push_back({name + kind->extension, kind});
    for (const Output& output : outputs) {
        const std::string refusal = outputs_.refusal(output.path);
        if (refusal.empty()) continue;
        say(PROGRAM, refusal);
        return EXIT_NOT_DONE;
    }
    // Each spectrum of each file, a record of a universal file on its own.
    std::vector<MeasuredInput> read;
    std::vector<const MeasuredFile*> used;
    std::vector<std::string> names;  // as messages show them, for the spectra used
    JoinedSpectra joined(say_line, "overlay");
    read.reserve(files.size());  // the spectra used are pointed at: no reallocation
    for (const std::string& path : files) {
        MeasuredInput& input = read.emplace_back();
        int open_error = 0;
        if (!read_measured_input(path, {LARGE_POINT_LIMIT, options_.columns}, input, open_error)) {
            joined.not_opened(path, open_error);
            continue;
        }
        joined.take(path, input, [&](const std::string& shown, const MeasuredFile& file) {
            names.push_back(shown);
            used.push_back(&file);
        });
    }
    if (used.empty()) {
        say(PROGRAM, no_file_used_text());
        return worse_status(joined.status(), EXIT_NOT_DONE);
    }
    OverlayInput input;
    input.units = units_or_default(units_.empty() ? joined.agreed_units() : units_);
    input.title = options_.title;
    const std::vector<std::string>& left_out = joined.left_out();
    if (!left_out.empty())
        input.captions.push_back(
            left_out_caption_text(static_cast<std::int64_t>(left_out.size()), left_out, "overlay"));
    for (std::size_t k = 0; k < used.size(); ++k)
        input.files.push_back(plot_input(names[k], *used[k], input.units, std::nullopt));
    return worse_status(joined.status(), write(outputs, build_picture(overlay_picture_input(input))));
}

}  // namespace

int run_plot(const PlotOptions& options) {
    if (options.overlay) {
        const std::vector<std::string> files = distinct_files(PROGRAM, options.files);  // each file once
        PlotRun run(options, measured_input_paths(files));
        return run.overlay(files);
    }
    const std::vector<std::string>& inputs = options.files;
    PlotRun run(options, measured_input_paths(inputs));
    int status = EXIT_COMPLETE;
    for (const std::string& file : inputs) status = worse_status(status, run.plot_file(file));
    return status;
}

}  // namespace psdbands
