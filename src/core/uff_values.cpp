// Record 12's values in the order the eight cases write them: per point the
// abscissa (uneven spacing only), then the real part and, for complex ordinates,
// the imaginary part.
#include "core/uff_values.h"

#include <algorithm>
#include <cstring>

#include "core/fortran_number.h"
#include "core/point_room.h"
#include "core/text_layout.h"

namespace psdbands {

namespace {

// Values per point, at most three: abscissa, real part, imaginary part.
constexpr int MOST_VALUES_PER_POINT = 3;

int values_per_point(const FunctionHeader& header) {
    return (header.even ? 0 : 1) + (is_complex(header.ordinate_type) ? 2 : 1);
}

// Points made from their values, in order.
class PointMaker {
  public:
    PointMaker(const FunctionHeader& header, PointRoom& room, ValuesRead& read)
        : header_(header), room_(room), read_(read), imaginary_at_(header.even ? 1 : 2),
          complex_(is_complex(header.ordinate_type)) {}

    // The point after the last one, from its values.
    void take(const double* values) {
        const double frequency = header_.even
                                     ? header_.abscissa_minimum + static_cast<double>(room_.stored()) *
                                                                      header_.abscissa_increment
                                     : values[0];
        if (complex_ && values[imaginary_at_] != 0.0 && !read_.imaginary) {
            read_.imaginary = true;
            read_.imaginary_point = room_.stored() + 1;
            read_.imaginary_frequency = frequency;
            read_.imaginary_part = values[imaginary_at_];
        }
        room_.room_left();
        room_.add(frequency, values[imaginary_at_ - 1]);
    }

