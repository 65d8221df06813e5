// A delimited text of a time history: a time column (the first) and channels, or
// channels alone at a rate given; header lines and decimal commas as the
// measured-file reader takes them. A text is held whole: its numbers take more
// room as text than as values.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/column_choice.h"
#include "core/messages.h"
#include "core/number_scan.h"
#include "core/psd_units.h"
#include "core/shown_number.h"
#include "core/text_layout.h"
#include "psd/time_reader.h"

namespace psdbands {

namespace {

// The relative departure of a time step from the mean step beyond which the times
// are not evenly spaced.
constexpr double UNEVEN_STEP = 1e-6;

// Lowercase, without a bracketed unit after it: "Mic 01 (Pa)" gives "mic 01".
std::string bare_name(const std::string& name) {
    // The name loses everything from its first '(' on, then its trailing whitespace, then its
    // case. A header name and a chosen name both pass through here, so "MIC 01" or "mic 01 (V)"
    // matches the header "Mic 01 (Pa)".
    std::string bare = name;
    const std::size_t open = bare.find('(');
    if (open != std::string::npos) bare.erase(open);
    while (!bare.empty() && std::isspace(static_cast<unsigned char>(bare.back()))) bare.pop_back();
    for (char& c : bare) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return bare;
}

// The unit in brackets at the end of a header's name: "Mic 01 (Pa)" gives "Pa".
std::string bracketed_unit(const std::string& name) {
    // The last '(' and the last ')' are taken, so "A (x) (Pa)" gives "Pa". Text after the ')' is
    // not checked. There is no unit when either bracket is missing or ')' comes first.
    const std::size_t open = name.rfind('(');
    const std::size_t close = name.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return "";
    return name.substr(open + 1, close - open - 1);
}

// Empty text is no number, so an empty choice is looked up as a name.
bool all_digits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

bool read_text_time(std::FILE* file, const std::string& path, const TimeReadOptions& options, TimeReceiver& receiver,
                    std::string& problem) {
    // The whole file is read into one string before any parsing.
    std::string bytes;
    char chunk[1 << 16];
    // A read of 0 bytes ends the loop at the end of the file or on an error; ferror then tells the
    // two apart.
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, got);
    if (std::ferror(file)) {
        problem = file_problem_text("cannot read", path, errno);
        return false;
    }
    const std::size_t size = bytes.size();
    // The zero bytes lie beyond end, so lines are still found only in the file's own bytes. A
    // field ending at the last byte can still be read past safely.
    bytes.append(static_cast<std::size_t>(NUMBER_OVERREAD) + 1, '\0');  // field_value reads past a field
    const auto* first = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = first + size;
    // The layout is judged from at most LAYOUT_BYTES bytes. The last argument tells whether those
    // bytes are the whole file.
    const TextLayout layout = find_text_layout(first, first + std::min(size, LAYOUT_BYTES), size <= LAYOUT_BYTES);
    if (!layout.data_found) {
        problem = path + ": holds no line of numbers; a time history is a time column and channels, "
                         "or channels with --rate";
        return false;
    }
    // Without --rate, column 1 is the time and channels start at column 2. With --rate, every
    // column is a channel, counted from 1.
    const bool timed = !options.rate.has_value();
    const int first_channel = timed ? 2 : 1;
    // The header's names: from its last line that is no comment.
    std::vector<std::string> names;
    // The header lines are searched from the last upward, and the nearest one that is not a
    // comment gives the names. With no such line, names stays empty and columns can be chosen only
    // by number.
    for (auto line = layout.header.rbegin(); line != layout.header.rend(); ++line)
        if (!line->comment) {
            names = header_names(line->text, layout.delimiter, layout.column_count);
            break;
        }
    // The channels: as chosen, else every column after the time.
    std::vector<int> columns;
    if (options.columns.empty()) {
        for (int c = first_channel; c <= layout.column_count; ++c) columns.push_back(c);
    } else {
        for (const std::string& chosen : options.columns) {
            int column = 0;
            if (all_digits(chosen)) {
                // A choice of more than six digits becomes 9999999, so stoi cannot overflow an
                // int. "0" gives 0. The range check below turns both away. A column chosen twice
                // is read twice, as two channels.
                column = std::stoi(chosen.size() > 6 ? std::string("9999999") : chosen);
            } else {
                for (std::size_t i = 0; i < names.size(); ++i)
                    if (names[i] == chosen || bare_name(names[i]) == bare_name(chosen)) {
                        column = static_cast<int>(i) + 1;
                        break;
                    }
                if (column == 0) {
                    problem = path + ": no column is named '" + chosen + "'" +
                              (names.empty() ? std::string(" (the file names none)") : "") +
                              "; --columns names channels by number from 1 or by their header's name";
                    return false;
                }
            }
            if (column < 1 || column > layout.column_count) {
                problem = path + ": has " + std::to_string(layout.column_count) + " columns, no column " + chosen;
                return false;
            }
            if (timed && column == 1) {
                problem = path + ": column 1 holds the time; --columns names the channels (or give --rate "
                                 "when the file has no time column)";
                return false;
            }
            columns.push_back(column);
        }
    }
    // This happens only with no --columns, a time column and no column after it.
    if (columns.empty()) {
        problem = path + ": holds a time column alone; a channel is needed (or give --rate when the file has "
                         "no time column)";
        return false;
    }
    const bool comma = takes_decimal_comma(layout.delimiter);
    std::vector<double> samples;
    std::vector<double> times;
    std::vector<std::int64_t> line_of;  // each frame's line
    std::vector<FieldSpan> fields(static_cast<std::size_t>(layout.column_count) + 1);
    std::int64_t line_number = layout.data_line;
    // Lines that are not data are let through only after the last data line, such as a footer. One
    // followed by more data refuses the file. Blank and comment lines never count.
    std::int64_t stray_line = 0;  // the first line after the data began that is no data
    const unsigned char* p = first + layout.data_offset;
    while (p < end) {
        const unsigned char* stop = find_line_end(p, end);
        const unsigned char* next = stop < end ? stop + line_end_bytes(stop, end) : end;
        if (!is_blank(p, stop) && !is_comment(p, stop)) {
            const int count = split_fields(p, stop, layout.delimiter, fields.data(), static_cast<int>(fields.size()));
            // A line with fewer fields than the layout's columns is not data.
            bool data = count >= layout.column_count;
            const auto value_of = [&](int column, double& value) {
                const FieldSpan& field = fields[static_cast<std::size_t>(column - 1)];
                const FieldNumber number = field_number(field, comma);
                if (!number.found) return false;
                value = field_value(field, number);
                return true;
            };
            double time = 0.0;
            if (data && timed) data = value_of(1, time);
            // The count is kept so that the samples of a line that fails partway can be dropped at
            // the resize below.
            const std::size_t before = samples.size();
            for (std::size_t c = 0; data && c < columns.size(); ++c) {
                double value = 0.0;
                data = value_of(columns[c], value);
                if (data) samples.push_back(value);
            }
            // The line had every field, but a chosen field would not parse as a number. bare_name
            // lowercases and trims the word, so "NaN", "INF" or "Infinity" refuse the file at this
            // line's frame. Other text only makes the line a stray. Only the chosen channel
            // columns are examined.
            if (!data && count >= layout.column_count) {
                // A field that names a value that is no number is a fault of the data.
                for (std::size_t c = 0; c < columns.size(); ++c) {
                    const std::string word = bare_name(field_text(fields[static_cast<std::size_t>(columns[c] - 1)]));
                    const double named = word == "nan" || word == "-nan" || word == "+nan"       ? std::nan("")
                                         : word == "inf" || word == "+inf" || word == "infinity" ? HUGE_VAL
                                         : word == "-inf" || word == "-infinity"                 ? -HUGE_VAL
                                                                                                 : 0.0;
                    if (named != 0.0) {
                        problem = at_place_text(
                            path, line_number, 1,
                            sample_fault_text(named, static_cast<std::int64_t>(line_of.size()) + 1, c, columns.size()) +
                                "; no PSD is computed from the file");
                        return false;
                    }
                }
            }
            if (!data) {
                // Only this line's samples are removed. The frames already taken stay.
                samples.resize(before);
                if (stray_line == 0) stray_line = line_number;
            } else {
                if (stray_line != 0) {
                    problem = at_place_text(path, stray_line, 1,
                                            "a line that is not data among the data; no PSD is computed from the file");
                    return false;
                }
                if (timed) times.push_back(time);
                line_of.push_back(line_number);
            }
        }
        ++line_number;
        p = next;
    }
    const std::size_t channels = columns.size();
    // Each data line added exactly one sample per channel, so the division is exact.
    const std::int64_t frames = static_cast<std::int64_t>(samples.size() / channels);
    TimeGroup group;
    group.source = path;
    group.frames = frames;
    if (timed) {
        if (frames < 2) {
            problem = path + ": holds " + std::to_string(frames) + " line of data; a rate needs two times at least";
            return false;
        }
        // The mean step is the span over the gaps. For example, 1000 times from 0 to 0.999 give
        // 0.999 / 999 = 0.001 s, a rate of 1000. The test also turns away a NaN step and a step so
        // small that its reciprocal overflows.
        const double step = (times.back() - times.front()) / static_cast<double>(frames - 1);
        if (!(step > 0.0) || !std::isfinite(1.0 / step)) {
            problem = path + ": its times do not increase (from " + shown_general(times.front(), 10) + " to " +
                      shown_general(times.back(), 10) + "); the sampling rate would not be above 0";
            return false;
        }
        for (std::size_t i = 1; i < times.size(); ++i) {
            const double gap = times[i] - times[i - 1];
            // With a step of 0.001, each gap may differ from it by 1e-9 at most. The message
            // points at the line of the later time.
            if (std::fabs(gap - step) > UNEVEN_STEP * step) {
                problem = at_place_text(path, line_of[i], 1,
                                        "the time steps from " + shown_general(times[i - 1], 12) + " to " +
                                            shown_general(times[i], 12) + " s, " + shown_general(gap, 6) +
                                            " s where the mean step is " + shown_general(step, 6) +
                                            " s: the times are not evenly spaced (beyond a relative 1e-6); column 1 is "
                                            "taken as the time, --rate FS reads a file without one");
                return false;
            }
        }
        group.rate = 1.0 / step;
    } else {
        group.rate = *options.rate;
    }
    for (int column : columns) {
        // A column beyond the header's names is called "column N".
        const std::string name = static_cast<std::size_t>(column) <= names.size()
                                     ? names[static_cast<std::size_t>(column - 1)]
                                     : "column " + std::to_string(column);
        const std::string unit = bracketed_unit(name);
        // The name before the last '(' is kept and its trailing spaces removed. The unit passes
        // through understood_units, and its amplitude part is kept.
        std::string bare = unit.empty() ? name : name.substr(0, name.rfind('('));
        while (!bare.empty() && bare.back() == ' ') bare.pop_back();
        group.channels.push_back({bare, unit.empty() ? "" : understood_units(unit).amplitude});
    }
    // start comes only after every check above. Each earlier failure returns false, and the
    // receiver hears nothing of the file.
    receiver.start(group);
    // A sample that parsed but is not finite is told through finish, after start, and no frames
    // are handed on. For example, with 3 channels, index 7 is frame 3 (line_of[2]) of channel 2.
    const std::size_t bad = first_non_finite(samples.data(), samples.size());
    if (bad < samples.size()) {
        receiver.finish(at_place_text(
            path, line_of[bad / channels], 1,
            sample_fault_text(samples[bad], static_cast<std::int64_t>(bad / channels) + 1, bad % channels, channels) +
                "; no PSD is computed from the file"));
        return true;
    }
    // 20,000 frames go as blocks of 8,192, 8,192 and 3,616.
    for (std::size_t at = 0; at < static_cast<std::size_t>(frames); at += TIME_BLOCK_FRAMES) {
        const std::size_t count = std::min<std::size_t>(TIME_BLOCK_FRAMES, static_cast<std::size_t>(frames) - at);
        receiver.frames(samples.data() + at * channels, count);
    }
    receiver.finish("");
    return true;
}

}  // namespace psdbands
