// The partial file's text written from the statistics, and read back record by
// record; the first fault found refuses the whole file with its line and column.
#include "envelope/envelope_partial.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/hex_bytes.h"
#include "text/csv_table.h"
#include "text/output_kinds.h"
#include "measured/open_input.h"
#include "text/quoted_text.h"
#include "core/messages.h"
#include "core/psd_units.h"
#include "text/units_text.h"

namespace psdbands {

namespace {

constexpr std::string_view FORMAT_NAME = PARTIAL_OPENING;
constexpr std::string_view TABLE_NAME = "one-twelfth-octave";
constexpr std::string_view END_RECORD = "end ";
constexpr std::int64_t COUNT_MAX = std::int64_t{1} << 62;  // counts above are refused

bool must_escape(unsigned char byte) { return byte <= 0x20 || byte == 0x7F || byte == '\\'; }

// Appends name with every byte that must_escape written \xNN (upper-case hexadecimal).
void append_escaped(std::string& text, const std::string& name) {
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (must_escape(byte)) {
            text += hex_byte("\\x", byte);
        } else {
            text += c;
        }
    }
}

std::size_t escaped_size(const std::string& name) {
    std::size_t size = name.size();
    for (char c : name) size += must_escape(static_cast<unsigned char>(c)) ? 3 : 0;
    return size;
}

std::string escaped(const std::string& name) {
    std::string text;
    append_escaped(text, name);
    return text;
}

bool same_mean(double a, double b) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y || (std::isnan(a) && std::isnan(b));
}

using KeptList = std::vector<std::shared_ptr<const KeptFile>>;

// The kept files, none level with another, in comes_first order, and where f stands.
std::size_t index_in(const KeptList& kept, const KeptFile& f) {
    return static_cast<std::size_t>(std::lower_bound(kept.begin(), kept.end(), f,
                                                     [](const std::shared_ptr<const KeptFile>& a, const KeptFile& b) {
                                                         return comes_first(*a, b);
                                                     }) -
                                    kept.begin());
}

std::string kept_file_line(const KeptFile& file, std::int64_t sampled) {
    std::string text = "kept-file " + escaped(file.name) + " sampled " + std::to_string(sampled) + " bands";
    for (const FileBandMean& m : file.means) text += ' ' + std::to_string(m.band) + ':' + csv_number(m.mean);
    return text + '\n';
}

std::string band_line(int band, const BandStatistics& s, std::size_t minimum_kept, std::size_t maximum_kept) {
    return "band " + std::to_string(band) + " files " + std::to_string(s.files) + " nan " +
           std::to_string(s.not_a_number) + " +inf " + std::to_string(s.positive_infinite) + " -inf " +
           std::to_string(s.negative_infinite) + " no-log " + std::to_string(s.not_above_zero) + " minimum " +
           csv_number(s.minimum) + " kept " + std::to_string(minimum_kept) + " maximum " + csv_number(s.maximum) +
           " kept " + std::to_string(maximum_kept) + " sum " + s.sum.text() + " log-sum " + s.log_sum.text() +
           " log-squares " + s.log_squares.text() + '\n';
}

// Reads the records line by line; a fault is thrown as a PartialFault.
class PartialReader {
  public:
    explicit PartialReader(std::string_view text) : text_(text) {}

    EnvelopePartial read();

  private:
    // The names of the files and of those left out.
    struct Names {
        std::vector<std::string> files;
        std::int64_t left_out = 0;
        std::vector<std::string> left_out_names;  // the first LEFT_OUT_NAMES at most, sorted
    };
    struct Kept {
        KeptList files;
        std::vector<std::shared_ptr<const KeptFile>> sample;
    };

    void read_frame();
    std::string read_table_and_units();
    Names read_names();
    Kept read_kept_files();
    FileBandMean band_mean_at(std::size_t field, const KeptFile& file);
    void read_bands(BandStatistics* bands, std::int64_t file_count, const KeptList& kept);
    double kept_mean_at(std::size_t field, int band, const KeptList& kept, std::shared_ptr<const KeptFile>& file);

