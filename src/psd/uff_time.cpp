// Dataset 58 records of a time response, ASCII or binary, read record by record
// and value by value from a buffered file: the records' header through the
// core's reading of records 1 to 11, the values here, so that a binary record of
// any size passes through one block at a time.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/fortran_number.h"
#include "core/messages.h"
#include "core/text_layout.h"
#include "core/uff_header.h"
#include "psd/time_reader.h"

namespace psdbands {

namespace {

constexpr int FUNCTION_TIME_RESPONSE = 1;

// A file read line by line or byte by byte through one buffer.
class BufferedFile {
  public:
    // One buffer serves both line reads and byte reads, so the ASCII lines and binary values of a
    // dataset can be read in turn from the same stream. at_ is the next unread byte, and held_
    // counts the valid bytes.
    explicit BufferedFile(std::FILE* file) : file_(file), buffer_(BUFFER_BYTES) {}

    // The next line without its line end (LF, CR LF or CR); false at the end.
    bool line(std::string& text) {
        text.clear();
        // any records whether a byte was taken. A last line without a line end is still returned,
        // true, once. Only lines ending in a line end advance line_.
        bool any = false;
        for (;;) {
            if (at_ == held_ && !fill()) return any;
            any = true;
            const unsigned char* first = buffer_.data() + at_;
            const unsigned char* end = buffer_.data() + held_;
            const unsigned char* stop = first;
            while (stop < end && *stop != '\n' && *stop != '\r') ++stop;
            text.append(reinterpret_cast<const char*>(first), static_cast<std::size_t>(stop - first));
            at_ += static_cast<std::size_t>(stop - first);
            if (stop == end) continue;
            const bool cr = *stop == '\r';
            ++at_;
            // After a CR, the next byte is examined, refilling the buffer when the CR was its last
            // byte. A following LF is consumed as part of a CR LF line end. The refill sets at_ to
            // 0, so buffer_[at_] is the new first byte. A failed refill leaves held_ at 0 and the
            // byte unread.
            if (cr && (at_ < held_ || fill()) && buffer_[at_] == '\n') ++at_;
            ++line_;
            return true;
        }
    }

    // Up to count bytes into to; the count read (fewer at the end of the file).
    std::size_t bytes(unsigned char* to, std::size_t count) {
        // The count falls short only when a refill yields nothing, at the end of the file or on an
        // error.
        std::size_t got = 0;
        while (got < count) {
            if (at_ == held_ && !fill()) break;
            const std::size_t take = std::min(count - got, held_ - at_);
            std::memcpy(to + got, buffer_.data() + at_, take);
            at_ += take;
            got += take;
        }
        return got;
    }

    std::int64_t line_number() const { return line_; }
    int error() const { return error_; }

  private:
    static constexpr std::size_t BUFFER_BYTES = 1 << 16;
    bool fill() {
        held_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
        at_ = 0;
        // errno is kept only for a read that returned nothing with the stream's error set. read()
        // reports it once the scan ends.
        if (held_ == 0 && std::ferror(file_)) error_ = errno;
        return held_ > 0;
    }

    std::FILE* file_;
    std::vector<unsigned char> buffer_;
    std::size_t at_ = 0;
    std::size_t held_ = 0;
    std::int64_t line_ = 0;
    int error_ = 0;
};

bool is_mark(const std::string& line) {
    const auto* first = reinterpret_cast<const unsigned char*>(line.data());
    return is_dataset_mark(first, first + line.size());
}

// The IEEE 754 number of size bytes (4 or 8) at p, least significant byte first
// unless big, as a double.
double binary_value(const unsigned char* p, int size, bool big) {
    unsigned char ordered[8];
    // ordered[0] becomes the least significant byte. The word is then built from the most
    // significant byte down, and its bits are copied into a float or double, so the host's byte
    // order does not matter. For example, big-endian 3F 80 00 00 gives 0x3F800000, the float 1.0.
    for (int i = 0; i < size; ++i) ordered[i] = p[big ? size - 1 - i : i];
    // ordered now holds the number least significant byte first; put it in the
    // processor's order.
    std::uint64_t word = 0;
    for (int i = size - 1; i >= 0; --i) word = word << 8 | ordered[i];
    if (size == 4) {
        const std::uint32_t narrow = static_cast<std::uint32_t>(word);
        float value;
        std::memcpy(&value, &narrow, 4);
        return value;
    }
    double value;
    std::memcpy(&value, &word, 8);
    return value;
}

// The object walks the file once, dataset by dataset. records_ numbers dataset 58 records from 1
// for "#N". time_records_ and refused_ count those started or refused. skipped_ and other_ collect
// what a note names at the end.
class UniversalTime {
  public:
    UniversalTime(std::FILE* file, const std::string& path, std::int32_t wanted, TimeReceiver& receiver)
        : file_(file), path_(path), wanted_(wanted), receiver_(receiver) {}

