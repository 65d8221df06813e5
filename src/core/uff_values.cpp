// Record 12's values in the order the eight cases write them: per point the
// abscissa (uneven spacing only), then the real part and, for complex ordinates,
// the imaginary part.
#include "core/uff_values.h"

#include <algorithm>
#include <cmath>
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

// Notes the first point, numbered point, with a value that is no finite number.
inline void note_not_finite(double frequency, double psd, double imaginary, std::int64_t point, ValuesRead& read) {
    if (read.not_finite || (std::isfinite(frequency) && std::isfinite(psd) && std::isfinite(imaginary))) return;
    read.not_finite = true;
    read.not_finite_point = point;
    read.not_finite_frequency = !std::isfinite(frequency);
    read.not_finite_value = read.not_finite_frequency ? frequency : std::isfinite(psd) ? imaginary : psd;
}

// Points made from their values, in order.
class PointMaker {
  public:
    PointMaker(const FunctionHeader& header, PointRoom& room, ValuesRead& read)
        : header_(header), room_(room), read_(read), imaginary_at_(header.even ? 1 : 2),
          complex_(is_complex(header.ordinate_type)) {}

    // The point after the last one, from its values.
    void take(const double* values) {
        const double frequency =
            header_.even ? header_.abscissa_minimum + static_cast<double>(room_.stored()) * header_.abscissa_increment
                         : values[0];
        if (complex_ && values[imaginary_at_] != 0.0 && !read_.imaginary) {
            read_.imaginary = true;
            read_.imaginary_point = room_.stored() + 1;
            read_.imaginary_frequency = frequency;
            read_.imaginary_part = values[imaginary_at_];
        }
        note_not_finite(frequency, values[imaginary_at_ - 1], complex_ ? values[imaginary_at_] : 0.0,
                        room_.stored() + 1, read_);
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
    return (std::uint64_t{swapped(static_cast<std::uint32_t>(word))} << 32) |
           swapped(static_cast<std::uint32_t>(word >> 32));
}

// The IEEE 754 number of SIZE bytes at p, its most significant byte first when
// BIG_FIRST, as a double: its bytes taken as an integer of that width in the
// processor's order, put in order, then taken as a number of that width.
template <int SIZE, bool BIG_FIRST> double load_value(const unsigned char* p) {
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
    int bytes;  // of one point
    bool even;
    bool complex;
    int real_at;  // values before the real part: 1 with an abscissa, else 0
    double minimum;
    double increment;
};

// Points k = 0..count from the values at p, each of SIZE bytes, into frequency[k]
// and psd[k]; index is the first point's in the record. Notes the first imaginary
// part other than zero in read.
template <int SIZE, bool BIG_FIRST>
void take_binary_points(const unsigned char* p, std::int64_t count, const BinaryPoint& point, std::int64_t index,
                        double* frequency, double* psd, ValuesRead& read) {
    for (std::int64_t k = 0; k < count; ++k, p += point.bytes) {
        frequency[k] = point.even ? point.minimum + static_cast<double>(index + k) * point.increment
                                  : load_value<SIZE, BIG_FIRST>(p);
        psd[k] = load_value<SIZE, BIG_FIRST>(p + point.real_at * SIZE);
        double imaginary = 0.0;
        if (point.complex) {
            imaginary = load_value<SIZE, BIG_FIRST>(p + (point.real_at + 1) * SIZE);
            if (imaginary != 0.0 && !read.imaginary) {
                read.imaginary = true;
                read.imaginary_point = index + k + 1;
                read.imaginary_frequency = frequency[k];
                read.imaginary_part = imaginary;
            }
        }
        note_not_finite(frequency[k], psd[k], imaginary, index + k + 1, read);
    }
}

void take_points(const unsigned char* p, std::int64_t count, const BinaryPoint& point, bool double_precision,
                 bool big_endian, std::int64_t index, double* frequency, double* psd, ValuesRead& read) {
    if (double_precision) {
        if (big_endian)
            take_binary_points<8, true>(p, count, point, index, frequency, psd, read);
        else
            take_binary_points<8, false>(p, count, point, index, frequency, psd, read);
    } else {
        if (big_endian)
            take_binary_points<4, true>(p, count, point, index, frequency, psd, read);
        else
            take_binary_points<4, false>(p, count, point, index, frequency, psd, read);
    }
}

// Bytes within which a line that opens a dataset is told: its mark line and the
// dataset number after it, blanks after the mark included.
constexpr std::ptrdiff_t OPENING_REACH = 160;

// True when a dataset opens at p, the first byte of a line, within p..end: a
// mark line, then a dataset number line.
bool opens_dataset(const unsigned char* p, const unsigned char* end) {
    const unsigned char* const reach = end - p > OPENING_REACH ? p + OPENING_REACH : end;
    const unsigned char* const stop = find_line_end(p, reach);
    if (stop == reach || !is_dataset_mark(p, stop)) return false;
    const unsigned char* const next = stop + line_end_bytes(stop, reach);
    return next < reach && is_dataset_number_line(next, find_line_end(next, reach));
}

// The binary data of a dataset, a window at a time, each cut before the first
// line in it that opens a dataset: the bytes a dataset declares never run into
// the next one, whatever its opening line says.
class BinaryData {
  public:
    explicit BinaryData(ByteSource& bytes) : bytes_(bytes) {}

