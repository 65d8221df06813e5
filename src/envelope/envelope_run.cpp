// The steps of a psdbands-envelope run, and which status wins.
#include "envelope/envelope_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/exit_status.h"
#include "cli/measured_file.h"
#include "cli/program_io.h"
#include "core/messages.h"
#include "envelope/band_envelope.h"
#include "envelope/envelope_outputs.h"
#include "envelope/envelope_texts.h"
#include "envelope/files_in_order.h"

namespace psdbands {
namespace {

// Of two statuses, the one a script must hear of first: a failed write, then a
// file not used, then a file whose reading stopped.
int worse(int a, int b) {
    for (int status : {EXIT_CLOSE_FAILED, EXIT_NO_REPORT, EXIT_PARTIAL_INPUT}) {
        if (a == status || b == status) return status;
    }
    return EXIT_REPORT_COMPLETE;
}

void print_errno_problem(const char* what, const std::string& path, int error_number) {
    print_envelope_problem(file_problem_text(what, path, error_number));
}

// Writes text to path. Returns 0, or the status of the failure it reported.
int write_output(const std::string& path, const std::string& text) {
    switch (write_output_file(ENVELOPE_PROGRAM_NAME, path, text)) {
    case OutputWrite::written: return EXIT_REPORT_COMPLETE;
    case OutputWrite::not_created: return EXIT_NO_REPORT;
    case OutputWrite::write_failed: return EXIT_CLOSE_FAILED;
    }
    return EXIT_CLOSE_FAILED;
}

}  // namespace

void print_envelope_problem(const std::string& text) { say(ENVELOPE_PROGRAM_NAME, text); }

std::vector<std::string> envelope_output_paths(const std::string& name) {
    return {name + ".csv", name + ".svg", name + ".profile.txt"};
}

int run_envelope(const EnvelopeOptions& options) {
    const std::vector<std::string> outputs = envelope_output_paths(options.name);
    for (const std::string& output : outputs) {
        for (const std::string& input : options.files) {
            if (!same_file(input.c_str(), output.c_str())) continue;
            print_envelope_problem(output_replaces_input_text(output, input));
            return EXIT_NO_REPORT;
        }
    }

    int status = EXIT_REPORT_COMPLETE;
    // Nothing is kept per file but its name (envelope/band_envelope.h).
    EnvelopeAccumulator envelope;
    // Files are taken into the envelope, and said on standard error, in the order named.
    const auto take = [&](std::size_t i, const FileRead& read) {
        const std::string& path = options.files[i];
        if (read.file == nullptr) {
            print_errno_problem("cannot open", path, read.open_error);
            envelope.add_left_out(shown_name(path));
            status = worse(status, EXIT_NO_REPORT);
            return;
        }
        const MeasuredFile& measured = *read.file;
        if (!measured.read_stop.empty()) {
            print_envelope_problem(left_out_text(measured.read_stop, path, "envelope"));
            envelope.add_left_out(shown_name(path));
            status = worse(status, EXIT_PARTIAL_INPUT);
            return;
        }
        print_envelope_problem(measured.shortfall);
        // The stop rule kept only part of the file's bands: used, but not whole.
        if (!report_is_whole(measured.spectrum.stop.end, measured.report.shortfall))
            status = worse(status, EXIT_PARTIAL_INPUT);
        const ReportSelection& report = measured.report;
        envelope.add_file(path, report.bands, report.band_count);
    };
    read_files_in_order(options.files, ENVELOPE_POINT_LIMIT, take);
    if (envelope.file_count() == 0) {
        print_envelope_problem(no_file_used_text());
        return worse(status, EXIT_NO_REPORT);
    }

    const EnvelopeTexts made = envelope_texts(envelope, options.units, options.title);
    const std::vector<BandEnvelope>& bands = made.bands;
    const std::string* const texts[] = {&made.csv, &made.svg, &made.profile};
    static_assert(sizeof texts / sizeof texts[0] == 3, "one text for each output path");
    int write_status = EXIT_REPORT_COMPLETE;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        write_status = worse(write_status, write_output(outputs[k], *texts[k]));
    }
    if (write_status == EXIT_REPORT_COMPLETE) {
        std::printf("%s\n", envelope_summary(envelope.file_count(), bands, outputs).c_str());
        std::fflush(stdout);
    }
    return worse(status, write_status);
}

}  // namespace psdbands
