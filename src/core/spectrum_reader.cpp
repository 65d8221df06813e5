// Reads a spectrum: skips the header lines and a byte-order mark, then takes
// numbers two by two, frequency first, greedily and strictly forward, until the
// input ends, a byte stops it, or the point limit is reached.
#include "core/spectrum_reader.h"

#include <algorithm>

#include "core/byte_order_mark.h"
#include "core/byte_source.h"
#include "core/number_scan.h"
#include "core/pair_layouts.h"

namespace psdbands {

namespace {

// What a number read found at its place.
enum class NumberRead {
    number,       // at least one digit taken: value holds the number
    lost,         // only a sign, a point or both, and the input goes on: they are lost
    input_ended,  // end of input, possibly after a lone sign or point
    stray,        // a byte that can begin no number; nothing consumed
};

bool is_digit(int c) { return char_class(c) == CharClass::digit; }

// Whether the number at first, of shape, stopped at its cap on characters where
// the byte next would have gone on with it: a digit, a point before any point or
// exponent marker, a marker before any, or a sign just after the marker.
bool cut_at_cap(const unsigned char* first, const NumberShape& shape, int next) {
    if (shape.length - shape.integer_at < MAX_NUMBER_CHARS) return false;
    const bool point = shape.fraction_at > shape.integer_at + shape.integer_digits;
    const bool marker = shape.exponent_at > shape.fraction_at + shape.fraction_digits;
    const int last = first[shape.length - 1];
    if (is_digit(next)) return true;
    if (next == '.') return !point && !marker;
    if (next == 'e' || next == 'E') return !marker;
    if (next == '+' || next == '-') return last == 'e' || last == 'E';
    return false;
}

// The state of one reading: where it stands, and what the last number left behind.
class Reader {
  public:
    // Starts the source on input (a stream, or bytes and their count) and skips
    // the header lines, then a byte-order mark.
    template <typename... Input> Reader(const ReadLimits& limits, Input... input) : limits_(limits) {
        source_.start(input...);
        skip_header();
    }

    // Reads every point into frequency[0..] and psd[0..], which have room for
    // limits.max_points values each, and ends the reading.
    PointsRead read_all(double* frequency, double* psd);

    // Reads every point into values' arrays, starting with the room they already
    // have: arrays reused from file to file are allocated once, for the largest.
    void read_growing(SpectrumValues& values);

  private:
    void skip_header();

    // Stores points at frequency[stored_..] and psd[stored_..] until reading ends
    // or room points are stored; room is at most limits.max_points.
    void read_up_to(double* frequency, double* psd, std::int32_t room);

    // Ends the reading: a read error stops it where the bytes ran out, and the pair
    // that the error cut is taken back (its entries go back to 0.0).
    ReadStop finish(double* frequency, double* psd);

    int skip_whitespace();
    NumberRead read_number(double& value);
    void stop_at_stray_byte();
    void check_for_more_points();
    bool decimal_comma_ahead();

