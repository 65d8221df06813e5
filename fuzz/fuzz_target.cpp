// libFuzzer target: arbitrary bytes as "a.in", through the reader (from a stream and
// from memory, both ways), the band table, the accumulation and the report, and as
// a measured file through the reader of every layout, with the checks that hold
// for every input.
// Any failed check aborts, which the fuzzer reports as a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <vector>

#include "measured/point_limits.h"
#include "core/band_report.h"
#include "core/band_table.h"
#include "core/band_totals.h"
#include "core/byte_source.h"
#include "core/report_selection.h"
#include "core/source_position.h"
#include "core/spectrum_reader.h"
#include "measured_checks.h"
#include "plain_band_pass.h"

namespace {

using namespace psdbands;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}

void check(bool holds, const char* what) {
    if (!holds) fail(what);
}

// A stream holding bytes, at its start; fmemopen refuses an empty buffer.
std::FILE* stream_holding(const std::string& bytes) {
    if (bytes.empty()) return std::tmpfile();
    return fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
}

struct Read {
    std::vector<double> frequency;  // the points read, frequency[0..count)
    std::vector<double> psd;
    std::int32_t count;
    ReadStop stop;
    std::int64_t line;
    std::int64_t column;
};

// Entries checked past the last point: a stray write lands right there.
constexpr std::int32_t CHECKED_TAIL = 64;

// Room for PSDBANDS_POINT_LIMIT points, all 0.0 between reads: each read is held to leave
// the entries past its points as they were, and its own are put back to 0.0.
std::vector<double>& zeroed_room(int which) {
    static std::vector<double> rooms[2] = {std::vector<double>(PSDBANDS_POINT_LIMIT),
                                           std::vector<double>(PSDBANDS_POINT_LIMIT)};
    return rooms[which];
}

// Equal in length and bit for bit, so that NaNs match and -0.0 and 0.0 differ.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool same_stop(const ReadStop& a, const ReadStop& b) {
    return a.end == b.end && a.offset == b.offset && a.byte == b.byte && a.place == b.place &&
           a.error_number == b.error_number && a.psd_missing == b.psd_missing &&
           a.cut_pair_dropped == b.cut_pair_dropped && a.split_offset == b.split_offset &&
           a.split_count == b.split_count;
}

Read read_by(const std::string& bytes, ReadWay way) {
    Read read{{}, {}, 0, {}, 0, 0};
    std::vector<double>& frequency = zeroed_room(0);
    std::vector<double>& psd = zeroed_room(1);
    std::FILE* stream = stream_holding(bytes);
    if (stream == nullptr) fail("cannot open the input stream");
    const PointsRead points = read_points(stream, frequency.data(), psd.data(), {PSDBANDS_POINT_LIMIT, 0, way});
    read.count = points.point_count;
    read.stop = points.stop;
    if (read.stop.end != ReadEnd::end_of_input) {
        const std::optional<SourcePosition> where = locate(stream, read.stop.offset);
        if (!where) fail("a stop in a stream that cannot be read again");
        const SourcePosition in_memory =
            locate(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), read.stop.offset);
        check(where->line == in_memory.line && where->column == in_memory.column,
              "lines count alike in a stream and in memory");
        read.line = where->line;
        read.column = where->column;
    }
    std::fclose(stream);
    const std::int32_t n = read.count;
    check(n >= 0 && n <= PSDBANDS_POINT_LIMIT, "at most PSDBANDS_POINT_LIMIT points");
    for (std::int32_t k = n; k < PSDBANDS_POINT_LIMIT && k < n + CHECKED_TAIL; ++k)
        check(frequency[k] == 0.0 && psd[k] == 0.0, "unused entries stay 0.0");
    read.frequency.assign(frequency.begin(), frequency.begin() + n);
    read.psd.assign(psd.begin(), psd.begin() + n);
    std::fill_n(frequency.begin(), n, 0.0);
    std::fill_n(psd.begin(), n, 0.0);

    // The same bytes from memory, into arrays that grow, give the same points and stop.
    const SpectrumValues values = read_spectrum_values(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                       bytes.size(), {PSDBANDS_POINT_LIMIT, 0, way});
    check(same_bits(values.frequency, read.frequency) && same_bits(values.psd, read.psd),
          "bytes in memory read as the same bytes in a stream, bit for bit");
    check(same_stop(values.stop, read.stop), "bytes in memory stop where the stream stops");
    return read;
}

bool is_whitespace(unsigned char c) { return char_class(c) == CharClass::whitespace; }
bool can_begin_number(unsigned char c) {
    const CharClass k = char_class(c);
    return k == CharClass::digit || k == CharClass::sign || k == CharClass::point;
}

// The byte offset of a 1-based line and column, lines ending at an LF, a CR LF
// or a lone CR; on the first line, columns count after a byte-order mark.
std::size_t offset_of(const std::string& bytes, std::int64_t line, std::int64_t column) {
    std::size_t at = 0;
    for (std::int64_t l = 1; l < line; ++l) {
        at = bytes.find_first_of("\r\n", at);
        if (at == std::string::npos) fail("a reported line that the input does not have");
        at += bytes.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    }
    // On the first line, columns count from the character after a byte-order mark.
    if (line == 1 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) at += 3;
    return at + static_cast<std::size_t>(column - 1);
}