    // Moves to the next line of the body and splits it into fields.
    void next_line();
    [[noreturn]] void refuse(std::size_t field, const std::string& what) const {
        throw PartialFault{line_number_, static_cast<long>(columns_.at(field)) + 1, what};
    }
    [[noreturn]] void refuse_at(long column, const std::string& what) const {
        throw PartialFault{line_number_, column, what};
    }

    // The next line is `keyword` and count more fields; refused otherwise.
    void expect_record(std::string_view keyword, std::size_t count) {
        next_line();
        check_record(keyword, count);
    }
    // The same of the line read last, with count more fields at least when open.
    void check_record(std::string_view keyword, std::size_t count, bool open = false);
    void expect_word(std::size_t field, std::string_view word);
    std::int64_t count_at(std::size_t field, std::int64_t most = COUNT_MAX);
    std::string name_at(std::size_t field);
    double mean_at(std::size_t field);
    ExactSum sum_at(std::size_t field);

    std::string_view text_;
    std::size_t next_ = 0;      // where the next line starts
    std::size_t body_end_ = 0;  // where the end record starts
    long line_number_ = 0;
    std::vector<std::string_view> fields_;
    std::vector<std::size_t> columns_;  // of each field, 0-based
};

void PartialReader::next_line() {
    if (next_ >= body_end_) {
        throw PartialFault{line_number_ + 1, 1, "the 'end' record comes before every record is read"};
    }
    const std::size_t end = text_.find('\n', next_);  // there is one: the end record follows
    const std::string_view line = text_.substr(next_, end - next_);
    next_ = end + 1;
    ++line_number_;
    fields_.clear();
    columns_.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = std::min(line.find(' ', start), line.size());
        if (space == start) {
            throw PartialFault{line_number_, static_cast<long>(start) + 1,
                               space == line.size() ? "a field is due here" : "two spaces: one splits fields"};
        }
        fields_.push_back(line.substr(start, space - start));
        columns_.push_back(start);
        if (space == line.size()) break;
        start = space + 1;
    }
}

void PartialReader::check_record(std::string_view keyword, std::size_t count, bool open) {
    if (fields_[0] != keyword)
        refuse(0, quoted_text(fields_[0]) + " where the record '" + std::string(keyword) + "' is due");
    if (fields_.size() < count + 1 || (!open && fields_.size() > count + 1)) {
        if (fields_.size() < count + 1) {
            const std::string_view last = fields_.back();
            refuse_at(static_cast<long>(columns_.back() + last.size()) + 1,
                      "the record '" + std::string(keyword) + "' ends early");
        }
        refuse(count + 1, quoted_text(fields_[count + 1]) + " follows the record '" + std::string(keyword) + "'");
    }
}

void PartialReader::expect_word(std::size_t field, std::string_view word) {
    if (fields_[field] != word)
        refuse(field, quoted_text(fields_[field]) + " where '" + std::string(word) + "' is due");
}

std::int64_t PartialReader::count_at(std::size_t field, std::int64_t most) {
    const std::string_view f = fields_[field];
    std::int64_t value = 0;
    const std::from_chars_result read = std::from_chars(f.data(), f.data() + f.size(), value);
    if (read.ec != std::errc() || read.ptr != f.data() + f.size() || value < 0 || f[0] == '-') {
        refuse(field, quoted_text(f) + " is not a count");
    }
    if (value > most) refuse(field, "count " + std::string(f) + " is above " + std::to_string(most));
    return value;
}

std::string PartialReader::name_at(std::size_t field) {
    const std::string_view f = fields_[field];
    std::string name;
    for (std::size_t k = 0; k < f.size(); ++k) {
        if (f[k] != '\\') {
            name += f[k];
            continue;
        }
        int value = 0;
        bool good = k + 3 < f.size() + 0 && f[k + 1] == 'x';
        for (std::size_t d = k + 2; good && d < k + 4; ++d) {
            const char c = f[d];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            good = digit >= 0;
            value = value * 16 + digit;
        }
        if (!good || !must_escape(static_cast<unsigned char>(value))) {
            refuse_at(static_cast<long>(columns_[field] + k) + 1,
                      "a '\\' in a name begins \\xNN, upper-case hexadecimal, of a byte that needs it");
        }
        name += static_cast<char>(value);
        k += 3;
    }
    return name;
}

