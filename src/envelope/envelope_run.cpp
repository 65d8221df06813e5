// The steps of a psdbands-envelope run, and which status wins.
#include "envelope/envelope_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "cli/distinct_files.h"
#include "cli/exit_status.h"
#include "cli/measured_file.h"
#include "cli/output_kinds.h"
#include "cli/program_io.h"
#include "cli/run_outputs.h"
#include "cli/units_option.h"
#include "core/messages.h"
#include "envelope/band_envelope.h"
#include "envelope/envelope_options.h"
#include "envelope/envelope_outputs.h"
#include "envelope/envelope_texts.h"
#include "envelope/files_in_order.h"

namespace psdbands {
namespace {

void print_errno_problem(const char* what, const std::string& path, int error_number) {
    print_envelope_problem(file_problem_text(what, path, error_number));
}

}  // namespace

void print_envelope_problem(const std::string& text) { say(ENVELOPE_PROGRAM.name, text); }

std::vector<std::string> envelope_output_paths(const std::string& name) {
    std::vector<std::string> paths;
    for (const char* extension : ENVELOPE_EXTENSIONS) paths.push_back(name + extension);
    return paths;
}

int run_envelope(const EnvelopeOptions& given) {
    EnvelopeOptions options = given;
    options.files = distinct_files(ENVELOPE_PROGRAM.name, given.files);  // a file named twice counts once
    const std::vector<std::string> outputs = envelope_output_paths(options.name);
    RunOutputs run_outputs(ENVELOPE_PROGRAM.name, options.force, options.files);
    for (const std::string& output : outputs) {
        const std::string refusal = run_outputs.refusal(output);
        if (refusal.empty()) continue;
        print_envelope_problem(refusal);
        return EXIT_NOT_DONE;
    }

    const std::string units = run_units(ENVELOPE_PROGRAM.name, options.units);
    int status = EXIT_COMPLETE;
    // Nothing is kept per file but its name (envelope/band_envelope.h).
    EnvelopeAccumulator envelope;
    // Files are taken into the envelope, and said on standard error, in the order named.
    const auto take = [&](std::size_t i, const FileRead& read) {
        const std::string& path = options.files[i];
        if (read.file == nullptr) {
            print_errno_problem("cannot open", path, read.open_error);
            envelope.add_left_out(shown_name(path));
            status = worse_status(status, EXIT_NOT_DONE);
            return;
        }
        const MeasuredFile& measured = *read.file;
        if (!measured.read_stop.empty()) {
            print_envelope_problem(left_out_text(measured.read_stop, path, "envelope"));
            envelope.add_left_out(shown_name(path));
            status = worse_status(status, EXIT_PARTIAL_INPUT);
            return;
        }
        for (const std::string& note : measured.notes) print_envelope_problem(note);
        print_envelope_problem(measured.shortfall);
        // The stop rule kept only part of the file's bands: used, but not whole.
        if (!report_is_whole(measured.spectrum.stop.end, measured.report.shortfall))
            status = worse_status(status, EXIT_PARTIAL_INPUT);
        const ReportSelection& report = measured.report;
        envelope.add_file(path, report.bands, report.band_count);
    };
    read_files_in_order(options.files, ENVELOPE_POINT_LIMIT, take);
    if (envelope.file_count() == 0) {
        print_envelope_problem(no_file_used_text());
        return worse_status(status, EXIT_NOT_DONE);
    }

    const EnvelopeTexts made = envelope_texts(envelope, units, options.title);
    std::string texts[] = {made.csv, made.svg, made.profile};
    static_assert(std::size(texts) == std::size(ENVELOPE_EXTENSIONS), "one text for each output path");
    std::vector<OutputText> written;
    for (std::size_t k = 0; k < outputs.size(); ++k) written.push_back({outputs[k], std::move(texts[k])});
    const int write_status = run_outputs.write(std::move(written));  // all three new, or none
    if (write_status == EXIT_COMPLETE)
        std::printf("%s\n", envelope_summary(envelope.file_count(), made.bands, outputs).c_str());
    return worse_status(status, write_status);
}

}  // namespace psdbands
