// Writes one 30-byte record of the band report: line end first, then the centre
// and the mean PSD in their right-aligned fields.
#include "core/band_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/number_text.h"

namespace psdbands {
namespace {

// The line end is written as the bytes CR LF, whatever the platform or stream mode.
constexpr char RECORD_START[] = "\r\n \t ";
constexpr char FIELD_GAP[] = " \t ";
constexpr std::size_t RECORD_START_BYTES = sizeof RECORD_START - 1;
constexpr std::size_t FIELD_GAP_BYTES = sizeof FIELD_GAP - 1;
static_assert(RECORD_START_BYTES + CENTRE_FIELD_WIDTH + FIELD_GAP_BYTES + MEAN_FIELD_WIDTH == BAND_RECORD_BYTES,
              "a record is its separators and two full fields");

// Widths are minimums: a longer text is written whole, so a record holding any
// double still fits.
constexpr std::size_t RECORD_ROOM = RECORD_START_BYTES + NUMBER_TEXT_ROOM + FIELD_GAP_BYTES + NUMBER_TEXT_ROOM;
static_assert(RECORD_ROOM <= BAND_RECORD_ROOM, "any record fits the room callers give");
static_assert(CENTRE_FIELD_WIDTH < NUMBER_TEXT_ROOM && MEAN_FIELD_WIDTH < NUMBER_TEXT_ROOM,
              "a padded field is no longer than the longest text");

// Writes text right-aligned in width at out, spaces on the left; returns the bytes written.
std::size_t right_aligned(const char* text, std::size_t length, int width, char* out) {
    const std::size_t field = static_cast<std::size_t>(width);
    const std::size_t padding = length < field ? field - length : 0;
    std::memset(out, ' ', padding);
    std::memcpy(out + padding, text, length);
    return padding + length;
}

}  // namespace

std::size_t band_record(double centre, double mean, char* record) {
    char centre_text[NUMBER_TEXT_ROOM];
    char mean_text[NUMBER_TEXT_ROOM];
    const std::size_t centre_length = fixed_text(centre, centre_text);
    const std::size_t mean_length = exponent_text(mean, mean_text);

    std::size_t length = 0;
    std::memcpy(record, RECORD_START, RECORD_START_BYTES);
    length += RECORD_START_BYTES;
    length += right_aligned(centre_text, centre_length, CENTRE_FIELD_WIDTH, record + length);
    std::memcpy(record + length, FIELD_GAP, FIELD_GAP_BYTES);
    length += FIELD_GAP_BYTES;
    length += right_aligned(mean_text, mean_length, MEAN_FIELD_WIDTH, record + length);
    return length;
}

int write_band_records(std::FILE* stream, const ReportedBand* bands, int count) {
    int write_error = 0;
    if (stream == nullptr) return write_error;  // nowhere to write
    for (int b = 0; b < count; ++b) {
        char record[BAND_RECORD_ROOM];
        const std::size_t length = band_record(bands[b].centre, bands[b].mean, record);
        errno = 0;
        if (std::fwrite(record, 1, length, stream) != length && write_error == 0)
            write_error = errno != 0 ? errno : EIO;
    }
    return write_error;
}

std::string report_bytes(const ReportedBand* bands, int count) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(count) * BAND_RECORD_BYTES);
    for (int b = 0; b < count; ++b) {
        char record[BAND_RECORD_ROOM];
        bytes.append(record, band_record(bands[b].centre, bands[b].mean, record));
    }
    return bytes;
}

}  // namespace psdbands