    ByteSource source_;
    const ReadLimits limits_;
    std::int32_t stored_ = 0;
    bool ended_ = false;
    ReadStop stop_;
    // True while the current byte directly follows the last character of a number
    // read by either way: a stray byte there sticks to that number ("0.5,").
    bool past_number_ = false;
    // The last number read was digits alone: no point, no exponent ("5" in "5,0").
    bool last_number_digits_only_ = false;
    // The last point stored ends where the input ended: a read error may have cut it.
    bool last_point_at_end_ = false;
};

void Reader::skip_header() {
    char line[HEADER_LINE_BUFFER];
    for (std::int32_t i = 0; i < limits_.header_lines; ++i) source_.read_line(line, HEADER_LINE_BUFFER);
    source_.skip_byte_order_mark();
}

// source.skip_whitespace(), noting that what comes after the whitespace no longer
// follows a number directly.
int Reader::skip_whitespace() {
    past_number_ = past_number_ && char_class(source_.current()) != CharClass::whitespace;
    return source_.skip_whitespace();
}

// Skips whitespace, then takes one number greedily from the current byte on.
// A number ends at the first byte that cannot continue it, or once it has taken
// MAX_NUMBER_CHARS characters after its sign; that byte stays current. value is
// the number, or 0.0 when it has no digits.
NumberRead Reader::read_number(double& value) {
    const CharClass first = char_class(skip_whitespace());
    if (first == CharClass::end) return NumberRead::input_ended;
    if (first != CharClass::digit && first != CharClass::sign && first != CharClass::point) return NumberRead::stray;

    // The sign and every character the number may take, scanned in place.
    static_assert(1 + MAX_NUMBER_CHARS < ByteSource::CHUNK, "a whole number fits the buffer");
    const ByteSource::Window window = source_.window(1 + MAX_NUMBER_CHARS);
    const NumberShape shape = scan_number(window.first, window.end);
    // The bytes past the window that number_value may read are the buffer's own.
    static_assert(NUMBER_OVERREAD <= ByteSource::OVERREAD, "a number's value is read within the buffer");
    value = has_digits(shape) ? number_value(window.first, shape) : 0.0;
    last_number_digits_only_ = shape.length == shape.integer_at + shape.integer_digits;
    source_.move_to(window.first + shape.length);
    past_number_ = has_digits(shape);
    if (has_digits(shape) && cut_at_cap(window.first, shape, source_.current())) {
        if (stop_.split_count++ == 0) stop_.split_offset = source_.offset();
    }
    if (!has_digits(shape)) return source_.current() == END_OF_INPUT ? NumberRead::input_ended : NumberRead::lost;
    return NumberRead::number;
}

// A ',' that follows a number of digits alone and runs on into digits that end at
// whitespace, a ';' or the end of the input ("5,0;0,04") is a decimal comma; one
// followed by a number with a point ("5,0.04") separates two numbers.
bool Reader::decimal_comma_ahead() {
    if (source_.current() != ',' || !past_number_ || !last_number_digits_only_) return false;
    const ByteSource::Window window = source_.window(1 + MAX_NUMBER_CHARS);
    const unsigned char* p = window.first + 1;
    if (p >= window.end || !is_digit(*p)) return false;
    while (p < window.end && is_digit(*p)) ++p;
    return p == window.end || *p == ';' || char_class(*p) == CharClass::whitespace;
}

void Reader::stop_at_stray_byte() {
    stop_.end = ReadEnd::stray_character;
    stop_.byte = static_cast<unsigned char>(source_.current());
    stop_.place = decimal_comma_ahead() ? StrayPlace::decimal_comma
                  : past_number_        ? StrayPlace::after_number
                                        : StrayPlace::number_due;
    stop_.offset = source_.offset();
    ended_ = true;
}

// With the limit reached, one more pair attempt tells whether the input holds
// another point; its values go nowhere.
void Reader::check_for_more_points() {
    skip_whitespace();
    const std::int64_t at = source_.offset();
    double ignored = 0.0;
    switch (read_number(ignored)) {
    case NumberRead::input_ended: break;
    case NumberRead::stray: stop_at_stray_byte(); break;
    case NumberRead::number:
    case NumberRead::lost:
        stop_.end = ReadEnd::too_many_points;
        stop_.offset = at;
        break;
    }
    ended_ = true;
}

void Reader::read_up_to(double* frequency, double* psd, std::int32_t room) {
    while (!ended_) {
        if (stored_ == limits_.max_points) {
            check_for_more_points();
            return;
        }
        if (stored_ == room) return;
        if (limits_.way == ReadWay::pair_layouts_first) {
            const PairsTaken taken = take_pairs_by_layout(source_, frequency + stored_, psd + stored_, room - stored_);
            if (taken.count > 0) {
                // It stops just past a pair, which a byte of the input follows.
                past_number_ = true;
                last_number_digits_only_ = taken.last_digits_only;
                last_point_at_end_ = false;
                stored_ += taken.count;
                continue;
            }
        }
        const NumberRead first = read_number(frequency[stored_]);
        if (first == NumberRead::input_ended) {
            ended_ = true;
            return;
        }
        if (first == NumberRead::stray) {
            stop_at_stray_byte();
            return;
        }
        // A frequency without a PSD value keeps 0.0 there; so does a lost sign or point.
        psd[stored_] = 0.0;
        const NumberRead second = first == NumberRead::number ? read_number(psd[stored_]) : first;
        last_point_at_end_ = first == NumberRead::number && source_.current() == END_OF_INPUT;
        ++stored_;
        // The input ends after a frequency: its PSD value counts as 0.
        stop_.psd_missing = first == NumberRead::number && second == NumberRead::input_ended;
        if (second == NumberRead::stray) {
            stop_at_stray_byte();
            stop_.psd_missing = true;
            return;
        }
    }
}

ReadStop Reader::finish(double* frequency, double* psd) {
    ended_ = true;
    if (!source_.failed()) return stop_;
    // The bytes read end where the error struck: a pair that reaches that end may
    // be cut short ("1218.5" read as "1218"), and is not kept.
    const ReadStop splits = stop_;
    stop_ = ReadStop{};
    stop_.split_offset = splits.split_offset;
    stop_.split_count = splits.split_count;
    stop_.end = ReadEnd::read_error;
    stop_.error_number = source_.error_number();
    stop_.offset = source_.offset();
    if (stored_ > 0 && last_point_at_end_) {
        --stored_;
        frequency[stored_] = 0.0;
        psd[stored_] = 0.0;
        stop_.cut_pair_dropped = true;
    }
    return stop_;
}

PointsRead Reader::read_all(double* frequency, double* psd) {
    read_up_to(frequency, psd, std::max(limits_.max_points, std::int32_t{0}));
    const ReadStop stop = finish(frequency, psd);
    return {stored_, stop};
}

void Reader::read_growing(SpectrumValues& values) {
    const std::int32_t max_points = limits_.max_points;
    // Room grows by doubling from a size that holds the usual file in one step.
    constexpr std::int32_t FIRST_ROOM = 4096;
    const auto had =
        static_cast<std::int32_t>(std::min<std::size_t>(std::min(values.frequency.capacity(), values.psd.capacity()),
                                                        static_cast<std::size_t>(max_points > 0 ? max_points : 0)));
    std::int32_t room = std::min(max_points, std::max(had, FIRST_ROOM));
    for (;;) {
        room = std::max(room, std::int32_t{0});
        values.frequency.resize(static_cast<std::size_t>(room));
        values.psd.resize(static_cast<std::size_t>(room));
        read_up_to(values.frequency.data(), values.psd.data(), room);
        if (ended_ || room == max_points) break;
        room = max_points - room > room ? 2 * room : max_points;
    }
    values.stop = finish(values.frequency.data(), values.psd.data());
    values.frequency.resize(static_cast<std::size_t>(stored_));
    values.psd.resize(static_cast<std::size_t>(stored_));
}

}  // namespace

// Each reader lives on the stack (its buffer is 64 KiB): no allocation per read.
PointsRead read_points(std::FILE* stream, double* frequency, double* psd, const ReadLimits& limits) {
    return Reader(limits, stream).read_all(frequency, psd);
}

PointsRead read_points(const unsigned char* bytes, std::size_t size, double* frequency, double* psd,
                       const ReadLimits& limits) {
    return Reader(limits, bytes, size).read_all(frequency, psd);
}

void read_spectrum_values(std::FILE* stream, const ReadLimits& limits, SpectrumValues& values) {
    Reader(limits, stream).read_growing(values);
}

SpectrumValues read_spectrum_values(const unsigned char* bytes, std::size_t size, const ReadLimits& limits) {
    SpectrumValues values;
    Reader(limits, bytes, size).read_growing(values);
    return values;
}

}  // namespace psdbands
