// psdbands' steps over its run-wide records: the console transcript, the fixed
// settings and both files; each data step hands its records to the core.
#include "psdbands/run_driver.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "measured/file_identity.h"
#include "measured/point_limits.h"
#include "shell/program_io.h"
#include "core/band_report.h"
#include "core/messages.h"
#include "core/source_position.h"
#include "text/version.h"
#include "psdbands/point_pages.h"

namespace psdbands {

RunSettings run_settings;
std::FILE* input_file;
std::FILE* output_file;
Spectrum spectrum;
ReadStop read_stop;
BandTable band_table;
BandTotals band_totals;
ReportSelection report;
int output_write_error;

namespace {

constexpr char PROGRAM[] = "psdbands";
constexpr char OUTPUT_PATH[] = "a.out";
static_assert(sizeof PSDBANDS_INPUT <= PATH_BUFFER && sizeof OUTPUT_PATH <= PATH_BUFFER,
              "the fixed paths fit their buffers");

// The console texts, each printed as it stands: its own line ends, nothing appended.
// The banner opens with "\n psdbands <version>" (PROGRAM_VERSION).
constexpr const char* BANNER[] = {
    "\n One-twelfth octave band averaging of a PSD",
    "\n  Email:  psdbands@example.org \n",
    "\n This program converts a PSD with constant bandwidth",
    "\n to one-twelfth octave format.\n",
    "\n The input file must be frequency(Hz) and PSD(EU^2/Hz) ",
    "\n The format is free. \n",
    "\n Please enter the input filename. \n",
};
constexpr char OPENED_TEXT[] = "\n\n File: %s opened. \n";
constexpr char OPEN_FAILED_TEXT[] = " Failed to open file: %s \n";
constexpr char HEADER_PROMPT[] = "\n\n Enter the number of input file header lines to skip. \n";

// Writes out the transcript, complete at this point and before "a.out" is opened,
// so that nothing of it is left to be written later; says once on standard error
// when it could not be written.
void write_out_transcript() { standard_output_written(PROGRAM); }

// The lines on what the reading and the stop rule left out or did silently, in
// the order they are said; empty texts where nothing was. Reads input_file again
// to count lines for a stop or a split number.
void describe_what_was_left_out(std::string (&lines)[4]) {
    std::optional<SourcePosition> where;
    if (read_stop.end != ReadEnd::end_of_input) where = locate(input_file, read_stop.offset);
    std::optional<SourcePosition> split;
    if (read_stop.split_count > 0) split = locate(input_file, read_stop.split_offset);
    const char* const path = run_settings.input_path;
    lines[0] = read_stop_text(path, read_stop, where, spectrum.frequency, spectrum.point_count, PSDBANDS_POINT_LIMIT,
                              report, larger_limit_note(PSDBANDS_POINT_LIMIT));
    lines[1] = split_number_text(path, read_stop, split);
    lines[2] = missing_last_psd_text(path, read_stop, spectrum.frequency, spectrum.point_count);
    lines[3] = shortfall_text(path, report.shortfall, read_stop.end);
}

}  // namespace

void prepare_run() {
    hold_standard_descriptors();
    std::printf("\n %s %s", PROGRAM, PROGRAM_VERSION);
    for (const char* text : BANNER) std::fputs(text, stdout);
    std::strcpy(run_settings.input_path, PSDBANDS_INPUT);
    int open_error = 0;
    FileIdentity opened;
    input_file = open_input(run_settings.input_path, open_error, &opened);
    if (input_file == nullptr) {
        std::printf(OPEN_FAILED_TEXT, run_settings.input_path);
        write_out_transcript();
        say(PROGRAM, file_problem_text("cannot open", run_settings.input_path, open_error));
        return;
    }
    std::printf(OPENED_TEXT, run_settings.input_path);
    std::fputs(HEADER_PROMPT, stdout);
    write_out_transcript();
    run_settings.header_line_count = 0;
    std::strcpy(run_settings.output_path, OUTPUT_PATH);

    // The file opened, not its name, against "a.out": the report never empties its
    // own input, and where the system cannot say which file either is, it is not written.
    const FileIdentity output = identity_of_path(run_settings.output_path);
    switch (overlap(opened, output)) {
    case Overlap::apart: break;
    case Overlap::same: say(PROGRAM, same_file_text(run_settings.output_path, run_settings.input_path)); return;
    case Overlap::unknown:
        say(PROGRAM, left_as_it_is_text(cannot_tell_text(run_settings.output_path, run_settings.input_path,
                                                         unknown_error(opened, output))));
        return;
    }
    output_file = std::fopen(run_settings.output_path, "wb");
    if (output_file == nullptr) say(PROGRAM, file_problem_text("cannot create", run_settings.output_path, errno));
}

void read_spectrum() {
    prepare_point_pages(input_file, spectrum.frequency, spectrum.psd, PSDBANDS_POINT_LIMIT);
    const PointsRead read = read_points(input_file, spectrum.frequency, spectrum.psd,
                                        {PSDBANDS_POINT_LIMIT, run_settings.header_line_count});
    spectrum.point_count = read.point_count;
    read_stop = read.stop;
}

void build_band_table() { band_table = twelfth_octave_bands(); }

void accumulate_bands() {
    band_totals = accumulate_points(band_table, spectrum.frequency, spectrum.psd, spectrum.point_count);
}

void write_band_report() {
    report = select_report(band_table, band_totals, spectrum.frequency, spectrum.point_count);
    output_write_error = write_band_records(output_file, report.bands, report.band_count);
}

int finish_run() {
    std::string lines[4];
    if (input_file != nullptr && output_file != nullptr) describe_what_was_left_out(lines);
    if (input_file != nullptr) {
        std::fclose(input_file);
        input_file = nullptr;
    }
    if (output_file == nullptr) return EXIT_NOT_DONE;

    // The first failure gives the reason: a record's write, then one the error
    // indicator kept without a reason (the C library's own flushes), then the close.
    int write_error = output_write_error;
    if (write_error == 0 && std::ferror(output_file)) write_error = EIO;
    errno = 0;
    if (std::fclose(output_file) != 0 && write_error == 0) write_error = errno != 0 ? errno : EIO;
    output_file = nullptr;
    for (const std::string& line : lines) say(PROGRAM, line);
    if (write_error != 0) {
        say(PROGRAM, file_problem_text("cannot write", run_settings.output_path, write_error));
        return EXIT_WRITE_FAILED;
    }
    return report_is_whole(read_stop.end, report.shortfall) ? EXIT_COMPLETE : EXIT_PARTIAL_INPUT;
}

}  // namespace psdbands
