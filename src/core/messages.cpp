// The texts of the standard-error lines. Numbers in them go through
// shown_number.h: frequencies with six significant digits ("%g"), band centres
// with two decimals and band edges with four, as the band table lists them.
#include "core/messages.h"

#include "core/hex_bytes.h"

#include <cstring>

#include "core/number_scan.h"
#include "core/psd_units.h"
#include "core/shown_number.h"

namespace psdbands {

namespace {

// What to do, ending the stray-byte line where the byte's place makes the cause plain.
constexpr char HEADER_HINT[] = " (the file must start with numbers: remove the header lines)";
constexpr char COMMA_HINT[] = " (numbers are separated by whitespace, not ',')";
constexpr char SEMICOLON_HINT[] = " (numbers are separated by whitespace, not ';')";
// This hint is checked before any byte test in stray_byte_hint, so a byte the reader marks as a
// decimal comma gets it even when it follows a number.
constexpr char DECIMAL_COMMA_HINT[] = " (a decimal comma: numbers take '.', and whitespace between them: tr ',;' '. ')";
constexpr char SORT_HINT[] =
    " (sort the pairs by frequency, sort -g, and keep only the first two columns if there are more)";

// The count is signed so that point, band and file counts can share it, and 0 takes the plural: "0
// points", "1 point", "2 points".
const char* plural(std::int64_t count) { return count == 1 ? "" : "s"; }

bool is_ascii_letter(unsigned char byte) {
    // Setting bit 0x20 folds 'A' to 'Z' onto 'a' to 'z' ('Q' 0x51 becomes 0x71 'q'). Bytes from
    // 0x80 up keep their high bit and stay above 'z', so only the 52 ASCII letters pass.
    const unsigned char lower = byte | 0x20;
    return lower >= 'a' && lower <= 'z';
}

// Six significant digits in shown_general: 1218 stays "1218", while 1234567 becomes "1.23457e+06".
constexpr int FREQUENCY_DIGITS = 6;
constexpr int CENTRE_DECIMALS = 2;
constexpr int EDGE_DECIMALS = 4;

// A frequency as the messages give it: "100", "1218", "0.5", "1e+06".
std::string hz(double frequency) { return shown_general(frequency, FREQUENCY_DIGITS); }

// "a.in:4:1: ", or "a.in: at byte 1234: " where lines could not be counted.
std::string place_text(const std::string& path, std::int64_t offset, const std::optional<SourcePosition>& where) {
    // The what argument is empty, so the text ends in ": " and the caller appends the message
    // itself.
    if (where) return at_place_text(path, where->line, where->column, "");
    // offset counts from 0 and the message counts from 1, so offset 1233 reads "at byte 1234".
    return shown_name(path) + ": at byte " + std::to_string(offset + 1) + ": ";
}

// A letter or '#' before any point opens a header of words or comments; a ',' or
// ';' stuck to a number separates numbers, unless digits run on after a ','.
const char* stray_byte_hint(const ReadStop& stop, std::int32_t point_count) {
    if (stop.place == StrayPlace::decimal_comma) return DECIMAL_COMMA_HINT;
    // point_count 0 means nothing was stored yet, so a letter or '#' is taken as the start of a
    // header rather than a stray byte among the data.
    if (point_count == 0 && (is_ascii_letter(stop.byte) || stop.byte == '#')) return HEADER_HINT;
    if (stop.place == StrayPlace::after_number && stop.byte == ',') return COMMA_HINT;
    if (stop.place == StrayPlace::after_number && stop.byte == ';') return SEMICOLON_HINT;
    // Any other byte or place gets no hint, and the line ends at "reading stopped there" unless a
    // missing PSD value is added.
    return "";
}

}  // namespace

std::string shown_name(const std::string& path) {
    // An empty name shows as two quotes, so a message never opens with a bare ": ".
    if (path.empty()) return "''";
    std::string shown;
    for (const char c : path) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Printable ASCII and every byte from 0x80 up pass unchanged, so the bytes of a UTF-8 name
        // are kept. Only bytes below 0x20 and 0x7F are escaped.
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else {
            shown += hex_byte("\\x", byte);
        }
    }
    return shown;
}

