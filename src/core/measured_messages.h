// The texts of the lines said about measured files besides bare pairs: what a
// header, a column choice or a universal file's skipped records leave out or take,
// where and why the reading of a text or a record stopped, why a file or a record
// is not read, and the hints where numbers are plainly in another unit. Names are
// shown as every message shows them (shown_name); no text carries a program name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/measured_spectrum.h"
#include "core/report_selection.h"
#include "core/text_layout.h"

namespace psdbands {

// A record of a universal file that holds no spectral density.
struct SkippedFunction {
    std::int32_t record;  // 1-based, counting dataset 58 records
    int function_type;
};

// What makes a record of a universal file unreadable.
enum class RecordFault {
    unreadable,     // value: the line of the dataset (6 or 7) that does not give its numbers
    ordinate_type,  // value: the ordinate data type
    spacing,        // value: the abscissa spacing
    binary_layout,  // the opening line of a binary dataset lacks its fields
    float_format,   // value: the binary floating-point format
    byte_order,     // value: the binary byte order
    header_cut,     // the dataset or the file ends within the 11 lines before the data
    lines_cut,      // value: the lines before binary data that the opening line declares, more than the dataset has
    increment,      // value: 0 for an even abscissa's increment of 0, 1 for a minimum or increment beyond a double
};

// A record of a universal file as messages and pictures name it, shown as names
// are (shown_name): "run.uff#3 ('Ch 3 PSD')", or "run.uff#3" without a label.
std::string record_title(const std::string& record, const std::string& label);

// Where and why reading a spectrum stopped early, once its points are condensed:
// for bare pairs the words of read_stop_text, for delimited text and records their
// own, naming the line and column (or the record and value). Empty when whole.
// limit is the point limit, report the bands reported from the spectrum's points,
// limit_note what read_stop_text puts after a stop at the limit.
std::string measured_stop_text(const MeasuredSpectrum& spectrum, std::int32_t limit, const ReportSelection& report,
                               const std::string& limit_note);

// "run.csv:5:1: '# degrees of freedom many' states no degrees of freedom (a number
// above 0 is due); the lines are judged as if the file stated none".
std::string degrees_of_freedom_refused_text(const std::string& path, std::int64_t line, const std::string& text);

// "run.csv: skipped 3 header lines before the data on line 4: 'Title' ... 'f,psd'";
// empty when every header line is a comment.
std::string header_skipped_text(const std::string& path, const std::vector<HeaderLine>& header, std::int64_t data_line);

// Which of a text's columns_on_line columns the frequency and the PSD come from;
// whole_number_line, when not empty, the first data line of a comma-delimited text
// whose fields are all whole numbers, where ',' is likely a decimal comma.
std::string columns_taken_text(const std::string& path, int columns_on_line, std::int32_t frequency,
                               const std::string& frequency_name, std::int32_t psd, const std::string& psd_name,
                               const std::string& whole_number_line = "");

// The first number of a text read without its thousands separators, field as
// written, at where (none when lines cannot be counted again): said once a file.
std::string grouped_numbers_text(const std::string& path, const std::optional<SourcePosition>& where,
                                 const std::string& field);

// The records and datasets of a universal file not read; empty when none.
std::string records_skipped_text(const std::string& path, const std::vector<SkippedFunction>& skipped,
                                 const std::vector<int>& other_datasets);

// PSD values from minimum to maximum, all zero or below (at_or_below_zero) or some
// below zero within the range of levels in dB: most likely dB. unit: the file's, or empty.
std::string decibel_hint_text(const std::string& name, double minimum, double maximum, bool at_or_below_zero,
                              const std::string& unit);

// count frequencies from minimum to maximum, below the first band and spacing
// apart on average: most likely kHz.
std::string kilohertz_hint_text(const std::string& name, std::int64_t count, double minimum, double maximum,
                                double spacing);

// Two spectra whose files name different units, where the run takes one unit:
// "a.uff#1 names its PSD in g^2/Hz and b.csv in m/s^2/Hz; no unit is taken from
// the files (name it with --units)". Names as messages show them.
std::string units_differ_text(const std::string& first, const std::string& first_unit, const std::string& other,
                              const std::string& other_unit);

// A column choice made for a universal file, whose records are read whole.
std::string columns_not_used_text(const std::string& path);

// Refusals: why a file, a column choice or a record gives no spectrum.
std::string column_choice_problem_text(const std::string& text);
std::string column_beyond_text(const std::string& path, std::int32_t column, std::int64_t data_line,
                               int columns_on_line);
std::string no_column_names_text(const std::string& path, const std::string& name, std::int64_t data_line);
std::string column_name_twice_text(const std::string& path, const std::string& name, std::int64_t line,
                                   std::int32_t first, std::int32_t second);
std::string unknown_column_name_text(const std::string& path, const std::string& name, std::int64_t line,
                                     const std::vector<std::string>& names);
std::string not_records_text(const std::string& path, std::int32_t record);
std::string record_missing_text(const std::string& path, std::int32_t record, std::int32_t records);
std::string no_spectral_record_text(const std::string& path, const std::vector<SkippedFunction>& skipped,
                                    const std::vector<int>& other_datasets);
std::string not_spectral_text(const std::string& record, const std::string& label, int function_type);
std::string imaginary_part_text(const std::string& record, const std::string& label, std::int64_t point,
                                double frequency, double imaginary_part);
// where: the line of the dataset at fault; none gives the record's name instead.
std::string record_fault_text(const std::string& record, const std::string& label,
                              const std::optional<SourcePosition>& where, RecordFault fault, std::int64_t value);
// The binary data of a record, data_bytes as its opening line at where declares
// them, run into the dataset that opens on next_line.
std::string data_past_dataset_text(const std::string& record, const std::string& label,
                                   const std::optional<SourcePosition>& where, std::int64_t data_bytes,
                                   std::int64_t next_line);
// Point point of a record has a frequency (frequency) or a PSD value that is no finite number.
std::string not_finite_text(const std::string& record, const std::string& label, std::int64_t point, bool frequency,
                            double value);
// extra values stand after the declared ones of a record, the first at where.
std::string extra_values_text(const std::string& record, const std::string& label,
                              const std::optional<SourcePosition>& where, std::int64_t extra, std::int64_t declared);
// A record whose abscissa is labelled units (kilohertz), read in Hz.
std::string kilohertz_abscissa_text(const std::string& record, const std::string& label, const std::string& units);
std::string no_columns_text(const std::string& path);
std::string pipe_too_large_text(const std::string& path, std::int64_t limit);

}  // namespace psdbands
