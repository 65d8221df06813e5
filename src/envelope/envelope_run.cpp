// The steps of a psdbands-envelope run, and which status wins.
#include "envelope/envelope_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "cli/exit_status.h"
#include "cli/measured_file.h"
#include "cli/name_list.h"
#include "cli/program_io.h"
#include "core/messages.h"
#include "envelope/band_envelope.h"
#include "envelope/envelope_merge.h"
#include "envelope/envelope_options.h"
#include "envelope/envelope_outputs.h"
#include "envelope/envelope_partial.h"
#include "envelope/envelope_texts.h"
#include "envelope/files_in_order.h"

namespace psdbands {
namespace {

void print_errno_problem(const char* what, const std::string& path, int error_number) {
    print_envelope_problem(file_problem_text(what, path, error_number));
}

// Writes text to path. Returns EXIT_COMPLETE, or the status of the failure it reported.
int write_output(const std::string& path, const std::string& text) {
    return output_write_status(write_output_file(ENVELOPE_PROGRAM.name, path, text));
}

// Reads each spectrum that next gives and adds it to envelope, in the order given;
// a file that cannot be opened or whose reading stopped is said and left out.
// Returns the status of what happened to the files.
int gather_spectra(const NextPath& next, EnvelopeAccumulator& envelope) {
    int status = EXIT_COMPLETE;
    const auto take = [&](const std::string& path, const FileRead& read) {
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
        print_envelope_problem(measured.shortfall);
        // The stop rule kept only part of the file's bands: used, but not whole.
        if (!report_is_whole(measured.spectrum.stop.end, measured.report.shortfall))
            status = worse_status(status, EXIT_PARTIAL_INPUT);
        const ReportSelection& report = measured.report;
        envelope.add_file(path, report.bands, report.band_count);
    };
    read_files_in_order(next, ENVELOPE_POINT_LIMIT, take);
    return status;
}

}  // namespace

void print_envelope_problem(const std::string& text) { say(ENVELOPE_PROGRAM.name, text); }

std::vector<std::string> envelope_output_paths(const std::string& name) {
    std::vector<std::string> paths;
    for (const char* extension : ENVELOPE_EXTENSIONS) paths.push_back(name + extension);
    return paths;
}

int run_envelope(const EnvelopeOptions& options) {
    const std::vector<std::string> outputs = options.partial ? std::vector<std::string>{options.name + PARTIAL_SUFFIX}
                                                             : envelope_output_paths(options.name);
    for (const std::string& output : outputs) {
        for (const std::string& input : options.files) {
            if (!same_file(input.c_str(), output.c_str())) continue;
            print_envelope_problem(output_replaces_input_text(output, input));
            return EXIT_NOT_DONE;
        }
    }

    // The named inputs, then the listed ones, each listed one checked against the
    // outputs as it comes: the list is never held whole.
    InputNames names(options.files, options.files_from);
    bool output_listed = false;
    const NextPath next = [&](std::string& path) {
        if (!names.next(path)) return false;
        if (!names.from_list()) return true;
        for (const std::string& output : outputs) {
            if (!same_file(path.c_str(), output.c_str())) continue;
            print_envelope_problem(listed_output_replaces_input_text(names.list_name(), names.line(), output, path));
            output_listed = true;
            return false;
        }
        return true;
    };

    EnvelopePartial gathered{options.units, {}};
    int status = EXIT_COMPLETE;
    if (options.merge) {
        if (!merge_partials(next, options.units, gathered)) status = EXIT_NOT_DONE;
    } else {
        status = gather_spectra(next, gathered.statistics);
    }
    if (!names.fault().empty()) print_envelope_problem(names.fault() + "; nothing is written");
    // A list not read to its end, an output among the listed inputs or a partial
    // refused: what would be written is not what was asked for.
    if (!names.fault().empty() || output_listed || (options.merge && status != EXIT_COMPLETE))
        return worse_status(status, EXIT_NOT_DONE);
    // A partial of no file still counts the files left out, and merges as nothing.
    if (!options.partial && gathered.statistics.file_count() == 0) {
        print_envelope_problem(no_file_used_text());
        return worse_status(status, EXIT_NOT_DONE);
    }

    if (options.partial) {
        const int write_status = write_output(outputs[0], partial_text(gathered));
        if (write_status == EXIT_COMPLETE) {
            std::printf("%s\n", partial_summary(gathered.statistics.file_count(),
                                                gathered.statistics.bands().size(), outputs[0])
                                    .c_str());
        }
        return worse_status(status, write_status);
    }
    const EnvelopeTexts made = envelope_texts(gathered.statistics, gathered.units, options.title);
    const std::string* const texts[] = {&made.csv, &made.svg, &made.profile};
    static_assert(std::size(texts) == std::size(ENVELOPE_EXTENSIONS), "one text for each output path");
    int write_status = EXIT_COMPLETE;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        write_status = worse_status(write_status, write_output(outputs[k], *texts[k]));
    }
    if (write_status == EXIT_COMPLETE)
        std::printf("%s\n", envelope_summary(gathered.statistics.file_count(), made.bands, outputs).c_str());
    return worse_status(status, write_status);
}

}  // namespace psdbands
