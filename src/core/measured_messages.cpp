// The texts about measured files (see measured_messages.h). Numbers in them:
// frequencies and values to six significant digits, counts as integers.
#include "core/measured_messages.h"

#include <cmath>

#include "core/band_table.h"
#include "core/line_source.h"
#include "core/messages.h"
#include "core/shown_number.h"
#include "core/uff_header.h"

namespace psdbands {

namespace {

// Texts from a file shown at most this long, cut with "...".
constexpr std::size_t SHOWN_TEXT_BYTES = 60;
// Items listed at most in one message, the rest as "...".
constexpr std::size_t LISTED_ITEMS = 6;
// Ends the message of columns_taken_text: the columns it names were taken without being chosen, so
// the user is shown how to choose others.
constexpr char ASK_COLUMNS[] = "choose others with --columns A,B";

// Frequencies and values in messages: six significant digits, as %g gives them.
constexpr int SHOWN_DIGITS = 6;
// The first band's lower edge, in Hz, as the kHz hint names it.
constexpr int EDGE_DECIMALS = 4;

// Frequencies and values in every message pass through here, so they all show at SHOWN_DIGITS
// significant digits.
std::string g_text(double value) { return shown_general(value, SHOWN_DIGITS); }

std::string count_text(std::int64_t count) { return std::to_string(count); }

// Only a count of exactly 1 drops the "s": 0 gives "0 records", 1 gives "1 record", 2 gives "2
// records".
const char* plural(std::int64_t count) { return count == 1 ? "" : "s"; }

// A text from the file, in quotes, control characters escaped, cut when long.
std::string quoted(const std::string& text) {
    // An empty text is shown as a bare pair of quotes, without passing through shown_name.
    if (text.empty()) return "''";
    // The cut is judged on the raw bytes, before any escaping: a 61-byte text keeps its first 60
    // bytes and gains "...", while a 60-byte text is shown whole.
    const bool cut = text.size() > SHOWN_TEXT_BYTES;
    // Escaping comes after the cut, so the added "..." passes through shown_name along with the
    // kept bytes.
    return "'" + shown_name(cut ? text.substr(0, SHOWN_TEXT_BYTES) + "..." : text) + "'";
}

// "'a', 'b' and 'c'", at most LISTED_ITEMS of them.
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    // " and " goes only before the last item, and only when that item is shown. Three items give
    // "a, b and c". With seven items, k stops at 5, the last item is never reached, and the result
    // is "a, b, c, d, e, f, ...".
    for (std::size_t k = 0; k < items.size() && k < LISTED_ITEMS; ++k) {
        if (k > 0) text += k + 1 == items.size() ? " and " : ", ";
        text += items[k];
    }
    // Items past LISTED_ITEMS are not counted, only marked.
    if (items.size() > LISTED_ITEMS) text += ", ...";
    return text;
}

std::string function_text(int function_type) {
    // function_type_name can give null for a type it has no name for; the number is shown instead.
    const char* const name = function_type_name(function_type);
    return name != nullptr ? name : "function type " + std::to_string(function_type);
}

// "(#1 time response, #4 coherence)" and "(151, 164 and 2411)".
std::string skipped_lists(const std::vector<SkippedFunction>& skipped, const std::vector<int>& other_datasets) {
    // Each half of the text appears only when its list is non-empty. Both empty give an empty
    // string, which is why records_skipped_text and no_spectral_record_text test for that case
    // before calling.
    std::vector<std::string> functions;
    for (const SkippedFunction& s : skipped)
        functions.push_back("#" + std::to_string(s.record) + " " + function_text(s.function_type));
    std::vector<std::string> datasets;
    for (const int number : other_datasets) datasets.push_back(std::to_string(number));
    std::string text;
    if (!skipped.empty())
        text += count_text(static_cast<std::int64_t>(skipped.size())) + " record" +
                plural(static_cast<std::int64_t>(skipped.size())) + " of other functions (" + listed(functions) + ")";
    if (!skipped.empty() && !other_datasets.empty()) text += " and ";
    if (!other_datasets.empty())
        text += count_text(static_cast<std::int64_t>(other_datasets.size())) + " other dataset" +
                plural(static_cast<std::int64_t>(other_datasets.size())) + " (" + listed(datasets) + ")";
    return text;
}

// "run.uff#3 ('Ch 3'): ", or with a line, "run.uff:45:1: record 3 ('Ch 3'): ".
std::string record_place(const std::string& record, const std::string& label,
                         const std::optional<SourcePosition>& where, const std::string& after = "") {
    // Without a position, the record is named by its title, and after is placed just before the
    // colon.
    if (!where) return record_title(record, label) + after + ": ";
    const std::string named = label.empty() ? "" : " (" + quoted(label) + ")";
    // With a position, the record name is split so that the path leads as the place and the record
    // number follows in the words.
    const RecordName parts = split_record_name(record);
    return at_place_text(parts.path, where->line, where->column,
                         "record " + std::to_string(parts.record) + named + after + ": ");
}

// "run.csv:17:9: ", or "run.csv: at byte 1234: " where lines could not be counted.
std::string text_place(const std::string& path, const MeasuredSpectrum& spectrum) {
    // stop_position is absent where lines could not be counted; the byte count then stands in for
    // line and column.
    const std::optional<SourcePosition>& where = spectrum.stop_position;
    if (where) return at_place_text(path, where->line, where->column, "");
    // Offsets count from 0, while the message counts bytes from 1: offset 1233 reads "at byte
    // 1234".
    return shown_name(path) + ": at byte " + std::to_string(spectrum.stop.offset + 1) + ": ";
}

// Chosen when data lines follow the stop, so the stopping line is not taken for a footer.
constexpr char DATA_AFTER[] = "; reading stopped there (lines after it hold data: mend or remove this line)";
constexpr char NO_FOOTER[] =
    "; reading stopped there (the line opens with a number, so it is data gone wrong, not a footer: mend or "
    "remove it)";

// "tabs", "';'", "blanks".
std::string delimiter_name(char delimiter) {
    // Only a tab and a blank get names; any other delimiter is shown as itself in quotes.
    if (delimiter == '\t') return "tabs";
    if (delimiter == ' ') return "blanks";
    return std::string("'") + delimiter + "'";
}

std::string delimited_stop_text(const MeasuredSpectrum& spectrum) {
    const DataStop& stop = spectrum.stop;
    const std::string place = text_place(spectrum.name, spectrum);
    // When the stopping line's delimiter differs from the data's, that is given as the cause,
    // ahead of the field or column count. It applies only to the not_a_number and missing_column
    // ends; others fall to the switch.
    if (stop.line_delimiter != 0 && (stop.end == DataEnd::not_a_number || stop.end == DataEnd::missing_column))
        return place + "the line's columns are parted by " + delimiter_name(stop.line_delimiter) +
               ", the data's before it by " + delimiter_name(stop.data_delimiter) +
               "; reading stopped there (write the file with one delimiter throughout)";
    // data_follows decides between the two endings for each case below.
    const char* const ending = stop.data_follows ? DATA_AFTER : NO_FOOTER;
    switch (stop.end) {
    case DataEnd::not_a_number:
        // An empty field is named as an empty column rather than shown as quotes around nothing.
        if (stop.field.empty()) return place + "column " + std::to_string(stop.column) + " is empty" + ending;
        return place + quoted(stop.field) + " in column " + std::to_string(stop.column) + " is not a number" + ending;
    case DataEnd::missing_column:
        return place + "the line has " + std::to_string(stop.columns_on_line) + " column" +
               plural(stop.columns_on_line) + ", and column " + std::to_string(stop.column) + " is read" + ending;
    case DataEnd::long_line: return place + "a line longer than " + std::to_string(MAX_LINE_BYTES) + " bytes" + ending;
    // Ends with no words of their own give an empty text.
    default: return "";
    }
}

std::string record_stop_text(const MeasuredSpectrum& spectrum) {
    const DataStop& stop = spectrum.stop;
    // The value's place goes inside the record's place, just before its colon.
    const std::string value = ", value " + count_text(stop.value) + " of " + count_text(stop.value_count);
    switch (stop.end) {
    case DataEnd::not_a_number:
        return record_place(spectrum.name, spectrum.label, spectrum.stop_position, value) + quoted(stop.field) +
               " is not a number; reading stopped there";
    case DataEnd::values_missing:
        return record_place(spectrum.name, spectrum.label, spectrum.stop_position) + "its values end after " +
               count_text(stop.value - 1) + " of " + count_text(stop.value_count) +
               "; reading stopped there (the file may have been cut short: export it again)";
    default: return "";
    }
}

}  // namespace

