// The steps of a psdbands-envelope run, and which status wins.
#include "envelope/envelope_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <memory>

#include <iterator>

#include "cli/distinct_files.h"
#include "cli/exit_status.h"
#include "cli/measured_file.h"
#include "cli/output_kinds.h"
#include "cli/program_io.h"
#include "cli/units_option.h"
#include "cli/run_outputs.h"
#include "core/messages.h"
#include "envelope/band_envelope.h"
#include "envelope/envelope_options.h"
#include "envelope/envelope_outputs.h"
#include "envelope/envelope_picture.h"
#include "picture/svg_plot.h"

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
    EnvelopeAccumulator envelope;
    std::vector<bool> used(options.files.size(), false);
    // Each used file's band means, for the picture's faint staircases: at most
    // BAND_COUNT values per file (envelope_picture.h), the only thing kept per file.
    std::vector<FileBandMeans> file_means;
    std::vector<std::string> left_out;
    // Each file is read into one of two rooms, reused from pair to pair of files, so
    // that memory holds the largest file twice at most; the second file of a pair is
    // read on a second thread while the first is read here. Files are taken into the
    // envelope, and said on standard error, in the order named.
    struct Room {
        std::unique_ptr<MeasuredFile> file = std::make_unique<MeasuredFile>();
        bool opened = false;
        int open_error = 0;
    };
    Room rooms[2];
    const auto read_into = [](Room& room, const std::string& path) {
        room.opened = read_measured_file(path, ENVELOPE_POINT_LIMIT, *room.file, room.open_error);
    };
    const auto take = [&](std::size_t i, const Room& room) {
        const std::string& path = options.files[i];
        if (!room.opened) {
            print_errno_problem("cannot open", path, room.open_error);
            left_out.push_back(path);
            status = worse_status(status, EXIT_NOT_DONE);
            return;
        }
        const MeasuredFile& measured = *room.file;
        if (!measured.read_stop.empty()) {
            print_envelope_problem(left_out_text(measured.read_stop, path, "envelope"));
            left_out.push_back(path);
            status = worse_status(status, EXIT_PARTIAL_INPUT);
            return;
        }
        for (const std::string& note : measured.notes) print_envelope_problem(note);
        print_envelope_problem(measured.shortfall);
        // The stop rule kept only part of the file's bands: used, but not whole.
        if (!report_is_whole(measured.spectrum.stop.end, measured.report.shortfall))
            status = worse_status(status, EXIT_PARTIAL_INPUT);
        const ReportSelection& report = measured.report;
        envelope.add_file(std::vector<ReportedBand>(report.bands, report.bands + report.band_count),
                          static_cast<std::int64_t>(i));
        used[i] = true;
        FileBandMeans means;
        means.reserve(static_cast<std::size_t>(report.band_count));
        for (int b = 0; b < report.band_count; ++b) means.push_back({report.bands[b].band, report.bands[b].mean});
        file_means.push_back(std::move(means));
    };
    for (std::size_t i = 0; i < options.files.size(); i += 2) {
        std::future<void> second;
        if (i + 1 < options.files.size())
            second = std::async(std::launch::async, read_into, std::ref(rooms[1]), std::cref(options.files[i + 1]));
        read_into(rooms[0], options.files[i]);
        take(i, rooms[0]);
        if (second.valid()) {
            second.get();
            take(i + 1, rooms[1]);
        }
    }
    if (envelope.file_count() == 0) {
        print_envelope_problem(no_file_used_text());
        return worse_status(status, EXIT_NOT_DONE);
    }

    const std::vector<BandEnvelope> bands = envelope.bands();
    EnvelopePictureInput picture = {&bands, &file_means, options.title, units, {}};
    if (!left_out.empty()) picture.captions.push_back(left_out_caption_text(left_out, "envelope"));
    std::string texts[] = {
        envelope_csv(bands, options.files),
        svg_made_by(ENVELOPE_PROGRAM.name, svg_text(build_envelope_picture(picture))),
        envelope_profile(bands, options.files, used, units, options.title.value_or("")),
    };
    static_assert(std::size(texts) == std::size(ENVELOPE_EXTENSIONS), "one text for each output path");
    std::vector<OutputText> written;
    for (std::size_t k = 0; k < outputs.size(); ++k) written.push_back({outputs[k], std::move(texts[k])});
    const int write_status = run_outputs.write(std::move(written));  // all three new, or none
    if (write_status == EXIT_COMPLETE)
        std::printf("%s\n", envelope_summary(envelope.file_count(), bands, outputs).c_str());
    return worse_status(status, write_status);
}

}  // namespace psdbands
