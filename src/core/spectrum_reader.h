// Reading a spectrum: free-format decimal numbers taken two by two, frequency (Hz)
// then PSD (EU^2/Hz), in input order, from a stream or from bytes in memory, up
// to a point limit the caller sets; and how the reading ended, and where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace psdbands {

inline constexpr int HEADER_LINE_BUFFER = 320;  // one header read stores at most 319 characters

// How reading ended. Anything but end_of_input means the rest of the input was
// not read; the points before the stop are stored as usual.
enum class ReadEnd {
    end_of_input,     // the whole input was read
    stray_character,  // a byte that can begin no number, where a number is due
    too_many_points,  // the point limit reached and another point follows
    read_error,       // the stream failed other than at its end
};

// What was found at a stray byte, for the words of the message.
enum class StrayPlace {
    number_due,     // where a frequency was due, after whitespace or at the start
    after_number,   // directly after the last character of a number ("0.5,")
    decimal_comma,  // a ',' between the digits of one number ("0,04"): a decimal comma
};

struct ReadStop {
    ReadEnd end = ReadEnd::end_of_input;
    // Bytes from the start of the input to the stray byte, to the first byte of the
    // point past the limit, or to where the read failed (the count of bytes read).
    std::int64_t offset = 0;
    unsigned char byte = 0;  // the stray byte
    StrayPlace place = StrayPlace::number_due;
    int error_number = 0;  // errno of a read error
    // The last point stored has a frequency and no PSD value, which counts as 0:
    // reading stopped, or the input ended, where its PSD value was due.
    bool psd_missing = false;
    // A read error cut the pair being read; it is not stored.
    bool cut_pair_dropped = false;
    // Besides how reading ended: numbers cut at MAX_NUMBER_CHARS characters, whose
    // characters from there on began the next number. The offset of the first cut
    // (the first byte of what followed it), -1 when none was.
    std::int64_t split_offset = -1;
    std::int64_t split_count = 0;
};

// The plain way is the reference: number by number, able to take anything. The
// fast way takes whole pairs a layout at a time wherever they fit its room, and
// hands every other pair to the plain way. Both give the same points and stop
// from the same bytes.
enum class ReadWay {
    pair_layouts_first,
    number_by_number,
};

struct ReadLimits {
    std::int32_t max_points = 0;    // points stored at most; more make a too_many_points stop
    std::int32_t header_lines = 0;  // lines skipped first, each read storing at most 319 bytes
    ReadWay way = ReadWay::pair_layouts_first;
};

struct PointsRead {
    std::int32_t point_count = 0;
    ReadStop stop;
};

// Reads pairs from stream, from where it stands, into frequency[0..] and psd[0..],
// which have room for limits.max_points values each; entries from point_count on
// are left as they were. A lone sign or point where a frequency is due makes the
// point (0, 0); a frequency without a PSD value gets 0. A UTF-8 byte-order mark
// at the start of the data is skipped.
PointsRead read_points(std::FILE* stream, double* frequency, double* psd, const ReadLimits& limits);

// The same from the size bytes at bytes.
PointsRead read_points(const unsigned char* bytes, std::size_t size, double* frequency, double* psd,
                       const ReadLimits& limits);

// A spectrum read into arrays of its own size.
struct SpectrumValues {
    std::vector<double> frequency;
    std::vector<double> psd;
    ReadStop stop;
};

// read_points into values' arrays, which grow with the points read, so that a high
// limit costs nothing a file does not use, and keep the room they have: a program
// that reads many files one after another into the same values allocates only for
// the largest.
void read_spectrum_values(std::FILE* stream, const ReadLimits& limits, SpectrumValues& values);
// The same from the size bytes at bytes, into arrays of their own.
SpectrumValues read_spectrum_values(const unsigned char* bytes, std::size_t size, const ReadLimits& limits);

}  // namespace psdbands
