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

std::vector<std::string> envelope_output_paths(const std::string& name, bool test_profile) {
    std::vector<std::string> paths;
    for (const char* extension : ENVELOPE_EXTENSIONS) paths.push_back(name + extension);
    if (test_profile) paths.push_back(name + TEST_PROFILE_EXTENSION);
    return paths;
}

int run_envelope(const EnvelopeOptions& given) {
    EnvelopeOptions options = given;
    options.files = distinct_files(ENVELOPE_PROGRAM.name, given.files);  // a file named twice counts once
    const std::vector<std::string> outputs =
        envelope_output_paths(options.name, options.profile.breakpoints.has_value());
    RunOutputs run_outputs(ENVELOPE_PROGRAM.name, options.force, options.files);
    for (const std::string& output : outputs) {
        const std::string refusal = run_outputs.refusal(output);
        if (refusal.empty()) continue;
        print_envelope_problem(refusal);
        return EXIT_NOT_DONE;
    }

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

    EnvelopeTexts made = envelope_texts(envelope, options.units, options.title, options.profile);
    if (!made.refusal.empty()) {
        print_envelope_problem(nothing_written_text(made.refusal));
        return worse_status(status, EXIT_NOT_DONE);
    }
    for (const std::string& note : made.notes) print_envelope_problem(note);
    std::vector<std::string> texts = {std::move(made.csv), std::move(made.svg), std::move(made.profile)};
    if (made.test_profile) texts.push_back(std::move(*made.test_profile));
    std::vector<OutputText> written;
    for (std::size_t k = 0; k < outputs.size(); ++k) written.push_back({outputs[k], std::move(texts.at(k))});
    const int write_status = run_outputs.write(std::move(written));  // every one new, or none
    if (write_status == EXIT_COMPLETE)
        std::printf("%s%s\n", envelope_summary(envelope.file_count(), made.bands, outputs).c_str(),
                    made.summary_tail.c_str());
    return worse_status(status, write_status);
}

}  // namespace psdbands
