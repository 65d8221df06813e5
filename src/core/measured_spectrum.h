// What reading one measured file gives, whatever its layout: one spectrum per
// spectral record (one for a text), each with its points, how its reading ended,
// the unit its file names, and the lines to tell; or why it was not read at all.
#pragma once

#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/source_position.h"
#include "core/spectrum_reader.h"

namespace psdbands {

// How a measured file is laid out.
enum class MeasuredLayout {
    bare_pairs,  // free-format numbers taken two by two, read by the core's reader as psdbands reads a.in
    delimited,   // lines of columns: comma, semicolon, tab or blanks between them, header lines before them
    universal,   // datasets of the universal file format; records of dataset 58, in ASCII or binary
};

// Why the reading of a delimited text or of a record ended.
enum class DataEnd {
    whole,            // every point was read; a footer may end the data
    not_a_number,     // a field or value where a number is due holds none
    missing_column,   // a data line ends before the column the frequency or PSD comes from
    long_line,        // a line longer than the reader holds at once
    values_missing,   // a record ends before the values it declares
    too_many_points,  // the point limit reached and another point follows
    read_error,       // the stream failed other than at its end
};

// Where and why reading ended early: offsets count from the start of the input.
struct DataStop {
    DataEnd end = DataEnd::whole;
    std::int64_t offset = 0;           // the field, value or line where reading stopped
    std::int32_t column = 0;           // delimited: the column (1-based) of the field
    std::int32_t columns_on_line = 0;  // missing_column: the columns that line holds
    std::int64_t value = 0;            // records: the value (1-based) in the record's data
    std::int64_t value_count = 0;      // records: the values the record declares
    std::string field;                 // the text found where a number was due, as written
    bool data_follows = false;         // delimited: a later line holds data (else the line opens with a number)
    // Delimited: the line starts with two numbers parted by another delimiter than
    // the data before it: that delimiter and the data's (' ' for blanks, '\t', ';',
    // ','); 0 otherwise.
    char line_delimiter = 0;
    char data_delimiter = 0;
    int error_number = 0;  // read_error: errno
};

// The ordinate's unit as the file names it. Universal files: record 9 gives the
// numerator's label and quantity, record 10 the denominator's label; delimited
// text: the text in brackets after the PSD column's header name ("PSD (g^2/Hz)").
struct OrdinateUnit {
    std::string written;      // the unit as one text: "g^2/Hz", or "g/Hz" from "g" over "Hz"; empty when none is named
    std::string numerator;    // universal files: record 9's units label, as written
    std::string denominator;  // universal files: record 10's units label; empty for "NONE" or blank
    int quantity = 0;         // universal files: record 9's specific data type (12 acceleration, 11 velocity, 8
                              // displacement...); 0 unknown
};

struct MeasuredSpectrum {
    MeasuredLayout layout = MeasuredLayout::bare_pairs;
    std::string name;         // the path; for a record of a universal file, path#record
    std::int32_t record = 0;  // universal files: the record's number (1-based, counting dataset 58 records); 0 for text
    std::string label;        // the record's name (ID line 1, or its channel); the PSD column's header name; or empty
    int function_type = 0;    // universal files: the record's function type (9 PSD, 10 ESD, 2 auto spectrum)
    OrdinateUnit unit;
    // Delimited text: the equivalent degrees of freedom a comment line above the
    // data states ("# degrees of freedom 70.21"), a positive finite number; none
    // when no such line holds one.
    std::optional<double> degrees_of_freedom;
    // The points in file order. values.stop.end tells whether reading was whole:
    // for delimited text and records it is stray_character for a value that stops
    // reading (DataEnd not_a_number, missing_column, long_line, values_missing),
    // too_many_points or read_error, and its offset that of stop.
    SpectrumValues values;
    DataStop stop;  // delimited text and records: why reading ended
    // Line and column of the stop; none when whole, for values of binary records,
    // or where the input cannot be read again to count lines.
    std::optional<SourcePosition> stop_position;
    std::vector<std::string>
        notes;  // what to tell about it besides the stop: headers skipped, columns taken, unit hints
    // Delimited text: the first number read without its thousands separators, its
    // offset (-1 for none) and its field as written.
    std::int64_t grouped_offset = -1;
    std::string grouped_field;
    std::string refusal;  // why nothing is read from it (it has no points then); empty when read
};

struct MeasuredRead {
    MeasuredLayout layout = MeasuredLayout::bare_pairs;
    // In file order: one for a text; one per spectral record of a universal file
    // (only the record asked for, when one is), or one refusal naming the file.
    std::vector<MeasuredSpectrum> spectra;
    std::vector<std::string> notes;  // about the whole file: records and datasets skipped
};

// The name of a record of a universal file: "run.uff#3".
inline std::string record_name(const std::string& path, std::int32_t record) {
    return path + "#" + std::to_string(record);
}

// A name that ends in '#' and a record number, "run.uff#3", as the path before it
// and the record; record is 0, and path the whole name, for any other name.
struct RecordName {
    std::string path;
    std::int32_t record = 0;
};
RecordName split_record_name(const std::string& name);

// A new spectrum after spectra[0..count): the entry at count when there is one,
// made empty but for its arrays' room, which a program reading file after file
// into the same read allocates only for the largest. count is then one more.
inline MeasuredSpectrum& next_spectrum(std::vector<MeasuredSpectrum>& spectra, std::size_t& count) {
    if (count == spectra.size()) spectra.emplace_back();
    MeasuredSpectrum& spectrum = spectra[count++];
    SpectrumValues values = std::move(spectrum.values);
    values.frequency.clear();
    values.psd.clear();
    values.stop = ReadStop{};
    spectrum = MeasuredSpectrum{};
    spectrum.values = std::move(values);
    return spectrum;
}

}  // namespace psdbands