double PartialReader::mean_at(std::size_t field) {
    const std::string_view f = fields_[field];
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(f.data(), f.data() + f.size(), value);
    if (read.ec != std::errc() || read.ptr != f.data() + f.size())
        refuse(field, quoted_text(f) + " is not a band mean");
    return value;
}

ExactSum PartialReader::sum_at(std::size_t field) {
    ExactSum sum;
    if (!sum.read_text(fields_[field])) refuse(field, quoted_text(fields_[field]) + " is not an exact sum");
    return sum;
}

// The format line, then the end record whole and the checksum of the bytes before
// it; the body lies between them.
void PartialReader::read_frame() {
    // The format, before anything else: another file gets its own words.
    const std::size_t first_end = std::min(text_.find('\n'), text_.size());
    const std::string_view first = text_.substr(0, first_end);
    if (first.substr(0, FORMAT_NAME.size()) != FORMAT_NAME) {
        throw PartialFault{1, 1,
                           "not a partial envelope: it starts with " + quoted_text(first.substr(0, QUOTED_TEXT_MAX))};
    }
    const std::string_view version = first.substr(FORMAT_NAME.size());
    if (version != std::to_string(PARTIAL_FORMAT_VERSION)) {
        throw PartialFault{1, static_cast<long>(FORMAT_NAME.size()) + 1,
                           "partial format " + quoted_text(version) + "; this psdbands-envelope reads format " +
                               std::to_string(PARTIAL_FORMAT_VERSION)};
    }
    // The end record, whole, and the checksum of the bytes before it.
    long lines = 0;
    for (char c : text_) lines += c == '\n' ? 1 : 0;
    const bool whole_last_line = !text_.empty() && text_.back() == '\n';
    const std::size_t last_start = whole_last_line ? text_.rfind('\n', text_.size() - 2) + 1 : text_.rfind('\n') + 1;
    const std::string_view last = text_.substr(last_start, text_.size() - last_start - (whole_last_line ? 1 : 0));
    if (!whole_last_line || last.substr(0, END_RECORD.size()) != END_RECORD || last_start == 0) {
        // Where the bytes run out: past a last line end, or past the last line's bytes.
        throw PartialFault{lines + 1, whole_last_line ? 1 : static_cast<long>(last.size()) + 1,
                           "the file ends without its 'end' record: it is cut short"};
    }
    const std::string_view stored = last.substr(END_RECORD.size());
    const std::string computed = hex16(fnv1a(text_.substr(0, last_start)));
    if (stored != computed) {
        throw PartialFault{lines, static_cast<long>(END_RECORD.size()) + 1,
                           "checksum " + quoted_text(stored) + " is not that of the bytes before it (" + computed +
                               "): the file was changed or damaged after it was written"};
    }
    body_end_ = last_start;
    next_ = first_end + 1;
    line_number_ = 1;
}

// The band table, this build's alone, and the units (none: empty).
std::string PartialReader::read_table_and_units() {
    expect_record("band-table", 3);
    const std::string identity = hex16(band_table_identity());
    if (fields_[1] != TABLE_NAME || fields_[2] != std::to_string(BAND_COUNT) || fields_[3] != identity) {
        refuse(1, "band table " + quoted_text(fields_[1]) + ' ' + quoted_text(fields_[2]) + ' ' +
                      quoted_text(fields_[3]) + " is not this program's, '" + std::string(TABLE_NAME) + "' '" +
                      std::to_string(BAND_COUNT) + "' '" + identity +
                      "': the partial comes from a build with other bands");
    }
    next_line();
    if (fields_[0] != "units") refuse(0, quoted_text(fields_[0]) + " where the record 'units' is due");
    if (fields_.size() > 2) refuse(2, quoted_text(fields_[2]) + " follows the record 'units'");
    return fields_.size() == 2 ? name_at(1) : std::string();
}

