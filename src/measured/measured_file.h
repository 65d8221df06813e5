// Measured files read and condensed as psdbands does it: each spectrum a file
// holds (one for a text, one per spectral record of a universal file) with its
// points, the band totals, the bands the stop rule reports, and the standard-error
// texts of what the reading and the rule left out. The programs beside psdbands
// all start from this.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "measured/file_identity.h"
#include "core/band_totals.h"
#include "core/measured_reader.h"
#include "core/report_selection.h"
#include "core/source_position.h"
#include "core/spectrum_reader.h"

namespace psdbands {

struct MeasuredFile {
    SpectrumValues spectrum;
    BandTotals totals;
    ReportSelection report;
    std::optional<SourcePosition> stop_position;   // line and column of the stop; none when whole or not countable
    std::optional<SourcePosition> split_position;  // line and column of the first number split, if any
    std::string read_stop;  // where and why reading stopped early; empty when the whole file was read
    std::string shortfall;  // what the stop rule leaves out, or that no band holds a point; or empty

    MeasuredLayout layout = MeasuredLayout::bare_pairs;
    DataStop stop;                             // delimited text and records: why reading ended
    std::string path;                          // the file read
    std::string name;                          // path, or "path#N" for record N of a universal file
    std::int32_t record = 0;                   // that N; 0 for a text, or a refusal of a whole file
    std::string label;                         // a record's name or channel; a PSD column's header name; or empty
    OrdinateUnit unit;                         // the PSD's unit as the file names it
    std::optional<double> degrees_of_freedom;  // the equivalent degrees of freedom the file states, if any
    // What the reading did without stopping, one line each, said before the stop:
    // header lines skipped, the columns taken, hints of another unit, a number split
    // at its length cap, a last frequency without its PSD value. They change no status.
    std::vector<std::string> notes;
    std::string refusal;  // why nothing is read from it (it has no points then); empty when read
};

// One input read: every spectrum it holds, in file order.
struct MeasuredInput {
    std::string path;     // the file opened
    FileIdentity opened;  // what the system said of it while it was open (read_regular_input)
    MeasuredLayout layout = MeasuredLayout::bare_pairs;
    std::int32_t record = 0;            // the record asked for (options.record, or N of "path#N"); 0: all
    std::vector<std::string> notes;     // about the whole file: records skipped, a column choice not used
    std::vector<MeasuredFile> spectra;  // at least one after a read: a spectrum, or a refusal
    MeasuredRead read;                  // the reader's, kept for the room of its arrays
};

// The file a name given for input opens: name itself, or for "path#N" where no file
// has that name, path (and record N of it, which options.record then holds, when it
// is 0 or N already).
std::string measured_input_path(const std::string& name, MeasuredOptions* options = nullptr);

// The files names open, in order: what a run reads, for its outputs to be held against.
std::vector<std::string> measured_input_paths(const std::vector<std::string>& names);

// Opens the input named name (measured_input_path) for reading: its stream, or null
// with error_number set to the errno of the failed open (EISDIR for a folder);
// path is set to the file opened, options.record to N for "path#N", and identity,
// when given, to what the system says of the file while it is open.
std::FILE* open_measured_input(const std::string& name, MeasuredOptions& options, std::string& path, int& error_number,
                               FileIdentity* identity = nullptr);

// Reads the measured file open as stream, standing at its start, named path, into
// input (whose arrays keep their room for the next input), each spectrum condensed.
// The stream is read to its end and left open.
void read_measured_stream(std::FILE* stream, const std::string& path, const MeasuredOptions& options,
                          MeasuredInput& input);

// Both: false, with error_number set, when name cannot be opened (input is then
// left as it was).
bool read_measured_input(const std::string& name, MeasuredOptions options, MeasuredInput& input, int& error_number);

// The same for a file that outputs go beside: false, with problem set to the line
// to say, when name cannot be opened ("cannot open ...") or is not a regular file (a
// device, a pipe: not read, and no output goes beside it); input.opened says which
// file it is, for the outputs to be held against.
bool read_regular_input(const std::string& name, MeasuredOptions options, MeasuredInput& input, std::string& problem);

// The condensing alone, of the points and stop already in file.spectrum and the
// stop's place in file.stop_position: the totals, the report and the texts,
// naming path. Points from elsewhere (arrays) start with it.
void condense_measured(MeasuredFile& file, const std::string& path, std::int32_t max_points);

// The spectrum as pictures, tables and summaries name it, as messages show names:
// "run.txt", or for a record with a label "flight.uff#3 ('Ch 3 PSD')".
std::string spectrum_title(const MeasuredFile& file);

// The name of an output beside the file a spectrum came from (path_beside):
// "run.svg", or "flight.3.svg" for record 3 of "flight.uff".
std::string output_beside(const MeasuredFile& file, const char* extension);

// The amplitude unit the file names for the spectrum's PSD ("g" for "g^2/Hz");
// empty when it names none, or a unit that is not per hertz ("dB").
std::string file_units(const MeasuredFile& file);

// The amplitude unit of the spectrum's PSD: given (--units) when not empty, else
// the one its file names, else DEFAULT_UNITS.
std::string spectrum_units(const std::string& given, const MeasuredFile& file);

// The unit the spectra of a run over many name, where --units is not given: the
// one they name when every spectrum that names one names the same.
class NamedUnits {
  public:
    void add(const MeasuredFile& file);
    // The amplitude unit they agree on; empty when none names one, or they differ.
    std::string agreed() const;
    // The line that says they differ, naming the first two that do; or empty.
    std::string disagreement() const;

  private:
    std::string first_name_;  // the first spectrum naming a unit, its unit and amplitude
    std::string first_written_;
    std::string first_amplitude_;
    std::string other_name_;  // the first that names another; empty while they agree
    std::string other_written_;
};

}  // namespace psdbands
