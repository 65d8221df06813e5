// Tells a measured file's layout from its first bytes, then reads it the way that
// layout takes: bare pairs by the core's reader, the rest line by line. A stream is
// looked at first through a small read of its head, and put back to its start.
#include "core/measured_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string_view>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "core/delimited_reader.h"
#include "core/input_locator.h"
#include "core/line_source.h"
#include "core/measured_messages.h"
#include "core/messages.h"
#include "core/number_field.h"
#include "core/text_layout.h"
#include "core/uff_reader.h"
#include "core/unit_hints.h"

namespace psdbands {

namespace {

// A head this long tells most layouts: a first line of bare pairs, the marks of a
// universal file, a short header and its first data line.
constexpr std::size_t HEAD_BYTES = 4096;

// The input a file is read from: a stream standing at its start, or bytes.
struct Input {
    std::FILE* stream = nullptr;
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;

    void start(LineSource& lines) const {
        if (stream != nullptr)
            lines.start(stream);
        else
            lines.start(bytes, size);
    }
    InputLocator locator() const { return stream != nullptr ? InputLocator(stream) : InputLocator(bytes, size); }
};

// The words of the comment line that states a spectrum's equivalent degrees of
// freedom, as psdbands-psd writes it: "# degrees of freedom 70.21".
constexpr char DEGREES_OF_FREEDOM[] = "degrees of freedom";

// The degrees of freedom the comment lines of header state, into spectrum: the
// last such line's. A line of those words without a number above 0 after them is
// told as a note, and states none.
void take_degrees_of_freedom(const std::string& path, const std::vector<HeaderLine>& header,
                             MeasuredSpectrum& spectrum) {
    const std::string_view words(DEGREES_OF_FREEDOM);
    for (const HeaderLine& line : header) {
        if (!line.comment) continue;
        std::string_view text(line.text);
        while (!text.empty() && text.front() != '#' && text.front() != '%') text.remove_prefix(1);
        if (!text.empty()) text.remove_prefix(1);
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        if (text.substr(0, words.size()) != words) continue;
        text.remove_prefix(words.size());
        if (!text.empty() && text.front() != ' ' && text.front() != '\t') continue;
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
            text.remove_suffix(1);
        double value = 0.0;
        if (read_whole_number(text, value) && value > 0.0 && std::isfinite(value)) {
            spectrum.degrees_of_freedom = value;
        } else {
            spectrum.degrees_of_freedom.reset();
            spectrum.notes.push_back(degrees_of_freedom_refused_text(path, line.line, line.text));
        }
    }
}

class MeasuredReading {
  public:
    MeasuredReading(const Input& input, const std::string& path, const MeasuredOptions& options, MeasuredRead& read)
        : input_(input), path_(path), options_(options), read_(read), locator_(input.locator()) {
        read_.notes.clear();
    }

    void read(const TextLayout& layout) {
        read_.layout = layout.layout;
        if (layout.layout == MeasuredLayout::universal) {
            read_universal_file();
        } else if (options_.record > 1) {
            spectrum(layout.layout).refusal = not_records_text(path_, options_.record);
        } else if (is_first_two(options_.columns) && layout.layout == MeasuredLayout::bare_pairs) {
            read_bare_pairs();
        } else if (!layout.data_found) {
            spectrum(MeasuredLayout::bare_pairs).refusal = no_columns_text(path_);
        } else {
            // A first line of bare pairs whose columns are chosen is read as columns.
            read_.layout = MeasuredLayout::delimited;
            read_delimited_text(layout);
        }
        read_.spectra.resize(count_);
        for (MeasuredSpectrum& s : read_.spectra)
            if (s.refusal.empty()) add_unit_hints(s);
    }

  private:
    MeasuredSpectrum& spectrum(MeasuredLayout layout) {
        MeasuredSpectrum& s = next_spectrum(read_.spectra, count_);
        s.layout = layout;
        s.name = path_;
        return s;
    }

    void read_bare_pairs() {
        MeasuredSpectrum& s = spectrum(MeasuredLayout::bare_pairs);
        const ReadLimits limits{options_.max_points, 0, options_.way};
        if (input_.stream != nullptr)
            read_spectrum_values(input_.stream, limits, s.values);
        else
            s.values = read_spectrum_values(input_.bytes, input_.size, limits);
        const ReadStop& stop = s.values.stop;
        if (stop.end == ReadEnd::end_of_input) return;
        s.stop_position = locator_.at(stop.offset);
        if (ends_at_footer(s)) {
            s.values.stop = ReadStop{};
            s.stop_position.reset();
        }
    }