std::string record_title(const std::string& record, const std::string& label) {
    return shown_name(record) + (label.empty() ? "" : " (" + quoted(label) + ")");
}

std::string measured_stop_text(const MeasuredSpectrum& spectrum, std::int32_t limit, const ReportSelection& report,
                               const std::string& limit_note) {
    // The values read before the stop are passed along, with their count, to read_stop_text.
    const SpectrumValues& values = spectrum.values;
    const auto count = static_cast<std::int32_t>(values.frequency.size());
    // Reading that reached the end of the input gives no message.
    if (values.stop.end == ReadEnd::end_of_input) return "";
    // Too many points and read errors take the general text with the limit; every other end is
    // worded per layout.
    const bool own_words = spectrum.stop.end != DataEnd::too_many_points && spectrum.stop.end != DataEnd::read_error;
    switch (spectrum.layout) {
    // Bare pairs always take the general text, with their line and column.
    case MeasuredLayout::bare_pairs: break;
    case MeasuredLayout::delimited:
        if (own_words) return delimited_stop_text(spectrum);
        break;
    case MeasuredLayout::universal:
        if (own_words) return record_stop_text(spectrum);
        // The record's name, and the byte: its values may be binary.
        return read_stop_text(spectrum.name, values.stop, std::nullopt, values.frequency.data(), count, limit, report,
                              limit_note);
    }
    // Delimited files reach here only for the two ends excluded from own_words, and keep their
    // line and column.
    return read_stop_text(spectrum.name, values.stop, spectrum.stop_position, values.frequency.data(), count, limit,
                          report, limit_note);
}