  private:
    const FunctionHeader& header_;
    PointRoom& room_;
    ValuesRead& read_;
    const int imaginary_at_;  // the real part comes just before it
    const bool complex_;
};

// A value of size bytes, in the byte order given, as a double: the bytes gathered
// into an integer of their width, then taken as an IEEE 754 number of that width.
template <int SIZE, bool BIG_FIRST>
double load_value(const unsigned char* p) {
    std::uint64_t word = 0;
    for (int i = 0; i < SIZE; ++i) {
        const int at = BIG_FIRST ? i : SIZE - 1 - i;
        word = word << 8 | p[at];
    }
    if constexpr (SIZE == 4) {
        const auto bits = static_cast<std::uint32_t>(word);
        float value;
        static_assert(sizeof value == 4, "an IEEE 754 single is four bytes");
        std::memcpy(&value, &bits, sizeof value);
        return value;
    } else {
        double value;
        static_assert(sizeof value == 8, "an IEEE 754 double is eight bytes");
        std::memcpy(&value, &word, sizeof value);
        return value;
    }
}

// Points from count * per_point values at p, each of size bytes.
template <int SIZE, bool BIG_FIRST>
void take_binary_points(const unsigned char* p, std::int64_t count, int per_point, PointMaker& maker) {
    double values[MOST_VALUES_PER_POINT];
    for (std::int64_t k = 0; k < count; ++k) {
        for (int v = 0; v < per_point; ++v) values[v] = load_value<SIZE, BIG_FIRST>(p + v * SIZE);
        maker.take(values);
        p += per_point * SIZE;
    }
}

void take_points(const unsigned char* p, std::int64_t count, int per_point, bool double_precision,
                 bool big_endian, PointMaker& maker) {
    if (double_precision) {
        if (big_endian) take_binary_points<8, true>(p, count, per_point, maker);
        else take_binary_points<8, false>(p, count, per_point, maker);
    } else {
        if (big_endian) take_binary_points<4, true>(p, count, per_point, maker);
        else take_binary_points<4, false>(p, count, per_point, maker);
    }
}

}  // namespace

ValuesRead read_ascii_values(LineSource& lines, const FunctionHeader& header,
                             std::int32_t max_points, SpectrumValues& values) {
    ValuesRead read;
    PointRoom room(values, max_points);
    PointMaker maker(header, room, read);
    const int per_point = values_per_point(header);
    const std::int64_t value_count = header.point_count * per_point;
    double point[MOST_VALUES_PER_POINT];
    int in_point = 0;
    std::int64_t value = 0;
    DataStop& stop = read.stop;
    stop.value_count = value_count;
    TextLine line{};
    while (value < value_count && stop.end == DataEnd::whole) {
        if (!lines.next(line)) {
            stop.end = lines.bytes().failed() ? DataEnd::read_error : DataEnd::values_missing;
            stop.offset = lines.bytes().offset();
            stop.error_number = lines.bytes().error_number();
            break;
        }
        if (is_dataset_mark(line.first, line.end)) {
            read.dataset_closed = true;
            stop.end = DataEnd::values_missing;
            stop.offset = line.offset;
            break;
        }
        for (const unsigned char* p = skip_blanks(line.first, line.end); p < line.end && value < value_count;
             p = skip_blanks(p, line.end)) {
            stop.offset = line.offset + (p - line.first);
            if (in_point == 0 && room.at_limit()) {
                stop.end = DataEnd::too_many_points;
                break;
            }
            const FortranNumber number = read_fortran_number(p, line.end);
            if (!number.found) {
                stop.end = DataEnd::not_a_number;
                stop.field.assign(p, number.end);
                break;
            }
            point[in_point++] = number.value;
            ++value;
            p = number.end;
            if (in_point == per_point) {
                maker.take(point);
                in_point = 0;
            }
        }
    }
    stop.value = value + 1;
    if (stop.end == DataEnd::whole) stop.offset = 0;
    room.finish();
    return read;
}

ValuesRead read_binary_values(ByteSource& bytes, const FunctionHeader& header,
                              const DatasetOpening& opening, std::int32_t max_points,
                              SpectrumValues& values, std::int64_t& bytes_read) {
    ValuesRead read;
    PointRoom room(values, max_points);
    PointMaker maker(header, room, read);
    const int per_point = values_per_point(header);
    const int size = is_double(header.ordinate_type) ? 8 : 4;
    const int point_bytes = per_point * size;
    const bool big_endian = opening.byte_order == 2;
    DataStop& stop = read.stop;
    stop.value_count = header.point_count * per_point;
    // The points the record's bytes hold whole, up to those it declares.
    const std::int64_t points_held = std::min(header.point_count, opening.data_bytes / point_bytes);
    std::int64_t taken = 0;
    while (taken < points_held) {
        if (room.at_limit()) {
            stop.end = DataEnd::too_many_points;
            break;
        }
        ByteSource::Window window = bytes.buffered();
        if (window.end - window.first < point_bytes) window = bytes.window(static_cast<std::size_t>(point_bytes - 1));
        const std::int64_t here = (window.end - window.first) / point_bytes;
        if (here == 0) {
            stop.end = bytes.failed() ? DataEnd::read_error : DataEnd::values_missing;
            stop.error_number = bytes.error_number();
            break;
        }
        const std::int64_t count = std::min({here, points_held - taken,
                                             static_cast<std::int64_t>(max_points) - room.stored()});
        take_points(window.first, count, per_point, size == 8, big_endian, maker);
        bytes.move_to(window.first + count * point_bytes);
        taken += count;
    }
    if (stop.end == DataEnd::whole && taken < header.point_count) stop.end = DataEnd::values_missing;
    stop.value = taken * per_point + 1;
    stop.offset = bytes.offset();
    bytes_read = taken * point_bytes;
    room.finish();
    return read;
}

void skip_bytes(ByteSource& bytes, std::int64_t count) {
    while (count > 0) {
        ByteSource::Window window = bytes.buffered();
        if (window.first == window.end) return;
        const std::int64_t here = std::min<std::int64_t>(count, window.end - window.first);
        bytes.move_to(window.first + here);
        count -= here;
    }
}

}  // namespace psdbands
