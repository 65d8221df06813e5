// The steps of a psdbands-envelope run, and which status wins.
#include "programs/envelope_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "shell/distinct_files.h"
#include "core/exit_status.h"
#include "shell/listed_inputs.h"
#include "measured/measured_file.h"
#include "measured/point_limits.h"
#include "measured/spectrum_run.h"
#include "shell/name_list.h"
#include "shell/program_io.h"
#include "shell/run_outputs.h"
#include "shell/units_option.h"
#include "core/messages.h"
#include "envelope/band_envelope.h"
#include "programs/envelope_merge.h"
#include "programs/envelope_options.h"
#include "envelope/envelope_outputs.h"
#include "envelope/envelope_partial.h"
#include "picture/envelope_texts.h"
#include "envelope/files_in_order.h"

namespace psdbands {
namespace {

// Reads each file that next gives (options: the point limit per spectrum, the
// columns) and adds its spectra to envelope, in the order given; a file that
// cannot be opened, or a spectrum refused or whose reading stopped, is said and
// left out. Returns the status of what happened to the files; sets agreed, when
// given, to the unit the spectra agree on (empty: none, or they differ).
int gather_spectra(const NextPath& next, const MeasuredOptions& options, EnvelopeAccumulator& envelope,
                   std::string* agreed) {
    JoinedSpectra joined(print_envelope_problem, "envelope",
                         [&](const std::string& shown) { envelope.add_left_out(shown); });
    // Files are taken into the envelope, and said on standard error, in the order named.
    const auto take = [&](const std::string& path, const FileRead& read) {
        if (read.input == nullptr) return joined.not_opened(path, read.open_error);
        joined.take(path, *read.input, [&](const std::string& shown, const MeasuredFile& measured) {
            const ReportSelection& report = measured.report;
            envelope.add_file(measured.record > 0 ? shown : path, report.bands, report.band_count);
        });
    };
    read_files_in_order(next, options, take);
    if (agreed != nullptr) *agreed = joined.agreed_units();
    return joined.status();
}

}  // namespace

void print_envelope_problem(const std::string& text) { say(ENVELOPE_PROGRAM.name, text); }

std::vector<std::string> envelope_output_paths(const std::string& name, bool test_profile) {
    std::vector<std::string> paths;
    for (const char* extension : ENVELOPE_EXTENSIONS) paths.push_back(name + extension);
    if (test_profile) paths.push_back(name + TEST_PROFILE_EXTENSION);
    return paths;
}

int run_envelope(const EnvelopeOptions& options) {
    const std::vector<std::string> outputs =
        options.partial ? std::vector<std::string>{options.name + PARTIAL_SUFFIX}
                        : envelope_output_paths(options.name, options.profile.breakpoints.has_value());
    // A file named twice counts once, named or listed; what tells them apart is
    // needed only while the inputs are read (3 MB at 100,000 files).
    auto files_named = std::make_unique<FilesNamed>();
    const std::vector<std::string> named = distinct_files(ENVELOPE_PROGRAM.name, options.files, files_named.get());
    // No output may replace a named input (FILE#N: the file), nor the list of the others.
    std::vector<std::string> guarded = measured_input_paths(named);
    if (options.files_from && *options.files_from != STANDARD_INPUT_LIST) guarded.push_back(*options.files_from);
    RunOutputs run_outputs(ENVELOPE_PROGRAM.name, options.force, guarded);
    for (const std::string& output : outputs) {
        const std::string refusal = run_outputs.refusal(output);
        if (refusal.empty()) continue;
        print_envelope_problem(refusal);
        return EXIT_NOT_DONE;
    }

    const std::string units = run_units(ENVELOPE_PROGRAM.name, options.units);  // empty: not given
    EnvelopePartial gathered{units, {}};
    int status = EXIT_COMPLETE;
    bool stopped = false;  // the list not read to its end, or an output among the listed inputs
    {
        // The named inputs, then the listed ones, each listed one judged as it
        // comes: the list is never held whole.
        InputNames names(named, options.files_from);
        ListedInputs listed(ENVELOPE_PROGRAM.name, named, *files_named, outputs);
        const NextPath next = [&](std::string& path) {
            for (;;) {
                if (!names.next(path)) return false;
                if (!names.from_list()) return true;
                switch (listed.judge(path, names.list_name(), names.line())) {
                case ListedInputs::Verdict::read: return true;
                case ListedInputs::Verdict::again: continue;
                case ListedInputs::Verdict::stop: stopped = true; return false;
                }
            }
        };
        if (options.merge) {
            if (!merge_partials(next, units, options.allow_same_names, gathered)) status = EXIT_NOT_DONE;
        } else {
            status = gather_spectra(next, {LARGE_POINT_LIMIT, options.columns}, gathered.statistics,
                                    options.units.empty() ? &gathered.units : nullptr);
        }
        if (!names.fault().empty()) {
            print_envelope_problem(names.fault() + "; nothing is written");
            stopped = true;
        }
    }
    files_named.reset();
    // What would be written is not what was asked for.
    if (stopped || (options.merge && status != EXIT_COMPLETE)) return worse_status(status, EXIT_NOT_DONE);
    // A partial of no file still counts the files left out, and merges as nothing.
    if (!options.partial && gathered.statistics.file_count() == 0) {
        print_envelope_problem(no_file_used_text());
        return worse_status(status, EXIT_NOT_DONE);
    }

    std::vector<OutputText> written;
    std::string summary;
    if (options.partial) {
        written.push_back({outputs[0], partial_text(gathered)});
        summary = partial_summary(gathered.statistics.file_count(), gathered.statistics.bands().size(), outputs[0]);
    } else {
        EnvelopeTexts made = envelope_texts(gathered.statistics, gathered.units, options.title, options.profile);
        if (!made.refusal.empty()) {
            print_envelope_problem(nothing_written_text(made.refusal));
            return worse_status(status, EXIT_NOT_DONE);
        }
        for (const std::string& note : made.notes) print_envelope_problem(note);
        std::vector<std::string> texts = {std::move(made.csv), std::move(made.svg), std::move(made.profile)};
        if (made.test_profile) texts.push_back(std::move(*made.test_profile));
        for (std::size_t k = 0; k < outputs.size(); ++k) written.push_back({outputs[k], std::move(texts.at(k))});
        summary = envelope_summary(gathered.statistics.file_count(), made.bands, outputs) + made.summary_tail;
    }
    const int write_status = run_outputs.write(std::move(written));  // every one new, or none
    if (write_status == EXIT_COMPLETE) std::printf("%s\n", summary.c_str());
    return worse_status(status, write_status);
}

}  // namespace psdbands