// The column is always 1: the whole line is the text reported.
std::string degrees_of_freedom_refused_text(const std::string& path, std::int64_t line, const std::string& text) {
    return shown_name(path) + ":" + std::to_string(line) + ":1: " + quoted(text) +
           " states no degrees of freedom (a number above 0 is due); the lines are judged as if the file "
           "stated none";
}

std::string header_skipped_text(const std::string& path, const std::vector<HeaderLine>& header,
                                std::int64_t data_line) {
    // A header made only of comments is not reported. An empty header also returns here, before
    // front() could be reached.
    bool comments_only = true;
    for (const HeaderLine& line : header) comments_only = comments_only && line.comment;
    if (comments_only) return "";
    const auto count = static_cast<std::int64_t>(header.size());
    // One line shows alone; two are parted by a comma; three or more show the first and last with
    // " ... " between them.
    std::string shown = quoted(header.front().text);
    if (count > 1) shown += (count > 2 ? " ... " : ", ") + quoted(header.back().text);
    return shown_name(path) + ": skipped " + count_text(count) + " header line" + plural(count) +
           " before the data on line " + count_text(data_line) + ": " + shown;
}

std::string columns_taken_text(const std::string& path, int columns_on_line, std::int32_t frequency,
                               const std::string& frequency_name, std::int32_t psd, const std::string& psd_name,
                               const std::string& whole_number_line) {
    // The column's name follows its number only when the header gave one.
    const auto named = [](std::int32_t column, const std::string& name) {
        return "column " + std::to_string(column) + (name.empty() ? "" : " (" + quoted(name) + ")");
    };
    // The decimal-comma advice is added only when a line of whole numbers was passed.
    const std::string comma =
        whole_number_line.empty()
            ? ""
            : "; every field of " + quoted(whole_number_line) +
                  " is a whole number, so ',' is most likely a decimal comma there: save the file with ';' or a "
                  "tab between columns";
    return shown_name(path) + ": " + std::to_string(columns_on_line) + " columns; the frequency is " +
           named(frequency, frequency_name) + " and the PSD " + named(psd, psd_name) + "; " + ASK_COLUMNS + comma;
}

