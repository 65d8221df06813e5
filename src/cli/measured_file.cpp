// Reads one measured file and condenses it through the core's steps.
#include "cli/measured_file.h"

#include "cli/point_limits.h"
#include "cli/program_io.h"
#include "core/messages.h"

namespace psdbands {

std::unique_ptr<MeasuredFile> read_measured_file(const std::string& path, std::int32_t max_points,
                                                 int& error_number) {
    auto file = std::make_unique<MeasuredFile>();
    if (!read_measured_file(path, max_points, *file, error_number)) return nullptr;
    return file;
}

bool read_measured_file(const std::string& path, std::int32_t max_points, MeasuredFile& file,
                        int& error_number) {
    std::FILE* stream = open_input(path.c_str(), error_number);
    if (stream == nullptr) return false;
    read_measured_stream(stream, path, max_points, file);
    std::fclose(stream);  // everything is read; the result changes nothing
    return true;
}

void read_measured_stream(std::FILE* stream, const std::string& path, std::int32_t max_points,
                          MeasuredFile& file) {
    read_spectrum_values(stream, {max_points}, file.spectrum);
    file.stop_position.reset();
    if (file.spectrum.stop.end != ReadEnd::end_of_input)
        file.stop_position = locate(stream, file.spectrum.stop.offset);
    file.split_position.reset();
    if (file.spectrum.stop.split_count > 0) file.split_position = locate(stream, file.spectrum.stop.split_offset);
    condense_measured(file, path, max_points);
}

void condense_measured(MeasuredFile& file, const std::string& path, std::int32_t max_points) {
    const double* const frequency = file.spectrum.frequency.data();
    const auto count = static_cast<std::int32_t>(file.spectrum.frequency.size());
    const BandTable& table = twelfth_octave_bands();
    file.totals = accumulate_points(table, frequency, file.spectrum.psd.data(), count);
    file.report = select_report(table, file.totals, frequency, count);
    const ReadStop& stop = file.spectrum.stop;
    file.read_stop = read_stop_text(path, stop, file.stop_position, frequency, count, max_points,
                                    file.report, larger_limit_note(max_points));
    file.notes.clear();
    for (std::string note : {split_number_text(path, stop, file.split_position),
                             missing_last_psd_text(path, stop, frequency, count)}) {
        if (!note.empty()) file.notes.push_back(std::move(note));
    }
    file.shortfall = shortfall_text(path, file.report.shortfall, stop.end);
}

}  // namespace psdbands