    // True when reading stopped at a byte that opens a line (only blanks before it
    // there), after whole pairs, and neither that line nor any after it opens like a
    // number, whatever blanks indent it: a footer. A stop within a line that gave
    // numbers ("100 0,5") is a fault in the data, never a footer.
    bool ends_at_footer(const MeasuredSpectrum& s) {
        const ReadStop& stop = s.values.stop;
        if (stop.end != ReadEnd::stray_character || stop.psd_missing || !s.stop_position || s.values.frequency.empty())
            return false;
        const std::int64_t line_start = stop.offset - (s.stop_position->column - 1);
        LineSource lines;
        if (input_.stream != nullptr) {
            if (std::fseek(input_.stream, static_cast<long>(line_start), SEEK_SET) != 0) return false;
            lines.start(input_.stream);
        } else {
            lines.start(input_.bytes + line_start, input_.size - static_cast<std::size_t>(line_start));
        }
        TextLine line{};
        if (!lines.next(line)) return false;
        const std::int64_t before_stop = stop.offset - line_start;
        if (before_stop > 0 && (line.end - line.first < before_stop || !is_blank(line.first, line.first + before_stop)))
            return false;
        if (opens_like_number(line.first, line.end)) return false;
        while (lines.next(line))
            if (opens_like_number(line.first, line.end)) return false;
        return !lines.bytes().failed();
    }

    void read_delimited_text(const TextLayout& layout) {
        MeasuredSpectrum& s = spectrum(MeasuredLayout::delimited);
        const ResolvedColumns columns = resolve_columns(options_.columns, layout, path_);
        if (!columns.refusal.empty()) {
            s.refusal = columns.refusal;
            return;
        }
        const std::string header = header_skipped_text(path_, layout.header, layout.data_line);
        if (!header.empty()) s.notes.push_back(header);
        take_degrees_of_freedom(path_, layout.header, s);
        if (layout.column_count > 2 && is_first_two(options_.columns))
            s.notes.push_back(columns_taken_text(path_, layout.column_count, columns.frequency, columns.frequency_name,
                                                 columns.psd, columns.psd_name, layout.whole_number_line));
        s.label = columns.psd_name;
        s.unit.written = columns.unit;
        LineSource lines;
        input_.start(lines);
        read_delimited(lines, layout, columns, options_.max_points, options_.way, s);
        if (s.stop.end != DataEnd::whole) s.stop_position = locator_.at(s.stop.offset);
        if (s.grouped_offset >= 0)
            s.notes.push_back(grouped_numbers_text(path_, locator_.at(s.grouped_offset), s.grouped_field));
    }

    void read_universal_file() {
        LineSource lines;
        input_.start(lines);
        lines.bytes().skip_byte_order_mark();
        if (!is_first_two(options_.columns)) read_.notes.push_back(columns_not_used_text(path_));
        read_universal(lines, path_, options_.record, options_.max_points, locator_, read_, count_);
    }

    const Input& input_;
    const std::string& path_;
    const MeasuredOptions& options_;
    MeasuredRead& read_;
    const InputLocator locator_;
    std::size_t count_ = 0;
};

// The layout the first LAYOUT_BYTES of bytes show.
TextLayout layout_of(const unsigned char* bytes, std::size_t size) {
    const std::size_t looked_at = std::min(size, LAYOUT_BYTES);
    return find_text_layout(bytes, bytes + looked_at, size < LAYOUT_BYTES);
}

// The bytes of a stream that cannot seek, in one block that grows by realloc: a
// large block grows in place or by moving its pages, never copied beside itself,
// and only the pages written are taken, so the memory held stays near the bytes
// read (a vector's growth would hold the old block and the new one at once).
class PipeBytes {
  public:
    PipeBytes() = default;
    PipeBytes(const PipeBytes&) = delete;
    PipeBytes& operator=(const PipeBytes&) = delete;
    ~PipeBytes() { std::free(data_); }

    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