void check_read(const std::string& bytes) {
    const Read fast = read_by(bytes, ReadWay::pair_layouts_first);
    const Read plain = read_by(bytes, ReadWay::number_by_number);
    check(fast.count == plain.count && same_bits(fast.frequency, plain.frequency) && same_bits(fast.psd, plain.psd),
          "both ways of reading give the same points, bit for bit");
    check(same_stop(fast.stop, plain.stop), "both ways of reading stop alike");

    const ReadStop& r = fast.stop;
    // Whitespace, digits, signs and points alone leave no byte that can begin no
    // number ('e' and 'E' can, where a number is due).
    const bool only_number_starts = [&] {
        for (unsigned char c : bytes)
            if (!is_whitespace(c) && !can_begin_number(c)) return false;
        return true;
    }();
    switch (r.end) {
    case ReadEnd::end_of_input: break;
    case ReadEnd::stray_character: {
        // Reading ends at a byte that can begin no number, and at nothing else.
        const std::size_t at = offset_of(bytes, fast.line, fast.column);
        check(at == static_cast<std::size_t>(r.offset), "the stop's line and column lead to its offset");
        check(at < bytes.size(), "the stray byte lies inside the input");
        const unsigned char c = static_cast<unsigned char>(bytes[at]);
        check(c == r.byte, "the stray byte is the one at its line and column");
        check(!is_whitespace(c) && !can_begin_number(c), "a stray byte can begin no number");
        break;
    }
    case ReadEnd::too_many_points:
        check(fast.count == PSDBANDS_POINT_LIMIT, "more points are only reported with the spectrum full");
        break;
    case ReadEnd::read_error: fail("a stream in memory has no read error");
    }
    if (only_number_starts) check(r.end != ReadEnd::stray_character, "such text has no stray byte");
}

// Usual lines that leave the spectrum POINTS_SHORT_OF_FULL points short of full.
constexpr std::int32_t POINTS_SHORT_OF_FULL = 3;
const std::string& nearly_full_spectrum() {
    static const std::string text = [] {
        std::string lines;
        char line[64];
        for (std::int32_t k = 0; k < PSDBANDS_POINT_LIMIT - POINTS_SHORT_OF_FULL; ++k) {
            std::snprintf(line, sizeof line, "%12.4f  %.6e\n", 5 + 0.1 * k, 1e-3 * (1 + k % 7));
            lines += line;
        }
        return lines;
    }();
    return text;
}

// One record: CR LF, space, TAB, space, the centre in 10, space, TAB, space, the mean in 12.
void check_record(const char* record) {
    check(std::memcmp(record, "\r\n \t ", 5) == 0, "a record opens with CR LF, space, TAB, space");
    check(std::memcmp(record + 15, " \t ", 3) == 0, "space, TAB, space between the fields");
    const std::string centre(record + 5, 10);
    const std::size_t digits = centre.find_first_not_of(' ');
    check(digits != std::string::npos && centre.size() - digits >= 4, "the centre field holds a number");
    for (std::size_t i = digits; i < 10; ++i) {
        const char c = centre[i];
        check(i == 7 ? c == '.' : (c >= '0' && c <= '9'), "the centre has two decimals");
    }
    const std::string mean(record + 18, 12);
    if (mean == " 1.#INFe+000" || mean == "-1.#INFe+000" || mean == "-1.#INDe+000") return;
    check(mean[0] == ' ' || mean[0] == '-', "the mean has a minus or a space before it");
    for (std::size_t i = 1; i < 12; ++i) {
        const char c = mean[i];
        switch (i) {
        case 2: check(c == '.', "the mean's point"); break;
        case 7: check(c == 'e', "the mean's exponent marker"); break;
        case 8: check(c == '+' || c == '-', "the mean's exponent sign"); break;
        default: check(c >= '0' && c <= '9', "the mean's digits"); break;
        }
    }
}

void check_report(const std::string& bytes) {
    const Read read = read_by(bytes, ReadWay::pair_layouts_first);
    const BandTable& table = twelfth_octave_bands();
    const BandTotals totals = accumulate_points(table, read.frequency.data(), read.psd.data(), read.count);
    double sums[BAND_TABLE_ROOM] = {};
    std::int32_t counts[BAND_TABLE_ROOM] = {};
    test::plain_accumulate(table, read.frequency.data(), read.psd.data(), read.count, sums, counts);
    check(std::memcmp(&totals.psd_sum[1], &sums[1], BAND_COUNT * sizeof(double)) == 0 &&
              std::memcmp(&totals.psd_count[1], &counts[1], BAND_COUNT * sizeof(std::int32_t)) == 0,
          "the band pass gives the plain every-band pass's totals, bit for bit");
    const ReportSelection selection = select_report(table, totals, read.frequency.data(), read.count);
    const std::string report = report_bytes(selection.bands, selection.band_count);
    const std::size_t length = report.size();
    check(length % BAND_RECORD_BYTES == 0, "the report is whole records");
    check(length <= BAND_COUNT * BAND_RECORD_BYTES, "at most one record per band");
    for (std::size_t at = 0; at < length; at += BAND_RECORD_BYTES) check_record(report.data() + at);
    const bool left_out = selection.shortfall.kind == ShortfallKind::stop_rule;
    check(left_out == (selection.shortfall.left_points > 0), "the stop rule leaves points out only when it says so");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    check_read(bytes);
    check_report(bytes);
    psdbands::fuzz::check_measured(bytes);
    // The same bytes again, placed so that they straddle the end of the first
    // 64 KiB read: the spaces before them only move them.
    std::string shifted(ByteSource::CHUNK - 1 - size / 2, ' ');
    shifted += bytes;
    check_read(shifted);
    // As a measured file one input in four: its header and line searches then
    // scan 32 KiB of blanks, three ways.
    if (size % 4 == 1) psdbands::fuzz::check_measured(shifted);
    // One input in sixteen once more, after enough pairs to leave the spectrum a
    // few points short of full: where each way stops at PSDBANDS_POINT_LIMIT, and what
    // counts as one more point. That reads 540 KB, hence not every input.
    if (size % 16 == 0) check_read(nearly_full_spectrum() + bytes);
    return 0;
}