std::string at_place_text(const std::string& path, std::int64_t line, std::int64_t column, const std::string& what) {
    // line and column are printed as given, so the caller chooses where counting starts; the list
    // messages pass column 1.
    return shown_name(path) + ':' + std::to_string(line) + ':' + std::to_string(column) + ": " + what;
}

std::string read_stop_text(const std::string& path, const ReadStop& stop, const std::optional<SourcePosition>& where,
                           const double* frequency, std::int32_t point_count, std::int32_t limit,
                           const ReportSelection& report, const std::string& limit_note) {
    // frequency is indexed only when point_count is above 0; otherwise 0.0 takes its place and
    // nothing is read before the array.
    const double last_frequency = point_count > 0 ? frequency[point_count - 1] : 0.0;
    // This is null when no band was reported, and the limit branch names the band only when it is
    // not null.
    const ReportedBand* const last_band = report.band_count > 0 ? &report.bands[report.band_count - 1] : nullptr;
    std::string text;
    switch (stop.end) {
    // A read that reached the end yields an empty text, which callers take as no line to print.
    case ReadEnd::end_of_input: return text;
    case ReadEnd::stray_character: {
        // Only printable ASCII other than space is quoted, as 'x'. Space, control bytes and bytes
        // from 0x7F up are shown as "byte 0x.." through hex_byte.
        const std::string shown = stop.byte > 0x20 && stop.byte < 0x7F
                                      ? std::string{'\'', static_cast<char>(stop.byte), '\''}
                                      : hex_byte("byte 0x", stop.byte);
        text = place_text(path, stop.offset, where) + shown + " cannot begin a number; reading stopped there" +
               stray_byte_hint(stop, point_count);
        // The frequency read just before the stray byte lost its PSD value; it is the last one
        // stored, so last_frequency names it.
        if (stop.psd_missing)
            text += "; the frequency before it, " + hz(last_frequency) + " Hz, has no PSD value and counts as 0";
        return text;
    }
    case ReadEnd::too_many_points:
        text = place_text(path, stop.offset, where) + "more than " + std::to_string(limit) +
               " points; only the first " + std::to_string(limit) + " are used";
        // Points past the limit may belong to the last reported band, so the line names that
        // band's centre, with two decimals, as possibly incomplete.
        if (last_band != nullptr)
            text += ": the report ends with the band at " + shown_fixed(last_band->centre, CENTRE_DECIMALS) +
                    " Hz, which may hold only part of its points";
        // limit_note comes last, after the band clause, so the caller's note ends the line.
        return text + limit_note;
    case ReadEnd::read_error:
        text = place_text(path, stop.offset, where) + "read error: " + std::strerror(stop.error_number) +
               "; reading stopped there";
        // A pair cut by the error is dropped, so the count and frequency name the last whole
        // point, for example "point 57, 1218 Hz".
        if (stop.cut_pair_dropped && point_count > 0)
            text += "; the pair it cut short is left out, so the points end at point " + std::to_string(point_count) +
                    ", " + hz(last_frequency) + " Hz";
        else if (stop.cut_pair_dropped)
            text += "; the pair it cut short is left out, and no point was read whole";
        return text;
    }
    return text;
}

std::string split_number_text(const std::string& path, const ReadStop& stop,
                              const std::optional<SourcePosition>& where) {
    // split_count 0 means no number reached the MAX_NUMBER_CHARS cap, and the empty text tells the
    // caller to print no line.
    if (stop.split_count == 0) return "";
    std::string text = place_text(path, stop.split_offset, where) + "a number longer than " +
                       std::to_string(MAX_NUMBER_CHARS) +
                       " characters is split here: its characters from here on begin the next number";
    // The first split is named by its place, so only the others are counted: split_count 3 gives
    // "(and 2 more numbers further on)", and split_count 1 adds nothing.
    const std::int64_t more = stop.split_count - 1;
    if (more > 0) text += " (and " + std::to_string(more) + " more number" + plural(more) + " further on)";
    return text;
}

std::string missing_last_psd_text(const std::string& path, const ReadStop& stop, const double* frequency,
                                  std::int32_t point_count) {
    // Any other stop reports the missing value in read_stop_text's own line. With no point stored
    // there is no frequency to name, so this returns empty.
    if (stop.end != ReadEnd::end_of_input || !stop.psd_missing || point_count == 0) return "";
    return shown_name(path) + ": the last frequency, " + hz(frequency[point_count - 1]) +
           " Hz, has no PSD value and counts as 0";
}