std::string grouped_numbers_text(const std::string& path, const std::optional<SourcePosition>& where,
                                 const std::string& field) {
    // Checks run in order and the first match wins, so a space kind is named before '.' or ','.
    const char* separator = "','";
    if (field.find("\xE2\x80\xAF") != std::string::npos)
        separator = "a narrow no-break space";
    else if (field.find('\xA0') != std::string::npos)
        separator = "a no-break space";
    else if (field.find(' ') != std::string::npos)
        separator = "a space";
    else if (field.find('.') < field.find(','))
        separator = "'.'";
    else
        separator = "','";
    const std::string what = quoted(field) + " has " + separator +
                             " between groups of three digits; numbers so written are read without their "
                             "thousands separators";
    // With a position the place is a line and column; without one, only the path.
    if (where) return at_place_text(path, where->line, where->column, what);
    return shown_name(path) + ": " + what;
}

std::string records_skipped_text(const std::string& path, const std::vector<SkippedFunction>& skipped,
                                 const std::vector<int>& other_datasets) {
    // Nothing skipped gives no message.
    if (skipped.empty() && other_datasets.empty()) return "";
    return shown_name(path) + ": skipped " + skipped_lists(skipped, other_datasets) +
           ", which hold no spectral density";
}

std::string decibel_hint_text(const std::string& name, double minimum, double maximum, bool at_or_below_zero,
                              const std::string& unit) {
    // With no unit stated, the message names EU^2/Hz.
    const std::string shown_unit = unit.empty() ? "EU^2/Hz" : shown_name(unit);
    const std::string range = "from " + g_text(minimum) + " to " + g_text(maximum);
    // Two wordings: all values at or below zero, or only some below zero. In both, the range found
    // is shown.
    const std::string found = at_or_below_zero ? "every PSD value is zero or below (" + range + ")"
                                               : "the PSD values run " + range + ", some below zero";
    return shown_name(name) + ": " + found + ": most likely levels in dB, not " + shown_unit +
           "; a level L in dB is 10^(L/10) times its reference (1 " + shown_unit + " for dB re 1 " + shown_unit + ")";
}

std::string kilohertz_hint_text(const std::string& name, std::int64_t count, double minimum, double maximum,
                                double spacing) {
    // The edge the message names is taken from the band table, shown at EDGE_DECIMALS decimals.
    const std::string edge = shown_fixed(twelfth_octave_bands().lower_edge[1], EDGE_DECIMALS);
    // The range in Hz is the read minimum and maximum each times 1000: 0.02 to 20 reads as 20 to
    // 20000.
    return shown_name(name) + ": every frequency lies below " + edge + " Hz, where the first band begins, and its " +
           count_text(count) + " points lie " + g_text(spacing) +
           " apart: most likely kHz, not Hz; in Hz they run from " + g_text(minimum * 1000.0) + " to " +
           g_text(maximum * 1000.0) + " (each value times 1000)";
}

std::string units_differ_text(const std::string& first, const std::string& first_unit, const std::string& other,
                              const std::string& other_unit) {
    return shown_name(first) + " names its PSD in " + quoted(first_unit) + " and " + shown_name(other) + " in " +
           quoted(other_unit) + "; no unit is taken from the files (name it with --units)";
}

std::string columns_not_used_text(const std::string& path) {
    return shown_name(path) + ": columns are chosen, but it is a universal file, whose records are read whole; "
                              "the choice is not used";
}