    // Up to wanted bytes from the current one, fewer where the window ends or
    // before a line that opens a dataset; none at the end of the input or at
    // such a line (then opening() is true).
    ByteSource::Window next(std::int64_t wanted) {
        const auto asked = static_cast<std::size_t>(
            std::min<std::int64_t>(wanted + OPENING_REACH, static_cast<std::int64_t>(ByteSource::CHUNK - 1)));
        const ByteSource::Window window = bytes_.window(asked);
        const std::ptrdiff_t size = window.end - window.first;
        // A window short of what was asked holds the rest of the input; otherwise
        // an opening must lie whole in it to be told.
        const bool rest = static_cast<std::size_t>(size) <= asked;
        const std::ptrdiff_t usable = std::min<std::int64_t>(wanted, rest ? size : size - OPENING_REACH);
        const unsigned char* const last = window.first + usable;
        bool line_start = line_start_;
        for (const unsigned char* p = window.first; p < last;) {
            if (line_start && opens_dataset(p, window.end)) {
                opening_ = true;
                return {window.first, p};
            }
            const unsigned char* const stop = find_line_end(p, last);
            if (stop == last) break;
            p = stop + 1;
            line_start = true;
        }
        return {window.first, last};
    }

    // Moves to at, in the window next() gave last, or at its end.
    void take(const unsigned char* first, const unsigned char* at) {
        if (at > first) line_start_ = at[-1] == '\n' || at[-1] == '\r';
        bytes_.move_to(at);
    }

    bool opening() const { return opening_; }

  private:
    ByteSource& bytes_;
    bool line_start_ = true;  // the data follows the line end of the lines before it
    bool opening_ = false;
};

}  // namespace

ValuesRead read_ascii_values(LineSource& lines, const FunctionHeader& header, std::int32_t max_points,
                             SpectrumValues& values) {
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
    const unsigned char* p = nullptr;  // in line: where the next value would start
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
        for (p = skip_blanks(line.first, line.end); p < line.end && value < value_count; p = skip_blanks(p, line.end)) {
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
    if (stop.end == DataEnd::whole) {
        stop.offset = 0;
        // Values after the last one declared, up to the closing mark, are counted.
        const auto count_from = [&](const unsigned char* q) {
            for (q = skip_blanks(q, line.end); q < line.end; q = skip_blanks(q, line.end)) {
                if (read.extra_values++ == 0) read.extra_offset = line.offset + (q - line.first);
                const unsigned char* const after = read_fortran_number(q, line.end).end;
                q = after > q ? after : q + 1;
            }
        };
        if (p != nullptr && !line.cut) count_from(p);
        while (lines.next(line)) {
            if (is_dataset_mark(line.first, line.end)) {
                read.dataset_closed = true;
                break;
            }
            if (!line.cut) count_from(line.first);
        }
    }
    room.finish();
    return read;
}

ValuesRead read_binary_values(ByteSource& bytes, const FunctionHeader& header, const DatasetOpening& opening,
                              std::int32_t max_points, SpectrumValues& values) {
    ValuesRead read;
    PointRoom room(values, max_points);
    const int per_point = values_per_point(header);
    const int size = is_double(header.ordinate_type) ? 8 : 4;
    const BinaryPoint point{per_point * size,
                            header.even,
                            is_complex(header.ordinate_type),
                            header.even ? 0 : 1,
                            header.abscissa_minimum,
                            header.abscissa_increment};
    DataStop& stop = read.stop;
    stop.value_count = header.point_count * per_point;
    // The points the record's bytes hold whole, up to those it declares.
    const std::int64_t points_held = std::min(header.point_count, opening.data_bytes / point.bytes);
    BinaryData data(bytes);
    std::int64_t taken = 0;
    while (taken < points_held) {
        if (room.at_limit()) {
            stop.end = DataEnd::too_many_points;
            break;
        }
        const ByteSource::Window window = data.next((points_held - taken) * point.bytes);
        const std::int64_t here = (window.end - window.first) / point.bytes;
        if (here == 0) {
            if (data.opening()) {
                data.take(window.first, window.end);
                break;
            }
            stop.end = bytes.failed() ? DataEnd::read_error : DataEnd::values_missing;
            stop.error_number = bytes.error_number();
            break;
        }
        const std::int32_t count = room.make_room(std::min(here, points_held - taken));
        take_points(window.first, count, point, size == 8, opening.byte_order == 2, taken, room.next_frequency(),
                    room.next_psd(), read);
        room.added(count);
        data.take(window.first, window.first + std::int64_t{count} * point.bytes);
        taken += count;
    }
    if (stop.end == DataEnd::whole && taken < header.point_count) stop.end = DataEnd::values_missing;
    stop.value = taken * per_point + 1;
    stop.offset = bytes.offset();
    // The rest of the declared bytes, up to a dataset they would run into.
    for (std::int64_t left = opening.data_bytes - taken * point.bytes; left > 0 && !data.opening();) {
        const ByteSource::Window window = data.next(left);
        if (window.first == window.end) break;
        data.take(window.first, window.end);
        left -= window.end - window.first;
    }
    read.dataset_ahead = data.opening();
    read.dataset_offset = bytes.offset();
    room.finish();
    return read;
}

bool skip_bytes(ByteSource& bytes, std::int64_t count) {
    BinaryData data(bytes);
    while (count > 0) {
        const ByteSource::Window window = data.next(count);
        if (window.first == window.end) break;
        data.take(window.first, window.end);
        count -= window.end - window.first;
    }
    return data.opening();
}

}  // namespace psdbands