std::string shortfall_text(const std::string& path, const ReportShortfall& s, ReadEnd read_end) {
    const std::string name = shown_name(path);
    switch (s.kind) {
    case ShortfallKind::none: return "";
    case ShortfallKind::no_points:
        // A read that stopped early has its own line from read_stop_text, which explains an empty
        // report, so nothing is added here.
        if (read_end != ReadEnd::end_of_input) return "";
        return name + " holds no numbers: the report is empty";
    case ShortfallKind::no_band:
        // The covered range comes from twelfth_octave_bands() at indices 1 and BAND_COUNT, with
        // four decimals. The points not below the range are point_count - below_bands: 10 points
        // with 3 below give "3 lie below them and 7 at or above".
        return name + ": the report is empty: the bands cover " +
               shown_fixed(twelfth_octave_bands().lower_edge[1], EDGE_DECIMALS) + " Hz up to " +
               shown_fixed(twelfth_octave_bands().upper_edge[BAND_COUNT], EDGE_DECIMALS) + " Hz, and of the " +
               std::to_string(s.point_count) + " point" + plural(s.point_count) + " read " +
               std::to_string(s.below_bands) + (s.below_bands == 1 ? " lies" : " lie") + " below them and " +
               std::to_string(s.point_count - s.below_bands) + " at or above";
    case ShortfallKind::stop_rule:
        // first_descent counts from 0, hence the +1: a descent at index 4 of 12 points reads
        // "point 5 of 12".
        return name + ": frequencies go down at point " + std::to_string(s.first_descent + 1) + " of " +
               std::to_string(s.point_count) + " (counting from 1): " + hz(s.descent_frequency) + " Hz after " +
               hz(s.frequency_before) + " Hz; the report stops at the last point, " + hz(s.last_frequency) +
               " Hz, and leaves out " + std::to_string(s.left_points) + " point" + plural(s.left_points) + " in " +
               std::to_string(s.left_bands) + " band" + plural(s.left_bands) + " above it" +
               (s.report_empty ? ", so it is empty" : "") + SORT_HINT;
    }
    return "";
}

std::string file_problem_text(const char* doing, const std::string& path, int error_number) {
    return std::string(doing) + " " + shown_name(path) + ": " + std::strerror(error_number);
}

std::string same_file_text(const std::string& output, const std::string& input) {
    return left_as_it_is_text(shown_name(output) + " is the same file as " + shown_name(input));
}

std::string replaces_input_text(const std::string& input, const std::string& output, const char* done, const char* what,
                                const std::string* replaced) {
    // A null replaced ends the sentence with "it", meaning the input itself; otherwise the other
    // file is named through shown_name.
    return shown_name(input) + " is not " + done + ": its " + what + ", " + shown_name(output) + ", would replace " +
           (replaced != nullptr ? shown_name(*replaced) : "it");
}

std::string output_replaces_input_text(const std::string& output, const std::string& input) {
    return nothing_done_text(shown_name(output) + " would replace the input file " + shown_name(input));
}

std::string listed_output_replaces_input_text(const std::string& list, std::int64_t line, const std::string& output,
                                              const std::string& input) {
    // The column is fixed at 1 because the place is the whole list line that named the input.
    return at_place_text(list, line, 1,
                         shown_name(output) + " would replace the input file " + shown_name(input) +
                             " named there; nothing is written");
}

std::string earlier_output_text(const std::string& output, const char* what, const std::string& input,
                                const char* done) {
    return shown_name(output) + " holds the " + what + " of an earlier file; " + shown_name(input) + " is not " + done;
}

std::string left_out_text(const std::string& reason, const std::string& path, const char* whole) {
    return reason + "; " + shown_name(path) + " is left out of the " + whole;
}

std::string left_out_caption_text(std::int64_t count, const std::vector<std::string>& names, const char* whole) {
    // names are appended as they are, not through shown_name. count may be larger than
    // names.size(): count 5 with two names gives "5 files left out of the <whole>: a, b and 3
    // more.".
    std::string text = std::to_string(count) + (count == 1 ? " file" : " files") + " left out of the " + whole + ": ";
    for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + names[i];
    const auto more = count - static_cast<std::int64_t>(names.size());
    if (more > 0) text += " and " + std::to_string(more) + " more";
    return text + ".";
}

