// The data lines of a delimited text, line by line the slow way and a learned
// layout at a time the fast way.
#include "core/delimited_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/line_layouts.h"
#include "core/point_room.h"
#include "core/text_layout.h"

namespace psdbands {

namespace {

// What one line holds in the chosen columns.
struct LineRead {
    bool data;         // both chosen fields hold numbers
    DataStop problem;  // otherwise, what is wrong first, in column order
    FieldSpan frequency_field;
    FieldSpan psd_field;
    FieldNumber frequency;
    FieldNumber psd;
};

class DelimitedReader {
  public:
    DelimitedReader(LineSource& lines, const TextLayout& layout, const ResolvedColumns& columns)
        : lines_(lines), delimiter_(layout.delimiter), comma_(takes_decimal_comma(layout.delimiter)), columns_(columns),
          fields_(static_cast<std::size_t>(std::max(columns.frequency, columns.psd))) {}

    LineRead read_line(const TextLine& line) {
        LineRead read{};
        const int count =
            split_fields(line.first, line.end, delimiter_, fields_.data(), static_cast<int>(fields_.size()));
        const auto field_in = [&](std::int32_t column, FieldSpan& field, FieldNumber& number) {
            if (column > count) {
                read.problem.end = DataEnd::missing_column;
                read.problem.offset = line.offset;
                read.problem.column = column;
                read.problem.columns_on_line = count;
                return false;
            }
            field = fields_[static_cast<std::size_t>(column - 1)];
            number = field_number(field, comma_);
            if (!number.found) {
                const bool quoted = field.first > line.first && field.first[-1] == '"';
                number = grouped_field_number(field, delimiter_, quoted);
            }
            if (number.found) return true;
            read.problem.end = DataEnd::not_a_number;
            read.problem.offset = line.offset + (field.first - line.first);
            read.problem.column = column;
            read.problem.field = field_text(field);
            return false;
        };
        read.data = field_in(columns_.frequency, read.frequency_field, read.frequency) &&
                    field_in(columns_.psd, read.psd_field, read.psd);
        return read;
    }

    // True when a line after the current one holds data, or opens like a number
    // (whatever its delimiter, its thousands separators or its length): a line
    // that is not data then stops reading instead of opening a footer.
    bool data_follows() {
        TextLine line{};
        while (lines_.next(line)) {
            if (is_blank(line.first, line.end) || is_comment(line.first, line.end)) continue;
            if (opens_like_number(line.first, line.end)) return true;
            if (!line.cut && read_line(line).data) return true;
        }
        return false;
    }

  private:
    LineSource& lines_;
    const Delimiter delimiter_;
    const bool comma_;
    const ResolvedColumns& columns_;
    std::vector<FieldSpan> fields_;
};

}  // namespace

void read_delimited(LineSource& lines, const TextLayout& layout, const ResolvedColumns& columns,
                    std::int32_t max_points, ReadWay way, MeasuredSpectrum& spectrum) {
    lines.ahead();
    lines.skip_to(layout.data_offset);
    DelimitedReader reader(lines, layout, columns);
    PointRoom room(spectrum.values, max_points);
    DataStop stop;
    LineLayout line_layout{};
    bool have_layout = false;
    bool last_point_unended = false;  // the last point's line ends where the input ended
    TextLine line{};
    for (;;) {
        if (have_layout) {
            const std::int32_t taken = take_lines_by_layout(lines.bytes(), line_layout, room.next_frequency(),
                                                            room.next_psd(), room.room_left());
            room.added(taken);
            if (taken > 0) last_point_unended = false;
        }
        if (!lines.next(line)) break;
        if (line.cut) {
            // A long line in a footer ends the data like any other line there; one
            // that opens like a number is data gone wrong.
            stop.end = DataEnd::long_line;
            stop.offset = line.offset;
            const bool damaged = opens_like_number(line.first, line.end);  // before the lines move on
            const Delimiter own = delimiter_of(line.first, line.end);
            if (own != layout.delimiter && starts_with_two_numbers(line.first, line.end)) {
                stop.line_delimiter = delimiter_char(own);
                stop.data_delimiter = delimiter_char(layout.delimiter);
            }
            stop.data_follows = reader.data_follows();
            if (!damaged && !stop.data_follows) stop = {};
            break;
        }
        if (is_blank(line.first, line.end) || is_comment(line.first, line.end)) continue;
        const LineRead read = reader.read_line(line);
        if (!read.data) {
            stop = read.problem;
            const bool damaged = opens_like_number(line.first, line.end);  // before the lines move on
            const Delimiter own = delimiter_of(line.first, line.end);
            if (own != layout.delimiter && starts_with_two_numbers(line.first, line.end)) {
                stop.line_delimiter = delimiter_char(own);
                stop.data_delimiter = delimiter_char(layout.delimiter);
            }
            stop.data_follows = reader.data_follows();
            if (!damaged && !stop.data_follows) stop = {};
            break;
        }
        if (room.at_limit()) {
            stop.end = DataEnd::too_many_points;
            stop.offset = line.offset;
            break;
        }
        // The first number read without its thousands separators is told.
        if (spectrum.grouped_offset < 0 && (read.frequency.grouped || read.psd.grouped)) {
            const FieldSpan& field = read.frequency.grouped ? read.frequency_field : read.psd_field;
            spectrum.grouped_offset = line.offset + (field.first - line.first);
            spectrum.grouped_field = field_text(field);
        }
        room.room_left();
        room.add(field_value(read.frequency_field, read.frequency), field_value(read.psd_field, read.psd));
        last_point_unended = line.after == line.end;
        // A layout is never learned from numbers with thousands separators: they are
        // read from a copy without them, and only the plain way makes it.
        if (way == ReadWay::pair_layouts_first && !read.frequency.grouped && !read.psd.grouped)
            have_layout = learn_line_layout(line.first, static_cast<int>(line.after - line.first), read.frequency_field,
                                            read.frequency, read.psd_field, read.psd, line_layout);
    }
    ByteSource& bytes = lines.bytes();
    ReadStop& end = spectrum.values.stop;
    end = ReadStop{};
    if (bytes.failed()) {
        // The bytes read end where the error struck: a line that reaches that end
        // may be cut short, and its point is not kept.
        stop = DataStop{};
        stop.end = DataEnd::read_error;
        stop.offset = bytes.offset();
        stop.error_number = bytes.error_number();
        end.end = ReadEnd::read_error;
        end.error_number = stop.error_number;
        if (room.stored() > 0 && last_point_unended) {
            room.drop_last();
            end.cut_pair_dropped = true;
        }
    } else if (stop.end == DataEnd::too_many_points) {
        end.end = ReadEnd::too_many_points;
    } else if (stop.end != DataEnd::whole) {
        end.end = ReadEnd::stray_character;
    }
    end.offset = stop.offset;
    room.finish();
    spectrum.stop = stop;
}

}  // namespace psdbands