std::string column_choice_problem_text(const std::string& text) {
    return quoted(text) + " does not choose two columns: --columns takes A,B, the frequency's column and the "
                          "PSD's, each a number from 1 or a name from the header line";
}

std::string column_beyond_text(const std::string& path, std::int32_t column, std::int64_t data_line,
                               int columns_on_line) {
    return shown_name(path) + ": column " + std::to_string(column) + " is chosen, but the data on line " +
           count_text(data_line) + " have " + std::to_string(columns_on_line) + " column" + plural(columns_on_line);
}

std::string no_column_names_text(const std::string& path, const std::string& name, std::int64_t data_line) {
    return shown_name(path) + ": column " + quoted(name) +
           " is chosen by name, but no header line names the "
           "columns (the data start on line " +
           count_text(data_line) + "); choose them by number";
}

std::string column_name_twice_text(const std::string& path, const std::string& name, std::int64_t line,
                                   std::int32_t first, std::int32_t second) {
    return shown_name(path) + ": " + quoted(name) + " names columns " + std::to_string(first) + " and " +
           std::to_string(second) + " on line " + count_text(line) + "; choose one by its number";
}

std::string unknown_column_name_text(const std::string& path, const std::string& name, std::int64_t line,
                                     const std::vector<std::string>& names) {
    std::vector<std::string> shown;
    for (const std::string& n : names) shown.push_back(quoted(n));
    return shown_name(path) + ": no column is named " + quoted(name) + "; line " + count_text(line) + " names " +
           listed(shown);
}

std::string not_records_text(const std::string& path, std::int32_t record) {
    return shown_name(path) + " holds one spectrum, not the records of a universal file; it has no record " +
           std::to_string(record);
}

std::string record_missing_text(const std::string& path, std::int32_t record, std::int32_t records) {
    // A count of zero is worded "no function record" rather than "0 function records".
    const std::string held =
        records == 0 ? "no function record" : std::to_string(records) + " function record" + plural(records);
    return shown_name(path) + " holds " + held + "; there is no record " + std::to_string(record);
}

std::string no_spectral_record_text(const std::string& path, const std::vector<SkippedFunction>& skipped,
                                    const std::vector<int>& other_datasets) {
    // With neither list filled, the file held no dataset at all.
    if (skipped.empty() && other_datasets.empty())
        return shown_name(path) + " holds no spectral density: it holds no dataset";
    return shown_name(path) + " holds no spectral density, only " + skipped_lists(skipped, other_datasets);
}

std::string not_spectral_text(const std::string& record, const std::string& label, int function_type) {
    // The type's name is shown in parentheses only when function_type_name knows it.
    const char* const name = function_type_name(function_type);
    return record_place(record, label, std::nullopt) + "function type " + std::to_string(function_type) +
           (name != nullptr ? std::string(" (") + name + ")" : "") + ", not a spectral density; it is not read";
}

std::string imaginary_part_text(const std::string& record, const std::string& label, std::int64_t point,
                                double frequency, double imaginary_part) {
    return record_place(record, label, std::nullopt) + "point " + count_text(point) + " (" + g_text(frequency) +
           " Hz) has an imaginary part of " + g_text(imaginary_part) +
           "; a spectral density is real, so the record is not read";
}