std::string no_file_used_text() { return nothing_written_text("no file could be used"); }

std::string nothing_written_text(const std::string& text) { return text + "; nothing is written"; }

std::string band_list_text(const std::vector<int>& bands) {
    std::vector<std::string> runs;
    // The loop splits the ascending list into runs where each number is one above the one before;
    // end stops at the first break, and k jumps there.
    for (std::size_t k = 0; k < bands.size();) {
        std::size_t end = k + 1;
        while (end < bands.size() && bands[end] == bands[end - 1] + 1) ++end;
        // Runs of three or more become "a to b", and shorter runs stay as single numbers: 1, 2, 3,
        // 4 gives "1 to 4", while 40, 41 gives two items.
        if (end - k >= 3) {
            runs.push_back(std::to_string(bands[k]) + " to " + std::to_string(bands[end - 1]));
        } else {
            for (std::size_t j = k; j < end; ++j) runs.push_back(std::to_string(bands[j]));
        }
        k = end;
    }
    // "band" is used only for a single number, so one run such as "1 to 4" still reads "bands".
    std::string text = bands.size() == 1 ? "band " : "bands ";
    for (std::size_t k = 0; k < runs.size(); ++k) {
        // The last item joins with " and " and the earlier ones with ", ", so two items read
        // "bands 40 and 41".
        text += (k == 0 ? "" : k + 1 == runs.size() ? " and " : ", ") + runs[k];
    }
    return text;
}

std::string unmet_levels_text(const std::vector<int>& bands, bool bridged) {
    // The pronoun follows the count of bands, not of runs, so "bands 1 to 4" takes "them".
    const char* them = bands.size() == 1 ? "it" : "them";
    return band_list_text(bands) + ": a level of 0 or below, or not finite, which no profile meets; the profile " +
           (bridged ? std::string("bridges ") + them : std::string("leaves ") + them + " out");
}

std::string stand_in_text(const std::vector<int>& bands) {
    return "no P95/50 in " + band_list_text(bands) + ": the maximum stands in for it in the profiles";
}

std::string units_understood_text(const std::string& source, const std::string& given, const std::string& amplitude) {
    // The amplitude unit goes through shown_name once, and psd_unit and rms_unit build on that
    // same text, so all three mentions match.
    const std::string unit = shown_name(amplitude);
    return source + " '" + shown_name(given) + "' is read as the amplitude unit " + unit + ": PSD in " +
           psd_unit(unit) + ", rms in " + rms_unit(unit);
}

std::string names_no_file_text(const std::string& input, const char* what) {
    return shown_name(input) + " names no file to " + what;
}

std::string not_regular_text(const std::string& input) {
    return shown_name(input) + " is not a regular file: nothing is written beside it";
}

std::string not_done_text(const std::string& text, const std::string& input, const char* done) {
    return text + "; " + shown_name(input) + " is not " + done;
}

std::string nothing_done_text(const std::string& text) { return text + "; nothing is read or written"; }

std::string cannot_tell_text(const std::string& output, const std::string& input, int error_number) {
    return "cannot tell whether " + shown_name(output) + " is " + shown_name(input) + ": " +
           std::strerror(error_number);
}

std::string not_replaced_text(const std::string& output, const char* program, int error_number) {
    const std::string why = error_number != 0 ? file_problem_text("cannot read", output, error_number)
                                              : shown_name(output) + " is not an earlier output of " + program;
    return why + ", so it is not replaced (--force replaces it)";
}

std::string left_as_it_is_text(const std::string& text) { return text + "; it is left as it is"; }

std::string named_again_text(const std::string& repeat, const std::string& first) {
    return shown_name(repeat) + " is " + shown_name(first) + " named again; it is counted once";
}

std::string listed_again_text(const std::string& list, std::int64_t line, const std::string& repeat,
                              std::int64_t first_line) {
    // Column 1, as in the other list messages; first_line is the line of the list where the file
    // was first named.
    return at_place_text(list, line, 1,
                         shown_name(repeat) + " is the file named on line " + std::to_string(first_line) +
                             " again; it is counted once");
}

}  // namespace psdbands
