// Reads one measured input through the one reader of measured files and condenses
// each spectrum it holds through the core's steps.
#include "measured/measured_file.h"

#include "core/psd_units.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "measured/output_path.h"
#include "measured/point_limits.h"
#include "text/units_text.h"
#include "measured/open_input.h"
#include "core/measured_messages.h"
#include "core/messages.h"

namespace psdbands {

namespace {

// The totals and report of points, the notes of a number split and of a last PSD
// value missing, and the text of the stop rule.
void condense_points(MeasuredFile& file, const SpectrumValues& values) {
    // The count comes from the frequency array, and the PSD array is read through the same count,
    // over the twelfth-octave band table.
    const double* const frequency = values.frequency.data();
    const auto count = static_cast<std::int32_t>(values.frequency.size());
    const BandTable& table = twelfth_octave_bands();
    file.totals = accumulate_points(table, frequency, values.psd.data(), count);
    // The report is chosen from the totals just made, so accumulate_points must come first.
    file.report = select_report(table, file.totals, frequency, count);
    const std::string name = spectrum_title(file);
    // The split note comes before the missing-value note, and each is kept only when it is not
    // empty.
    for (std::string note : {split_number_text(name, values.stop, file.split_position),
                             missing_last_psd_text(name, values.stop, frequency, count)}) {
        if (!note.empty()) file.notes.push_back(std::move(note));
    }
    file.shortfall = shortfall_text(name, file.report.shortfall, values.stop.end);
}

// file made from the reader's spectrum read (whose arrays take file's old room).
void take_spectrum(const std::string& path, std::int32_t max_points, std::FILE* stream, MeasuredSpectrum& read,
                   MeasuredFile& file) {
    // file may still hold an earlier input's spectrum, so every field is set or cleared here,
    // never left over.
    file.layout = read.layout;
    file.stop = read.stop;
    file.path = path;
    file.name = read.name;
    // Only a universal file's spectra keep their record number; a text gets 0, so titles and
    // output names use the plain path.
    file.record = read.layout == MeasuredLayout::universal ? read.record : 0;
    file.label = read.label;
    file.unit = read.unit;
    file.degrees_of_freedom = read.degrees_of_freedom;
    file.notes = std::move(read.notes);
    file.refusal = read.refusal;
    file.stop_position = read.stop_position;
    file.split_position.reset();
    file.read_stop.clear();
    file.shortfall.clear();
    file.report = ReportSelection{};
    file.totals = BandTotals{};
    const ReadStop& stop = read.values.stop;
    if (read.layout == MeasuredLayout::bare_pairs && stop.split_count > 0)
        file.split_position = locate(stream, stop.split_offset);
    // A refused spectrum is not condensed: its totals, report and texts stay as cleared above.
    if (file.refusal.empty()) {
        condense_points(file, read.values);
        file.read_stop = measured_stop_text(read, max_points, file.report, larger_limit_note(max_points));
    }
    // This comes last because the condensing reads read.values. file gets the points, and read
    // takes file's old arrays, whose room the next read reuses.
    std::swap(file.spectrum, read.values);
}

// The amplitude a PSD's unit text names, by the units rule (core/psd_units.h):
// "g^2/Hz" and "g/Hz" give "g", "(m/s^2)^2/Hz" "m/s^2"; a text that is no unit per
// hertz ("dB", "V", "g rms") names none, and gives "".
std::string amplitude_unit(std::string_view written) {
    const auto trimmed = [](std::string_view text) {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        return text;
    };
    // The last '/' splits the amount from the per-unit, so "g/Hz/s" has "s" after it and names no
    // amplitude.
    const std::size_t slash = written.rfind('/');
    if (slash == std::string_view::npos) return std::string();
    const std::string_view per = trimmed(written.substr(slash + 1));
    // OR-ing 0x20 lowers an ASCII letter, so "Hz", "hz" and "HZ" all pass, while "kHz" has three
    // letters and fails.
    if (per.size() != 2 || (per[0] | 0x20) != 'h' || (per[1] | 0x20) != 'z') return std::string();
    if (trimmed(written.substr(0, slash)).empty()) return std::string();  // "/Hz" names no amplitude
    return understood_units(written).amplitude;
}

}  // namespace

std::string measured_input_path(const std::string& name, MeasuredOptions* options) {
    // name stays whole when it has no "#N", when options asks for another record, or when a file
    // of that name exists or cannot be told.
    const RecordName record = split_record_name(name);
    if (record.record == 0 || (options != nullptr && options->record != 0 && options->record != record.record) ||
        identity_of_path(name).state != FileState::absent)
        return name;
    // "flight.uff#3" with no file of that name gives "flight.uff" and record 3.
    if (options != nullptr) options->record = record.record;
    return record.path;
}

std::vector<std::string> measured_input_paths(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    // Without options no record is kept, only the path each name opens.
    for (const std::string& name : names) paths.push_back(measured_input_path(name));
    return paths;
}

std::FILE* open_measured_input(const std::string& name, MeasuredOptions& options, std::string& path, int& error_number,
                               FileIdentity* identity) {
    path = measured_input_path(name, &options);
    return open_input(path.c_str(), error_number, identity);
}

void read_measured_stream(std::FILE* stream, const std::string& path, const MeasuredOptions& options,
                          MeasuredInput& input) {
    read_measured(stream, path, options, input.read);
    input.path = path;
    input.layout = input.read.layout;
    input.record = options.record;
    input.notes = std::move(input.read.notes);
    // Elements already there keep their arrays' room; any beyond the reader's count are dropped.
    input.spectra.resize(input.read.spectra.size());
    for (std::size_t k = 0; k < input.spectra.size(); ++k)
        take_spectrum(path, options.max_points, stream, input.read.spectra[k], input.spectra[k]);
}

bool read_measured_input(const std::string& name, MeasuredOptions options, MeasuredInput& input, int& error_number) {
    std::string path;
    std::FILE* const stream = open_measured_input(name, options, path, error_number);
    if (stream == nullptr) return false;
    read_measured_stream(stream, path, options, input);
    std::fclose(stream);  // everything is read; the result changes nothing
    return true;
}

bool read_regular_input(const std::string& name, MeasuredOptions options, MeasuredInput& input, std::string& problem) {
    std::string path;
    int error_number = 0;
    FileIdentity opened;
    std::FILE* const stream = open_measured_input(name, options, path, error_number, &opened);
    if (stream == nullptr) {
        problem = file_problem_text("cannot open", name, error_number);
        return false;
    }
    // Folders are already refused by the open with EISDIR, so this stops devices, pipes and
    // sockets. An identity that could not be told is read anyway.
    if (opened.state == FileState::present && opened.type != FileType::regular) {
        std::fclose(stream);
        problem = not_regular_text(path);
        return false;
    }
    read_measured_stream(stream, path, options, input);
    std::fclose(stream);  // everything is read; the result changes nothing
    input.opened = opened;
    return true;
}

void condense_measured(MeasuredFile& file, const std::string& path, std::int32_t max_points) {
    // The path becomes the name and the record becomes 0, so titles and output names are the plain
    // path; earlier notes are dropped.
    file.path = file.name = path;
    file.record = 0;
    file.notes.clear();
    condense_points(file, file.spectrum);
    // The stop is told from file.stop_position and the points themselves, as there is no reader
    // result here.
    file.read_stop = read_stop_text(path, file.spectrum.stop, file.stop_position, file.spectrum.frequency.data(),
                                    static_cast<std::int32_t>(file.spectrum.frequency.size()), max_points, file.report,
                                    larger_limit_note(max_points));
}

std::string spectrum_title(const MeasuredFile& file) {
    // Only a record gets record_title with its label; any other spectrum is shown by its name.
    return file.record > 0 ? record_title(file.name, file.label) : shown_name(file.name);
}

std::string output_beside(const MeasuredFile& file, const char* extension) {
    return path_beside(file.path, file.record, extension);
}

std::string file_units(const MeasuredFile& file) { return amplitude_unit(file.unit.written); }

std::string spectrum_units(const std::string& given, const MeasuredFile& file) {
    if (!given.empty()) return given;
    // given wins even where the file names another unit.
    return units_or_default(file_units(file));
}

void NamedUnits::add(const MeasuredFile& file) {
    const std::string amplitude = file_units(file);
    // Spectra naming no unit are passed over, and once two differ nothing more is taken, so
    // disagreement names the first pair.
    if (amplitude.empty() || !other_name_.empty()) return;
    if (first_name_.empty()) {
        first_name_ = spectrum_title(file);
        first_written_ = file.unit.written;
        first_amplitude_ = amplitude;
    } else if (amplitude != first_amplitude_) {
        other_name_ = spectrum_title(file);
        other_written_ = file.unit.written;
    }
}

// This is also empty when no spectrum named a unit, since first_amplitude_ is then empty.
std::string NamedUnits::agreed() const { return other_name_.empty() ? first_amplitude_ : std::string(); }

std::string NamedUnits::disagreement() const {
    if (other_name_.empty()) return "";
    return units_differ_text(first_name_, first_written_, other_name_, other_written_);
}

}  // namespace psdbands
