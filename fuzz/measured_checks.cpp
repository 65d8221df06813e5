// The fuzz target's checks of the measured-file reader: the same bytes read from
// memory and from a stream, and the plain way, give the same spectra; bare pairs
// give the core reader's points and stop (a footer aside); every spectrum keeps
// to its point limit and has a stop line exactly when its reading stopped early.
#include "measured_checks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/band_table.h"
#include "core/band_totals.h"
#include "core/measured_messages.h"
#include "core/measured_reader.h"
#include "core/report_selection.h"

namespace psdbands::fuzz {

namespace {

// Aborting turns a failed check into a crash that libFuzzer reports, with the message on stderr
// first.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
}

void check(bool holds, const char* what) {
    if (!holds) fail(what);
}

// memcmp makes NaNs with equal bits match and keeps -0.0 apart from 0.0; with both vectors empty
// the comparison is skipped.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Equal when both positions are absent, or when both are present with the same line and column.
bool same_position(const std::optional<SourcePosition>& a, const std::optional<SourcePosition>& b) {
    return a.has_value() == b.has_value() && (!a || (a->line == b->line && a->column == b->column));
}

// Notes, names, labels and refusals are compared exactly, but a spectrum's core stop only by its
// end and offset.
void check_same(const MeasuredRead& a, const MeasuredRead& b, const char* what) {
    check(a.layout == b.layout && a.notes == b.notes && a.spectra.size() == b.spectra.size(), what);
    for (std::size_t k = 0; k < a.spectra.size(); ++k) {
        const MeasuredSpectrum& x = a.spectra[k];
        const MeasuredSpectrum& y = b.spectra[k];
        check(x.name == y.name && x.label == y.label && x.refusal == y.refusal && x.notes == y.notes, what);
        check(same_bits(x.values.frequency, y.values.frequency) && same_bits(x.values.psd, y.values.psd), what);
        check(x.values.stop.end == y.values.stop.end && x.values.stop.offset == y.values.stop.offset, what);
        check(x.stop.end == y.stop.end && same_position(x.stop_position, y.stop_position), what);
    }
}

// The options a byte of the input picks: the first two columns or others, every
// record or the second, and a point limit that some inputs reach.
MeasuredOptions options_for(const std::string& bytes) {
    MeasuredOptions options;
    // The last byte decides the options, and an empty input gives 0, hence a limit of 3. For a
    // last byte of 22: 22 % 5 = 2 gives 20000 points, 22 % 7 = 1 picks columns 2 then 1, and 22 %
    // 11 = 0 keeps the default record.
    const unsigned pick = bytes.empty() ? 0 : static_cast<unsigned char>(bytes.back());
    options.max_points = pick % 5 == 0 ? 3 : 20000;
    if (pick % 7 == 1) options.columns = {{2, {}}, {1, {}}};
    if (pick % 11 == 2) options.record = 2;
    return options;
}

std::FILE* stream_holding(const std::string& bytes) {
    // Empty input needs tmpfile, because fmemopen takes no zero-length buffer.
    if (bytes.empty()) return std::tmpfile();
    return fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
}

void check_spectrum(const MeasuredSpectrum& s, const MeasuredOptions& options, std::size_t size) {
    const auto count = static_cast<std::int32_t>(s.values.frequency.size());
    check(s.values.psd.size() == s.values.frequency.size(), "as many PSD values as frequencies");
    check(count <= options.max_points, "at most max_points points");
    // A refusal must carry no points; its stop and offsets are then left unchecked.
    if (!s.refusal.empty()) {
        check(count == 0, "a refused spectrum has no points");
        return;
    }
    if (s.stop_position) check(s.stop_position->line >= 1 && s.stop_position->column >= 1, "lines and columns from 1");
    check(s.values.stop.offset >= 0 && s.values.stop.offset <= static_cast<std::int64_t>(size),
          "the stop lies in the input");
    const BandTable& table = twelfth_octave_bands();
    const double* const frequency = s.values.frequency.data();
    const BandTotals totals = accumulate_points(table, frequency, s.values.psd.data(), count);
    // The stop text is built from the real band selection of these points, as the programs would
    // build it.
    const std::string stop =
        measured_stop_text(s, options.max_points, select_report(table, totals, frequency, count), "");
    // An empty stop text must mean the input was read to its end, and any other end must produce
    // text.
    check(stop.empty() == (s.values.stop.end == ReadEnd::end_of_input), "a stop line exactly when reading stopped");
    check(stop.find('\n') == std::string::npos, "a stop line is one line");
    for (const std::string& note : s.notes)
        check(!note.empty() && note.find('\n') == std::string::npos, "notes are lines");
}

}  // namespace

void check_measured(const std::string& bytes) {
    const MeasuredOptions options = options_for(bytes);
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
    // The memory read is the reference; the stream read and the number-by-number read must match
    // it in every field check_same compares.
    const MeasuredRead read = read_measured(data, bytes.size(), "run.txt", options);
    std::FILE* stream = stream_holding(bytes);
    if (stream == nullptr) fail("cannot open the input stream");
    const MeasuredRead from_stream = read_measured(stream, "run.txt", options);
    std::fclose(stream);
    check_same(read, from_stream, "bytes in memory read as the same bytes in a stream");
    MeasuredOptions plain = options;
    plain.way = ReadWay::number_by_number;
    check_same(read, read_measured(data, bytes.size(), "run.txt", plain), "both ways read alike");
    // Even unreadable bytes must yield at least one spectrum, possibly a refused one, so
    // read.spectra[0] below exists.
    check(!read.spectra.empty(), "every read gives a spectrum or a refusal");
    for (const MeasuredSpectrum& s : read.spectra) check_spectrum(s, options, bytes.size());
    // Only accepted bare pairs go on to be compared with the core reader; other layouts and
    // refusals stop here.
    if (read.layout != MeasuredLayout::bare_pairs || !read.spectra[0].refusal.empty()) return;
    // Bare pairs: the core's points and stop, or the stop a footer ends whole.
    const SpectrumValues core = read_spectrum_values(data, bytes.size(), {options.max_points});
    const MeasuredSpectrum& s = read.spectra[0];
    check(same_bits(s.values.frequency, core.frequency) && same_bits(s.values.psd, core.psd),
          "bare pairs give the core reader's points, bit for bit");
    // The core stops at a stray byte where the measured reader takes the trailing text as a footer
    // and reads to the end; the points must still match.
    const bool footer = core.stop.end == ReadEnd::stray_character && s.values.stop.end == ReadEnd::end_of_input;
    check(footer || (s.values.stop.end == core.stop.end && s.values.stop.offset == core.stop.offset &&
                     s.values.stop.byte == core.stop.byte && s.values.stop.place == core.stop.place &&
                     s.values.stop.psd_missing == core.stop.psd_missing),
          "bare pairs stop where the core reader stops");
}

}  // namespace psdbands::fuzz