    bool read(std::string& problem) {
        DatasetOpening opening;
        // The scan always runs to the file's end, even with a record named, so records_ counts
        // every dataset 58 in the file.
        while (next_opening(opening)) {
            if (opening.number != UNIVERSAL_FUNCTION_DATASET) {
                other_.push_back(opening.number);
                skip_dataset(opening, 0);
                continue;
            }
            ++records_;
            if (wanted_ != 0 && records_ != wanted_) {
                skip_dataset(opening, 0);
                continue;
            }
            read_record(opening);
        }
        // A read error outranks every other outcome, since the counts may be incomplete.
        if (file_.error() != 0) {
            problem = file_problem_text("cannot read", path_, file_.error());
            return false;
        }
        if (wanted_ != 0 && records_ < wanted_) {
            problem = path_ + ": has no record " + std::to_string(wanted_) + ", only " + std::to_string(records_) +
                      " records of dataset 58; name one of them as " + path_ + "#N";
            return false;
        }
        // The read fails only when no record was started or refused. Refusals have already reached
        // the receiver, so the read still succeeds.
        if (time_records_ == 0 && refused_ == 0) {
            problem = path_ + ": holds no time response (dataset 58 of function type 1)" + skipped_words() +
                      "; a time history is needed";
            return false;
        }
        if (!skipped_.empty() || !other_.empty())
            receiver_.note(path_ + ": skipped" + skipped_words().substr(std::string(", only").size()));
        return true;
    }

  private:
    // ", only 2 records of other functions (#1 PSD, #3 auto spectrum) and datasets 151, 164"
    std::string skipped_words() const {
        std::string text;
        if (!skipped_.empty()) {
            text += " " + std::to_string(skipped_.size()) + (skipped_.size() == 1 ? " record" : " records") +
                    " of other functions (";
            for (std::size_t i = 0; i < skipped_.size(); ++i) {
                const char* name = function_type_name(skipped_[i].second);
                // A function type with no known name is shown as "type N".
                text += (i ? ", #" : "#") + std::to_string(skipped_[i].first) + " " +
                        (name ? name : "type " + std::to_string(skipped_[i].second));
            }
            text += ")";
        }
        if (!other_.empty()) {
            text += skipped_.empty() ? " datasets " : " and datasets ";
            for (std::size_t i = 0; i < other_.size(); ++i) text += (i ? ", " : "") + std::to_string(other_[i]);
        }
        return ", only" + text;
    }

    bool next_opening(DatasetOpening& opening) {
        std::string line;
        bool after_mark = false;
        // A line is read as a dataset's opening only right after a mark line, and consecutive
        // marks keep that state. An opening that does not read sends the scan back to waiting for
        // a mark.
        while (file_.line(line)) {
            if (is_mark(line)) {
                after_mark = true;
                continue;
            }
            if (!after_mark) continue;
            opening = read_dataset_opening(line);
            if (opening.read) return true;
            after_mark = false;
        }
        return false;
    }

    void skip_to_mark() {
        std::string line;
        // The mark line that ends the skip is consumed too.
        while (file_.line(line))
            if (is_mark(line)) return;
    }

    void skip_dataset(const DatasetOpening& opening, std::int64_t header_lines_read) {
        std::string line;
        // For a binary dataset with a known layout, the rest of its ASCII header is read first.
        // The declared data bytes are then skipped by count, not scanned as lines, where a run of
        // them could look like a mark. A mark met among the header lines has closed the dataset,
        // so the skip stops there.
        if (opening.binary && opening.layout_read) {
            for (std::int64_t k = header_lines_read; k < opening.ascii_lines; ++k)
                if (!file_.line(line) || is_mark(line)) return;
            skip_bytes(opening.data_bytes);
        }
        skip_to_mark();
    }

    void skip_bytes(std::int64_t count) {
        // The skip stops early when the file ends.
        unsigned char sink[4096];
        while (count > 0) {
            const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(count, sizeof sink));
            if (file_.bytes(sink, want) < want) return;
            count -= static_cast<std::int64_t>(want);
        }
    }

    void refuse(const std::string& text) {
        ++refused_;
        // A refused record gets no start, matching the receiver's refused.
        receiver_.refused(source_, source_ + ": " + text);
    }