std::string record_fault_text(const std::string& record, const std::string& label,
                              const std::optional<SourcePosition>& where, RecordFault fault, std::int64_t value) {
    // What value means depends on the fault: for unreadable it is the dataset line that failed (6,
    // or 7 for anything else), for float_format and byte_order the code read, for lines_cut a line
    // count, and for increment 0 or not.
    std::string what;
    switch (fault) {
    case RecordFault::unreadable:
        what = value == 6 ? "line 6 of the dataset does not give the function type as a number"
                          : "line 7 of the dataset does not give the data type, the point count, the spacing, "
                            "the minimum and the increment as numbers";
        break;
    case RecordFault::ordinate_type:
        what = "ordinate data type " + count_text(value) +
               " is none of 2, 4, 5 and 6 (real or complex, single or double precision)";
        break;
    case RecordFault::spacing:
        what = "abscissa spacing " + count_text(value) + " is neither 0 (uneven) nor 1 (even)";
        break;
    case RecordFault::binary_layout:
        what = "the line opening the binary dataset does not give its byte order, floating-point format, "
               "lines and bytes";
        break;
    case RecordFault::float_format:
        what = "its binary values are in floating-point format " + count_text(value) +
               (value == 1   ? " (VAX)"
                : value == 3 ? " (IBM)"
                             : "") +
               ", and only 2 (IEEE 754) is read";
        break;
    case RecordFault::byte_order:
        what = "byte order " + count_text(value) + " is neither 1 (little endian) nor 2 (big endian)";
        break;
    case RecordFault::header_cut:
        what = "the dataset ends before its " + std::to_string(FUNCTION_HEADER_LINES) + " lines before the data do";
        break;
    case RecordFault::lines_cut:
        what = "the dataset ends before the " + count_text(value) +
               " lines its opening line declares before the binary data";
        break;
    case RecordFault::increment:
        // An increment of 0 is named outright; any other value passed here means the minimum or
        // increment overflowed a double.
        what = value == 0 ? "its even abscissa has an increment of 0, which puts every point at one frequency"
                          : "the minimum or the increment of its even abscissa lies beyond the range of a double";
        break;
    }
    // Every fault ends the same way: the record is not read.
    return record_place(record, label, where) + what + "; the record is not read";
}

std::string data_past_dataset_text(const std::string& record, const std::string& label,
                                   const std::optional<SourcePosition>& where, std::int64_t data_bytes,
                                   std::int64_t next_line) {
    // data_bytes is the count the opening line declares; next_line is where the following dataset
    // opens.
    return record_place(record, label, where) + "its opening line declares " + count_text(data_bytes) +
           " bytes of binary data, which run into the dataset that opens on line " + count_text(next_line) +
           "; the record is not read (mend its byte count or export it again)";
}

std::string not_finite_text(const std::string& record, const std::string& label, std::int64_t point, bool frequency,
                            double value) {
    // The value is taken as not finite: anything that is not NaN shows by its sign alone, positive
    // as "infinity".
    const std::string shown = std::isnan(value) ? "NaN" : value > 0 ? "infinity" : "-infinity";
    return record_place(record, label, std::nullopt) + "point " + count_text(point) + " has " +
           (frequency ? "a frequency" : "a PSD value") + " of " + shown +
           "; a spectrum's values are finite numbers, so the record is not read";
}

std::string extra_values_text(const std::string& record, const std::string& label,
                              const std::optional<SourcePosition>& where, std::int64_t extra, std::int64_t declared) {
    // "is" or "are" agrees with extra: one value "is", more "are".
    return record_place(record, label, where) + count_text(extra) + " value" + plural(extra) + " after the " +
           count_text(declared) + " it declares " + (extra == 1 ? "is" : "are") +
           " not read (its point count in line 7 of the dataset may be wrong)";
}

std::string kilohertz_abscissa_text(const std::string& record, const std::string& label, const std::string& units) {
    return record_place(record, label, std::nullopt) + "its abscissa is labelled " + quoted(units) +
           "; its frequencies are read in Hz (each value times 1000)";
}

std::string no_columns_text(const std::string& path) {
    return shown_name(path) + ": columns are chosen, but no line starts with two numbers to choose them from";
}

std::string pipe_too_large_text(const std::string& path, std::int64_t limit) {
    // The limit is shown in whole MiB, rounded down by integer division: 268435456 bytes read "256
    // MiB", and 1572864 reads "1 MiB".
    return shown_name(path) + " is a pipe holding more than " + count_text(limit / (1024 * 1024)) +
           " MiB; it is not read (save it to a file first)";
}

}  // namespace psdbands