// The files' names, and those left out: their count and the names shown, sorted.
PartialReader::Names PartialReader::read_names() {
    Names names;
    expect_record("files", 1);
    const std::int64_t file_count = count_at(1);
    for (std::int64_t i = 0; i < file_count; ++i) {
        expect_record("file", 1);
        names.files.push_back(name_at(1));
        if (names.files.back().empty()) refuse(1, "an empty name");
    }
    expect_record("left-out", 2);
    names.left_out = count_at(1);
    const std::int64_t left_out_shown = count_at(2, std::min<std::int64_t>(names.left_out, LEFT_OUT_NAMES));
    for (std::int64_t i = 0; i < left_out_shown; ++i) {
        expect_record("left-out-file", 1);
        names.left_out_names.push_back(name_at(1));
    }
    std::sort(names.left_out_names.begin(), names.left_out_names.end());
    return names;
}

// The kept files in name order, each with its band means, and the sample, each
// file as often as it was sampled.
PartialReader::Kept PartialReader::read_kept_files() {
    expect_record("kept", 1);
    const std::int64_t kept_count = count_at(1);
    Kept kept;
    for (std::int64_t i = 0; i < kept_count; ++i) {
        next_line();
        check_record("kept-file", 4, true);
        auto file = std::make_shared<KeptFile>();
        file->name = name_at(1);
        if (file->name.empty()) refuse(1, "an empty name");
        file->sample_key = name_hash(file->name);
        expect_word(2, "sampled");
        const std::int64_t sampled = count_at(3, static_cast<std::int64_t>(SAMPLED_FILES - kept.sample.size()));
        expect_word(4, "bands");
        for (std::size_t f = 5; f < fields_.size(); ++f) file->means.push_back(band_mean_at(f, *file));
        if (!kept.files.empty() && !comes_first(*kept.files.back(), *file)) {
            refuse(1, "kept file " + quoted_text(fields_[1]) + " is out of order: kept files are in name order");
        }
        kept.files.push_back(file);
        for (std::int64_t k = 0; k < sampled; ++k) kept.sample.push_back(file);
    }
    return kept;
}

// The field "band:mean" of a kept file, its band above those before.
FileBandMean PartialReader::band_mean_at(std::size_t field, const KeptFile& file) {
    const std::string_view pair = fields_[field];
    const std::size_t colon = pair.find(':');
    int band = 0;
    const std::from_chars_result read = std::from_chars(pair.data(), pair.data() + std::min(colon, pair.size()), band);
    if (colon == std::string_view::npos || read.ptr != pair.data() + colon || band < 1 || band > BAND_COUNT ||
        (!file.means.empty() && band <= file.means.back().band)) {
        refuse(field,
               quoted_text(pair) + " is not band:mean with bands rising from 1 to " + std::to_string(BAND_COUNT));
    }
    double mean = 0.0;
    const std::string_view value = pair.substr(colon + 1);
    const std::from_chars_result value_read = std::from_chars(value.data(), value.data() + value.size(), mean);
    if (value_read.ec != std::errc() || value_read.ptr != value.data() + value.size()) {
        refuse(field,
               quoted_text(pair) + " is not band:mean with bands rising from 1 to " + std::to_string(BAND_COUNT));
    }
    return {band, mean};
}