    void read_record(const DatasetOpening& opening) {
        source_ = path_ + "#" + std::to_string(records_);
        // Without a layout, the binary bytes cannot be skipped by count, so the skip scans lines
        // to the next mark.
        if (opening.binary && (!opening.layout_read || opening.ascii_lines < FUNCTION_HEADER_LINES)) {
            refuse("the opening line of its binary dataset does not give its layout; the record is not read");
            skip_to_mark();
            return;
        }
        std::vector<std::string> lines(FUNCTION_HEADER_LINES);
        for (std::string& line : lines)
            if (!file_.line(line) || is_mark(line)) {
                refuse("its records 1 to 11 are cut short; the record is not read");
                return;
            }
        const FunctionHeader header = read_function_header(lines);
        // An increment of 0 or beyond a double's range is judged below, in a time history's words.
        if (header.fault != HeaderFault::none && header.fault != HeaderFault::increment) {
            refuse("record " + std::to_string(header.fault_record) + " of its header cannot be read");
            skip_dataset(opening, FUNCTION_HEADER_LINES);
            return;
        }
        if (header.function_type != FUNCTION_TIME_RESPONSE) {
            // Another function is refused only when #N named this record. Otherwise it is listed
            // for the closing note.
            if (wanted_ != 0) {
                const char* name = function_type_name(header.function_type);
                refuse(std::string("is a ") +
                       (name ? name : "function of type " + std::to_string(header.function_type)) +
                       ", not a time response (function type 1)");
            } else {
                skipped_.emplace_back(records_, header.function_type);
            }
            skip_dataset(opening, FUNCTION_HEADER_LINES);
            return;
        }
        std::string fault;
        // The checks run in order, and only the first fault found is reported.
        if (!header.even)
            fault = "its abscissa is unevenly spaced; a time response needs even sampling";
        else if (is_complex(header.ordinate_type))
            fault = "its values are complex; a time response is real";
        else if (!(header.abscissa_increment > 0.0) || !std::isfinite(1.0 / header.abscissa_increment))
            fault = "its time increment is " + std::to_string(header.abscissa_increment) +
                    "; a sampling rate needs an increment above 0";
        else if (header.point_count < 1)
            fault = "declares no values";
        else if (opening.binary && opening.float_format != 2)
            fault = "its binary values are not IEEE 754 numbers (float format " + std::to_string(opening.float_format) +
                    ")";
        else if (opening.binary && opening.byte_order != 1 && opening.byte_order != 2)
            fault = "its byte order " + std::to_string(opening.byte_order) + " is neither 1 nor 2";
        const int size = is_double(header.ordinate_type) ? 8 : 4;
        // A binary record must hold every declared value. For example, 1000 float values need
        // 4,000 bytes.
        if (fault.empty() && opening.binary && opening.data_bytes < header.point_count * size)
            fault = "declares " + grouped(header.point_count) + " values (" + grouped(header.point_count * size) +
                    " bytes) but its dataset holds " + grouped(opening.data_bytes) + " bytes";
        if (!fault.empty()) {
            refuse(fault + "; the record is not read");
            skip_dataset(opening, FUNCTION_HEADER_LINES);
            return;
        }
        ++time_records_;
        TimeGroup group;
        group.source = source_;
        group.record = records_;
        group.rate = 1.0 / header.abscissa_increment;
        group.frames = header.point_count;
        // The channel takes the ID line's text unless it is empty or "NONE", then header.channel.
        // A "NONE" unit becomes no unit.
        const bool unnamed = header.id_line.empty() || header.id_line == "NONE";
        const std::string units = header.unit.numerator == "NONE" ? std::string() : header.unit.numerator;
        group.channels.push_back({unnamed ? header.channel : header.id_line, units});
        receiver_.start(group);
        if (opening.binary) {
            std::string line;
            // The rest of the ASCII header lines, after the function header, are read and dropped
            // before the values.
            for (std::int64_t k = FUNCTION_HEADER_LINES; k < opening.ascii_lines; ++k) file_.line(line);
            const std::string refusal = binary_values(header, opening, size);
            receiver_.finish(refusal);
            skip_to_mark();
        } else {
            bool closed = false;
            const std::string refusal = ascii_values(header, closed);
            receiver_.finish(refusal);
            // When ascii_values already consumed the closing mark, skipping to a mark would eat
            // the next dataset's opening mark. next_opening would then pass over that whole
            // dataset.
            if (!closed) skip_to_mark();
        }
    }

