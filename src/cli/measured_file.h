// One measured spectrum file read and condensed as psdbands does it: its points,
// the band totals, the bands the stop rule reports, and the standard-error texts
// of what the reading and the rule left out. The programs beside psdbands all
// start from this.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/band_totals.h"
#include "core/report_selection.h"
#include "core/source_position.h"
#include "core/spectrum_reader.h"

namespace psdbands {

struct MeasuredFile {
    SpectrumValues spectrum;
    BandTotals totals;
    ReportSelection report;
    std::optional<SourcePosition> stop_position;  // line and column of the stop; none when whole or not countable
    std::optional<SourcePosition> split_position;  // line and column of the first number split, if any
    std::string read_stop;  // where and why reading stopped early; empty when the whole file was read
    // What the reading did without stopping, one line each: a number split at its
    // length cap, a last frequency without its PSD value. They change no status.
    std::vector<std::string> notes;
    std::string shortfall;  // what the stop rule leaves out, or that no band holds a point; or empty
};

// Reads path (up to max_points points) and condenses it. Null, with error_number
// set to the errno of the failed open (EISDIR for a folder), when it cannot be opened.
std::unique_ptr<MeasuredFile> read_measured_file(const std::string& path, std::int32_t max_points,
                                                 int& error_number);

// The same into file, reusing the room its points had: false, with error_number
// set, when path cannot be opened (file is then left as it was).
bool read_measured_file(const std::string& path, std::int32_t max_points, MeasuredFile& file,
                        int& error_number);

// The same from stream, path opened for reading at its start (open_input); the
// stream is read to its end and left open.
void read_measured_stream(std::FILE* stream, const std::string& path, std::int32_t max_points,
                          MeasuredFile& file);

// The condensing alone, of the points and stop already in file.spectrum and the
// stop's place in file.stop_position: the totals, the report and the texts,
// naming path. read_measured_file ends with it; points from elsewhere start with it.
void condense_measured(MeasuredFile& file, const std::string& path, std::int32_t max_points);

}  // namespace psdbands