// The band records, bands rising, into bands (indexed by band).
void PartialReader::read_bands(BandStatistics* bands, std::int64_t file_count, const KeptList& kept) {
    expect_record("bands", 1);
    const std::int64_t band_count = count_at(1, BAND_COUNT);
    int previous = 0;
    for (std::int64_t i = 0; i < band_count; ++i) {
        expect_record("band", 25);
        const std::int64_t band = count_at(1, BAND_COUNT);
        if (band <= previous)
            refuse(1, "band " + std::string(fields_[1]) + " does not rise above band " + std::to_string(previous));
        previous = static_cast<int>(band);
        BandStatistics& s = bands[band];
        const char* const words[] = {"files", "nan", "+inf", "-inf", "no-log"};
        std::int64_t* const counts[] = {&s.files, &s.not_a_number, &s.positive_infinite, &s.negative_infinite,
                                        &s.not_above_zero};
        for (std::size_t k = 0; k < 5; ++k) {
            expect_word(2 + 2 * k, words[k]);
            *counts[k] = count_at(3 + 2 * k);
        }
        if (s.files < 1 || s.files > file_count) {
            refuse(3, "files " + std::string(fields_[3]) + " lies outside 1 to the " + std::to_string(file_count) +
                          " files of the partial");
        }
        if (s.not_a_number + s.positive_infinite + s.negative_infinite > s.not_above_zero ||
            s.not_above_zero > s.files) {
            refuse(11, "no-log " + std::string(fields_[11]) + " lies outside nan + inf + -inf to files");
        }
        expect_word(12, "minimum");
        s.minimum = kept_mean_at(12, static_cast<int>(band), kept, s.minimum_file);
        expect_word(16, "maximum");
        s.maximum = kept_mean_at(16, static_cast<int>(band), kept, s.maximum_file);
        expect_word(20, "sum");
        s.sum = sum_at(21);
        expect_word(22, "log-sum");
        s.log_sum = sum_at(23);
        expect_word(24, "log-squares");
        s.log_squares = sum_at(25);
    }
}

// "minimum MEAN kept INDEX" from field on: the mean, which must be that of kept
// file INDEX in band, and that file.
double PartialReader::kept_mean_at(std::size_t field, int band, const KeptList& kept,
                                   std::shared_ptr<const KeptFile>& file) {
    expect_word(field + 2, "kept");
    const double value = mean_at(field + 1);
    const std::int64_t index = count_at(field + 3, static_cast<std::int64_t>(kept.size()) - 1);
    file = kept[static_cast<std::size_t>(index)];
    const auto at =
        std::find_if(file->means.begin(), file->means.end(), [&](const FileBandMean& m) { return m.band == band; });
    if (at == file->means.end() || !same_mean(at->mean, value)) {
        refuse(field + 1, std::string(fields_[field]) + ' ' + std::string(fields_[field + 1]) +
                              " is not the mean of kept file " + std::to_string(index) + " in band " +
                              std::to_string(band));
    }
    return value;
}

EnvelopePartial PartialReader::read() {
    read_frame();
    EnvelopePartial partial;
    partial.units = read_table_and_units();
    Names names = read_names();
    const std::int64_t file_count = static_cast<std::int64_t>(names.files.size());
    Kept kept = read_kept_files();
    BandStatistics bands[BAND_COUNT + 1];
    read_bands(bands, file_count, kept.files);
    if (next_ != body_end_) {
        next_line();
        refuse(0, quoted_text(fields_[0]) + " after the last band; the 'end' record is due");
    }
    partial.statistics.restore(bands, std::move(kept.sample), std::move(names.files), names.left_out,
                               std::move(names.left_out_names));
    return partial;
}

}  // namespace

std::string partial_fault_text(const std::string& path, const PartialFault& fault) {
    if (fault.line == 0) return fault.what;
    return at_place_text(path, fault.line, fault.column, fault.what);
}

std::uint64_t band_table_identity() {
    const BandTable& table = twelfth_octave_bands();
    std::uint64_t hash = fnv1a({});
    for (int band = 1; band <= BAND_COUNT; ++band) {
        for (double value : {table.centre[band], table.lower_edge[band], table.upper_edge[band]}) {
            char bytes[8];
            std::uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            for (char& b : bytes) {
                b = static_cast<char>(bits & 0xFF);
                bits >>= 8;
            }
            hash = fnv1a(std::string_view(bytes, sizeof bytes), hash);
        }
    }
    return hash;
}