    std::string binary_values(const FunctionHeader& header, const DatasetOpening& opening, int size) {
        const bool big = opening.byte_order == 2;
        std::vector<unsigned char> bytes(TIME_BLOCK_FRAMES * static_cast<std::size_t>(size));
        std::vector<double> values(TIME_BLOCK_FRAMES);
        std::int64_t done = 0;
        // Values come in blocks of at most TIME_BLOCK_FRAMES. A bad value stops the record before
        // its block is handed on, but earlier blocks have already gone.
        while (done < header.point_count) {
            const std::size_t want = static_cast<std::size_t>(
                std::min<std::int64_t>(header.point_count - done, static_cast<std::int64_t>(TIME_BLOCK_FRAMES)));
            const std::size_t got = file_.bytes(bytes.data(), want * static_cast<std::size_t>(size));
            // A partial value at the file's end is dropped by the division.
            const std::size_t count = got / static_cast<std::size_t>(size);
            if (size == 8 && !big) {
                std::memcpy(values.data(), bytes.data(), count * 8);
            } else {
                for (std::size_t i = 0; i < count; ++i) values[i] = binary_value(bytes.data() + i * size, size, big);
            }
            const std::size_t bad = first_non_finite(values.data(), count);
            if (bad < count)
                return source_ + ": " +
                       sample_fault_text(values[bad], done + static_cast<std::int64_t>(bad) + 1, 0, 1) +
                       "; no PSD is computed from it";
            receiver_.frames(values.data(), count);
            done += static_cast<std::int64_t>(count);
            // A short read hands on its partial block before refusing. For example, 20,000
            // declared values with the file ending after 10,000 give blocks of 8,192 and 1,808,
            // then "after 10,000 of the 20,000".
            if (count < want) {
                if (file_.error() != 0) return file_problem_text("cannot read", source_, file_.error());
                return source_ + ": the file ends after " + grouped(done) + " of the " + grouped(header.point_count) +
                       " values the record declares; no PSD is computed from it";
            }
        }
        return "";
    }

    std::string ascii_values(const FunctionHeader& header, bool& closed) {
        std::vector<double> values;
        values.reserve(TIME_BLOCK_FRAMES);
        std::int64_t done = 0;
        std::string line;
        // done counts only handed-on values, so the position of the next value is done plus what
        // is buffered.
        const auto hand_on = [&] {
            receiver_.frames(values.data(), values.size());
            done += static_cast<std::int64_t>(values.size());
            values.clear();
        };
        while (done + static_cast<std::int64_t>(values.size()) < header.point_count) {
            if (!file_.line(line) || is_mark(line)) {
                // A failed read clears the line, so closed is true only when a mark stopped the
                // record.
                closed = !line.empty() && is_mark(line);
                hand_on();
                if (file_.error() != 0) return file_problem_text("cannot read", source_, file_.error());
                return source_ + ": the record ends after " + grouped(done) + " of the " + grouped(header.point_count) +
                       " values it declares; no PSD is computed from it";
            }
            const auto* p = reinterpret_cast<const unsigned char*>(line.data());
            const auto* end = p + line.size();
            // A line may hold any number of values, separated by blanks.
            for (p = skip_blanks(p, end); p < end; p = skip_blanks(p, end)) {
                const FortranNumber number = read_fortran_number(p, end);
                const std::int64_t index = done + static_cast<std::int64_t>(values.size()) + 1;
                if (!number.found)
                    return at_place_text(
                        path_, file_.line_number(),
                        static_cast<std::int64_t>(p - reinterpret_cast<const unsigned char*>(line.data())) + 1,
                        "value " + grouped(index) + " of record " + std::to_string(records_) +
                            " is not a number; no PSD is computed from it");
                if (!std::isfinite(number.value))
                    return source_ + ": " + sample_fault_text(number.value, index, 0, 1) +
                           "; no PSD is computed from it";
                if (index > header.point_count) break;  // more values than declared on the last line: left
                values.push_back(number.value);
                if (values.size() == TIME_BLOCK_FRAMES) hand_on();
                p = number.end;
            }
        }
        // The last partial block is handed on, and an empty one as well.
        hand_on();
        return "";
    }

    BufferedFile file_;
    // The reference stays valid because the object lives only within read_universal_time's one
    // expression.
    const std::string& path_;
    const std::int32_t wanted_;
    TimeReceiver& receiver_;
    std::string source_;
    std::int32_t records_ = 0;
    std::int32_t time_records_ = 0;
    std::int32_t refused_ = 0;
    // Each entry pairs a record's number with its function type.
    std::vector<std::pair<std::int32_t, int>> skipped_;
    std::vector<int> other_;
};

}  // namespace

bool read_universal_time(std::FILE* file, const std::string& path, std::int32_t record, TimeReceiver& receiver,
                         std::string& problem) {
    // The temporary is built and read within one full expression, so the references it holds
    // outlive it.
    return UniversalTime(file, path, record, receiver).read(problem);
}

}  // namespace psdbands
