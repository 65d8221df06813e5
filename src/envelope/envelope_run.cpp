// The steps of a psdbands-envelope run, and which status wins.
#include "envelope/envelope_run.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <memory>

#include <iterator>

#include "cli/exit_status.h"
#include "cli/measured_file.h"
#include "cli/program_io.h"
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

// Writes text to path. Returns EXIT_COMPLETE, or the status of the failure it reported.
int write_output(const std::string& path, const std::string& text) {
    return output_write_status(write_output_file(ENVELOPE_PROGRAM.name, path, text));
}

constexpr std::size_t NAMES_IN_CAPTION = 10;  // files left out named in the picture, at most

// "2 files left out of the envelope: gone.txt, stops.txt.", the names cut after
// NAMES_IN_CAPTION with how many more; standard error says why for each.
std::string left_out_caption(const std::vector<std::string>& names) {
    std::string text = std::to_string(names.size()) +
                       (names.size() == 1 ? " file" : " files") + " left out of the envelope: ";
    for (std::size_t i = 0; i < names.size() && i < NAMES_IN_CAPTION; ++i) {
        text += (i == 0 ? "" : ", ") + names[i];
    }
    if (names.size() > NAMES_IN_CAPTION) {
        text += " and " + std::to_string(names.size() - NAMES_IN_CAPTION) + " more";
    }
    return text + ".";
}

}  // namespace

void print_envelope_problem(const std::string& text) { say(ENVELOPE_PROGRAM.name, text); }

std::vector<std::string> envelope_output_paths(const std::string& name) {
    std::vector<std::string> paths;
    for (const char* extension : ENVELOPE_EXTENSIONS) paths.push_back(name + extension);
    return paths;
}

int run_envelope(const EnvelopeOptions& options) {
    const std::vector<std::string> outputs = envelope_output_paths(options.name);
    for (const std::string& output : outputs) {
        for (const std::string& input : options.files) {
            if (!same_file(input.c_str(), output.c_str())) continue;
            print_envelope_problem(output_replaces_input_text(output, input));
            return EXIT_NOT_DONE;
        }
    }

    int status = EXIT_COMPLETE;
    EnvelopeAccumulator envelope;
    // One entry per spectrum met, used or not: its name in the table and profile.
    std::vector<std::string> entries;
    std::vector<bool> used;
    // Each used spectrum's band means, for the picture's faint staircases: at most
    // BAND_COUNT values per spectrum (envelope_picture.h), the only thing kept of it.
    std::vector<FileBandMeans> file_means;
    std::vector<std::string> left_out;
    NamedUnits units;  // the units the spectra used name
    // Each file is read into one of two rooms, reused from pair to pair of files, so
    // that memory holds the largest file twice at most; the second file of a pair is
    // read on a second thread while the first is read here. Spectra are taken into
    // the envelope, and said on standard error, in the order named.
    struct Room {
        MeasuredInput input;
        bool opened = false;
        int open_error = 0;
    };
    Room rooms[2];
    const MeasuredOptions reading{ENVELOPE_POINT_LIMIT, options.columns};
    const auto read_into = [&reading](Room& room, const std::string& path) {
        room.opened = read_measured_input(path, reading, room.input, room.open_error);
    };
    // A spectrum left out, named as given (a file) or by its title (a record).
    const auto leave_out = [&](const std::string& entry, const std::string& shown, int why) {
        entries.push_back(entry);
        used.push_back(false);
        left_out.push_back(shown);
        status = worse_status(status, why);
    };
    const auto take_spectrum = [&](const std::string& path, const MeasuredFile& measured) {
        const bool record = measured.record > 0;
        const std::string entry = record ? spectrum_title(measured) : path;
        const std::string shown = record ? entry : shown_name(path);
        if (!measured.refusal.empty()) {
            print_envelope_problem(left_out_text(measured.refusal, shown, "envelope"));
            return leave_out(entry, shown, EXIT_NOT_DONE);
        }
        if (!measured.read_stop.empty()) {
            for (const std::string& note : measured.notes) print_envelope_problem(note);
            print_envelope_problem(left_out_text(measured.read_stop, shown, "envelope"));
            return leave_out(entry, shown, EXIT_PARTIAL_INPUT);
        }
        for (const std::string& note : measured.notes) print_envelope_problem(note);
        print_envelope_problem(measured.shortfall);
        // The stop rule kept only part of the file's bands: used, but not whole.
        if (!report_is_whole(measured.spectrum.stop.end, measured.report.shortfall))
            status = worse_status(status, EXIT_PARTIAL_INPUT);
        const ReportSelection& report = measured.report;
        envelope.add_file(std::vector<ReportedBand>(report.bands, report.bands + report.band_count),
                          static_cast<std::int64_t>(entries.size()));
        entries.push_back(entry);
        used.push_back(true);
        units.add(measured);
        FileBandMeans means;
        means.reserve(static_cast<std::size_t>(report.band_count));
        for (int b = 0; b < report.band_count; ++b) means.push_back({report.bands[b].band, report.bands[b].mean});
        file_means.push_back(std::move(means));
    };
    const auto take = [&](std::size_t i, const Room& room) {
        const std::string& path = options.files[i];
        if (!room.opened) {
            print_errno_problem("cannot open", path, room.open_error);
            return leave_out(path, shown_name(path), EXIT_NOT_DONE);
        }
        for (const std::string& note : room.input.notes) print_envelope_problem(note);
        for (const MeasuredFile& measured : room.input.spectra) take_spectrum(path, measured);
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
    const std::string units_used = options.units.empty() ? units.agreed() : options.units;
    if (options.units.empty()) print_envelope_problem(units.disagreement());

    const std::vector<BandEnvelope> bands = envelope.bands();
    EnvelopePictureInput picture = {&bands, &file_means, options.title, units_used, {}};
    if (!left_out.empty()) picture.captions.push_back(left_out_caption(left_out));
    const std::string texts[] = {
        envelope_csv(bands, entries),
        svg_text(build_envelope_picture(picture)),
        envelope_profile(bands, entries, used, units_used, options.title.value_or("")),
    };
    static_assert(std::size(texts) == std::size(ENVELOPE_EXTENSIONS), "one text for each output path");
    int write_status = EXIT_COMPLETE;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        write_status = worse_status(write_status, write_output(outputs[k], texts[k]));
    }
    if (write_status == EXIT_COMPLETE)
        std::printf("%s\n", envelope_summary(envelope.file_count(), bands, outputs).c_str());
    return worse_status(status, write_status);
}

}  // namespace psdbands