std::string partial_text(const EnvelopePartial& partial) {
    const EnvelopeAccumulator& s = partial.statistics;
    std::string head = std::string(FORMAT_NAME) + std::to_string(PARTIAL_FORMAT_VERSION) + '\n';
    head += "band-table " + std::string(TABLE_NAME) + ' ' + std::to_string(BAND_COUNT) + ' ' +
            hex16(band_table_identity()) + '\n';
    head += partial.units.empty() ? std::string("units\n") : "units " + escaped(partial.units) + '\n';
    const std::vector<std::string>& names = s.file_names();
    head += "files " + std::to_string(names.size()) + '\n';

    // The records after the names, made first, so that the whole text is made in
    // one allocation of its size: a line a name may be most of it.
    std::string tail =
        "left-out " + std::to_string(s.left_out_count()) + ' ' + std::to_string(s.left_out_names().size()) + '\n';
    for (const std::string& name : s.left_out_names()) tail += "left-out-file " + escaped(name) + '\n';
    // Every file kept, once: those of the sample and those that hold an extreme,
    // files level with each other written once, the sample counting each.
    KeptList kept = s.drawn_files();
    std::vector<std::int64_t> sampled(kept.size(), 0);
    for (const std::shared_ptr<const KeptFile>& file : s.sample()) ++sampled[index_in(kept, *file)];
    tail += "kept " + std::to_string(kept.size()) + '\n';
    for (std::size_t i = 0; i < kept.size(); ++i) tail += kept_file_line(*kept[i], sampled[i]);
    int band_count = 0;
    for (int band = 1; band <= BAND_COUNT; ++band) band_count += s.band(band).files > 0 ? 1 : 0;
    tail += "bands " + std::to_string(band_count) + '\n';
    for (int band = 1; band <= BAND_COUNT; ++band) {
        const BandStatistics& b = s.band(band);
        if (b.files == 0) continue;
        tail += band_line(band, b, index_in(kept, *b.minimum_file), index_in(kept, *b.maximum_file));
    }

    constexpr std::string_view FILE_RECORD = "file ";
    constexpr std::size_t END_LINE = END_RECORD.size() + 16 + 1;  // "end ", 16 hexadecimal digits, LF
    std::size_t size = head.size() + tail.size() + END_LINE;
    for (const std::string& name : names) size += FILE_RECORD.size() + escaped_size(name) + 1;
    std::string text;
    text.reserve(size);
    text += head;
    for (const std::string& name : names) {
        text += FILE_RECORD;
        append_escaped(text, name);
        text += '\n';
    }
    text += tail;
    const std::uint64_t checksum = fnv1a(text);
    text += END_RECORD;
    text += hex16(checksum);
    text += '\n';
    return text;
}

std::variant<EnvelopePartial, PartialFault> parse_partial(std::string_view text) {
    try {
        return PartialReader(text).read();
    } catch (const PartialFault& fault) {
        return fault;
    }
}

std::variant<EnvelopePartial, PartialFault> read_partial_file(const std::string& path) {
    int error_number = 0;
    std::FILE* const file = open_input(path.c_str(), error_number);
    if (file == nullptr) return PartialFault{0, 0, file_problem_text("cannot open", path, error_number)};
    std::string text;
    char chunk[64 * 1024];
    errno = 0;
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) text.append(chunk, got);
    const int read_error = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (read_error != 0) return PartialFault{0, 0, file_problem_text("cannot read", path, read_error)};
    return parse_partial(text);
}

bool merge_partial(EnvelopePartial& into, const EnvelopePartial& from) {
    if (into.units != from.units) return false;
    into.statistics.merge(from.statistics);
    return true;
}

std::string different_units_text(const std::string& first_path, const std::string& first_units, const std::string& path,
                                 const std::string& units) {
    const auto unit = [](const std::string& u) { return psd_unit_ascii(units_or_default(u)); };
    const std::string first = first_path.empty() ? "--units gives " : shown_name(first_path) + " in ";
    return shown_name(path) + " holds PSD values in " + unit(units) + ", " + first + unit(first_units) +
           "; partials of different units are not merged";
}

}  // namespace psdbands