    // Everything stream holds, up to limit bytes: false when it holds more, or
    // fails (error_number set) or memory runs out (error_number ENOMEM).
    bool read_whole(std::FILE* stream, std::size_t limit, int& error_number) {
        constexpr std::size_t BLOCK = 64 * 1024;
        constexpr std::size_t FIRST_CAPACITY = 1024 * 1024;
        for (;;) {
            if (size_ > limit) return false;
            if (capacity_ - size_ < BLOCK) {
                // Doubling, but never beyond the limit and one block past it.
                const std::size_t wanted = std::min(std::max(2 * capacity_, FIRST_CAPACITY), limit + BLOCK + 1);
                void* const grown = std::realloc(data_, wanted);
                if (grown == nullptr) {
                    error_number = ENOMEM;
                    return false;
                }
                data_ = static_cast<unsigned char*>(grown);
                capacity_ = wanted;
            }
            errno = 0;
            const std::size_t got = std::fread(data_ + size_, 1, BLOCK, stream);
            size_ += got;
            if (got < BLOCK) {
                if (std::ferror(stream)) error_number = errno != 0 ? errno : EIO;
                return !std::ferror(stream);
            }
        }
    }

  private:
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace

RecordName split_record_name(const std::string& name) {
    const std::size_t hash = name.rfind('#');
    const std::size_t digits = hash == std::string::npos ? 0 : name.size() - hash - 1;
    // One to nine digits, the first not 0, after a path that is not empty.
    if (hash == std::string::npos || hash == 0 || digits == 0 || digits > 9 || name[hash + 1] == '0' ||
        name.find_first_not_of("0123456789", hash + 1) != std::string::npos)
        return {name, 0};
    return {name.substr(0, hash), static_cast<std::int32_t>(std::stol(name.substr(hash + 1)))};
}

MeasuredRead read_measured(const unsigned char* bytes, std::size_t size, const std::string& path,
                           const MeasuredOptions& options) {
    MeasuredRead read;
    Input input;
    input.bytes = bytes;
    input.size = size;
    MeasuredReading(input, path, options, read).read(layout_of(bytes, size));
    return read;
}

void read_measured(std::FILE* stream, const std::string& path, const MeasuredOptions& options, MeasuredRead& read) {
    const long start = std::ftell(stream);
    if (start < 0) {
        // One pipe's bytes at a time in the whole process: a program that reads on
        // two threads holds no more than PIPE_BYTES_LIMIT of them either.
        static std::mutex one_pipe_at_a_time;
        const std::lock_guard<std::mutex> lock(one_pipe_at_a_time);
        PipeBytes bytes;
        int error_number = 0;
        if (bytes.read_whole(stream, static_cast<std::size_t>(PIPE_BYTES_LIMIT), error_number)) {
            // An empty pipe has no block: any address will do for no bytes.
            static const unsigned char NONE = 0;
            read = read_measured(bytes.size() > 0 ? bytes.data() : &NONE, bytes.size(), path, options);
            return;
        }
        read = MeasuredRead{};
        read.spectra.emplace_back();
        read.spectra[0].name = path;
        read.spectra[0].refusal = error_number != 0 ? file_problem_text("cannot read", path, error_number)
                                                    : pipe_too_large_text(path, PIPE_BYTES_LIMIT);
        return;
    }
    Input input;
    input.stream = stream;
    unsigned char head[HEAD_BYTES];
    const std::size_t got = std::fread(head, 1, sizeof head, stream);
    const bool head_whole = got < sizeof head && !std::ferror(stream);
    std::fseek(stream, start, SEEK_SET);
    std::clearerr(stream);
    TextLayout layout = find_text_layout(head, head + got, head_whole);
    if (!layout.data_found && layout.layout != MeasuredLayout::universal && !head_whole) {
        // No line in the head decides: look at the whole of LAYOUT_BYTES.
        LineSource lines;
        lines.start(stream);
        const ByteSource::Window window = lines.ahead();
        layout = find_text_layout(window.first, window.end,
                                  static_cast<std::size_t>(window.end - window.first) < LAYOUT_BYTES);
        std::fseek(stream, start, SEEK_SET);
    }
    MeasuredReading(input, path, options, read).read(layout);
}

MeasuredRead read_measured(std::FILE* stream, const std::string& path, const MeasuredOptions& options) {
    MeasuredRead read;
    read_measured(stream, path, options, read);
    return read;
}

}  // namespace psdbands
