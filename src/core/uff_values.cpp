// Record 12's values in the order the eight cases write them: per point the
// abscissa (uneven spacing only), then the real part and, for complex ordinates,
// the imaginary part.
#include "core/uff_values.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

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

// The bytes of word in the other order.
inline std::uint32_t swapped(std::uint32_t word) {
    return (word >> 24) | ((word >> 8) & 0x0000FF00u) | ((word << 8) & 0x00FF0000u) | (word << 24);
}
inline std::uint64_t swapped(std::uint64_t word) {
    return (std::uint64_t{swapped(static_cast<std::uint32_t>(word))} << 32) | swapped(static_cast<std::uint32_t>(word >> 32));
}

// The IEEE 754 number of SIZE bytes at p, its most significant byte first when
// BIG_FIRST, as a double: its bytes taken as an integer of that width in the
// processor's order, put in order, then taken as a number of that width.
template <int SIZE, bool BIG_FIRST>
double load_value(const unsigned char* p) {
    using Word = std::conditional_t<SIZE == 4, std::uint32_t, std::uint64_t>;
    using Number = std::conditional_t<SIZE == 4, float, double>;
    static_assert(sizeof(Word) == SIZE && sizeof(Number) == SIZE, "IEEE 754 numbers of four and eight bytes");
    Word word;
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ || __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
    std::memcpy(&word, p, SIZE);
    constexpr bool BIG_PROCESSOR = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;
    if constexpr (BIG_FIRST != BIG_PROCESSOR) word = swapped(word);
#else
    word = 0;
    for (int i = 0; i < SIZE; ++i) word = static_cast<Word>(word << 8 | p[BIG_FIRST ? i : SIZE - 1 - i]);
#endif
    Number value;
    std::memcpy(&value, &word, SIZE);
    return value;
}

// Where a binary point's values stand and what makes its abscissa.
struct BinaryPoint {
    int bytes;         // of one point
    bool even;
    bool complex;
    int real_at;       // values before the real part: 1 with an abscissa, else 0
    double minimum;
    double increment;
};

// Points k = 0..count from the values at p, each of SIZE bytes, into frequency[k]
// and psd[k]; index is the first point's in the record. Notes the first imaginary
// part other than zero in read.
template <int SIZE, bool BIG_FIRST>
void take_binary_points(const unsigned char* p, std::int64_t count, const BinaryPoint& point,
                        std::int64_t index, double* frequency, double* psd, ValuesRead& read) {
    for (std::int64_t k = 0; k < count; ++k, p += point.bytes) {
        frequency[k] = point.even ? point.minimum + static_cast<double>(index + k) * point.increment
                                  : load_value<SIZE, BIG_FIRST>(p);
        psd[k] = load_value<SIZE, BIG_FIRST>(p + point.real_at * SIZE);
        if (point.complex) {
            const double imaginary = load_value<SIZE, BIG_FIRST>(p + (point.real_at + 1) * SIZE);
            if (imaginary != 0.0 && !read.imaginary) {
                read.imaginary = true;
                read.imaginary_point = index + k + 1;
                read.imaginary_frequency = frequency[k];
                read.imaginary_part = imaginary;
            }
        }
    }
}

void take_points(const unsigned char* p, std::int64_t count, const BinaryPoint& point, bool double_precision,
                 bool big_endian, std::int64_t index, double* frequency, double* psd, ValuesRead& read) {
    if (double_precision) {
        if (big_endian) take_binary_points<8, true>(p, count, point, index, frequency, psd, read);
        else take_binary_points<8, false>(p, count, point, index, frequency, psd, read);
    } else {
        if (big_endian) take_binary_points<4, true>(p, count, point, index, frequency, psd, read);
        else take_binary_points<4, false>(p, count, point, index, frequency, psd, read);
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
    const int per_point = values_per_point(header);
    const int size = is_double(header.ordinate_type) ? 8 : 4;
    const BinaryPoint point{per_point * size, header.even, is_complex(header.ordinate_type), header.even ? 0 : 1,
                            header.abscissa_minimum, header.abscissa_increment};
    DataStop& stop = read.stop;
    stop.value_count = header.point_count * per_point;
    // The points the record's bytes hold whole, up to those it declares.
    const std::int64_t points_held = std::min(header.point_count, opening.data_bytes / point.bytes);
    std::int64_t taken = 0;
    while (taken < points_held) {
        if (room.at_limit()) {
            stop.end = DataEnd::too_many_points;
            break;
        }
        ByteSource::Window window = bytes.buffered();
        if (window.end - window.first < point.bytes) window = bytes.window(static_cast<std::size_t>(point.bytes - 1));
        const std::int64_t here = (window.end - window.first) / point.bytes;
        if (here == 0) {
            stop.end = bytes.failed() ? DataEnd::read_error : DataEnd::values_missing;
            stop.error_number = bytes.error_number();
            break;
        }
        const std::int32_t count = room.make_room(std::min(here, points_held - taken));
        take_points(window.first, count, point, size == 8, opening.byte_order == 2, taken, room.next_frequency(),
                    room.next_psd(), read);
        room.added(count);
        bytes.move_to(window.first + std::int64_t{count} * point.bytes);
        taken += count;
    }
    if (stop.end == DataEnd::whole && taken < header.point_count) stop.end = DataEnd::values_missing;
    stop.value = taken * per_point + 1;
    stop.offset = bytes.offset();
    bytes_read = taken * point.bytes;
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
