// The order of a run's messages about its measured files, kept in one place.
#include "measured/spectrum_run.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "core/exit_status.h"
#include "core/messages.h"
#include "text/output_kinds.h"

namespace psdbands {
namespace {

// Whether the file at path opens as a partial envelope does; false when it cannot be read.
bool opens_as_partial(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char opening[PARTIAL_OPENING.size()];
    const std::size_t got = std::fread(opening, 1, sizeof opening, file);
    std::fclose(file);
    return std::string_view(opening, got) == PARTIAL_OPENING;
}

}  // namespace

std::string read_stop_text(const MeasuredFile& file) {
    // A partial's first line stops the reading: it is no spectrum with a header to remove.
    const bool first_line = file.stop_position && file.stop_position->line == 1;
    if (file.read_stop.empty() || file.record > 0 || !first_line || !opens_as_partial(file.path)) return file.read_stop;
    return shown_name(file.path) + " is a partial envelope, not a spectrum: partials are merged with " +
           "psdbands-envelope --merge";
}

std::vector<std::string> spectrum_notes(const MeasuredFile& file) {
    std::vector<std::string> notes = file.notes;
    for (const std::string& line : {read_stop_text(file), file.shortfall})
        if (!line.empty()) notes.push_back(line);
    return notes;
}

int spectrum_status(const MeasuredFile& file) {
    return report_is_whole(file.spectrum.stop.end, file.report.shortfall) ? EXIT_COMPLETE : EXIT_PARTIAL_INPUT;
}

int run_each_spectrum(const MeasuredInput& input, const std::string& given_units, const SayLine& say,
                      const std::function<std::string(const MeasuredFile&)>& outputs_refusal,
                      const std::function<int(const MeasuredFile&, const std::string& units)>& use) {
    for (const std::string& note : input.notes) say(note);
    int status = EXIT_COMPLETE;
    for (const MeasuredFile& file : input.spectra) {
        std::string refusal = file.refusal.empty() ? outputs_refusal(file) : file.refusal;
        if (!refusal.empty()) {
            say(refusal);
            status = worse_status(status, EXIT_NOT_DONE);
            continue;
        }
        // Said on standard error before any failure of the outputs, and in a
        // picture's captions in the same words.
        for (const std::string& note : spectrum_notes(file)) say(note);
        const int used = use(file, spectrum_units(given_units, file));
        // A failure to write wins over an early stop.
        status = worse_status(status, used != EXIT_COMPLETE ? used : spectrum_status(file));
    }
    return status;
}

JoinedSpectra::JoinedSpectra(SayLine say, const char* joined, std::function<void(const std::string&)> left_out)
    : say_(std::move(say)), joined_(joined), tell_left_out_(std::move(left_out)), status_(EXIT_COMPLETE) {}

void JoinedSpectra::leave_out(const std::string& shown, int why) {
    left_out_.push_back(shown);
    if (tell_left_out_) tell_left_out_(shown);
    status_ = worse_status(status_, why);
}

void JoinedSpectra::not_opened(const std::string& path, int error_number) {
    say_(file_problem_text("cannot open", path, error_number));
    leave_out(shown_name(path), EXIT_NOT_DONE);
}

void JoinedSpectra::take(const std::string& path, const MeasuredInput& input,
                         const std::function<void(const std::string&, const MeasuredFile&)>& use) {
    for (const std::string& note : input.notes) say_(note);
    for (const MeasuredFile& file : input.spectra) {
        const std::string shown = file.record > 0 ? spectrum_title(file) : shown_name(path);
        if (!file.refusal.empty()) {
            say_(left_out_text(file.refusal, shown, joined_));
            leave_out(shown, EXIT_NOT_DONE);
            continue;
        }
        for (const std::string& note : file.notes) say_(note);
        if (!file.read_stop.empty()) {
            say_(left_out_text(read_stop_text(file), shown, joined_));
            leave_out(shown, EXIT_PARTIAL_INPUT);
            continue;
        }
        say_(file.shortfall);
        // The stop rule kept only part of the file's bands: used, but not whole.
        status_ = worse_status(status_, spectrum_status(file));
        named_.add(file);
        use(shown, file);
    }
}

std::string JoinedSpectra::agreed_units() const {
    say_(named_.disagreement());
    return named_.agreed();
}

}  // namespace psdbands
