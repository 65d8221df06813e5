// The datasets of a universal file, one after another: each opens with a mark line
// and its number, and ends at the next mark; a binary one holds its data's bytes
// after its records, counted in its opening line.
#include "core/uff_reader.h"

#include <cmath>
#include <optional>
#include <vector>

#include "core/measured_messages.h"
#include "core/text_layout.h"
#include "core/uff_header.h"
#include "core/uff_values.h"

namespace psdbands {

namespace {

constexpr double KILOHERTZ = 1000.0;  // Hz

class UniversalReader {
  public:
    UniversalReader(LineSource& lines, const std::string& path, std::int32_t record, std::int32_t max_points,
                    const InputLocator& locator, MeasuredRead& read, std::size_t& count)
        : lines_(lines), path_(path), wanted_(record), max_points_(max_points), locator_(locator), read_(read),
          count_(count) {}

    void read_all() {
        DatasetOpening opening;
        std::int64_t opening_offset = 0;
        while (next_opening(opening, opening_offset)) {
            if (opening.number != UNIVERSAL_FUNCTION_DATASET) {
                other_datasets_.push_back(opening.number);
                skip_dataset(opening, 0);
                continue;
            }
            ++records_;
            if (wanted_ != 0 && records_ != wanted_) {
                skip_dataset(opening, 0);
                continue;
            }
            read_function(opening, opening_offset);
        }
        finish();
    }

  private:
    // Moves past the next dataset mark and reads the opening line after it.
    bool next_opening(DatasetOpening& opening, std::int64_t& offset) {
        TextLine line{};
        bool after_mark = false;
        while (lines_.next(line)) {
            if (is_dataset_mark(line.first, line.end)) {
                after_mark = true;
                continue;
            }
            if (!after_mark) continue;  // text outside any dataset
            opening = read_dataset_opening(std::string(line.first, line.end));
            offset = line.offset;
            if (opening.read) return true;
            after_mark = false;
        }
        return false;
    }

    // Moves past the rest of a dataset: its binary data when it has any (after
    // header_lines_read of its ASCII lines), then to its closing mark.
    // Binary data never run into the next dataset: the skip stops at a line that
    // opens one, and reading goes on there.
    void skip_dataset(const DatasetOpening& opening, std::int64_t header_lines_read) {
        TextLine line{};
        if (opening.binary && opening.layout_read) {
            for (std::int64_t k = header_lines_read; k < opening.ascii_lines; ++k)
                if (!lines_.next(line) || is_dataset_mark(line.first, line.end)) return;
            if (skip_bytes(lines_.bytes(), opening.data_bytes)) return;
        }
        skip_to_mark();
    }

    void skip_to_mark() {
        TextLine line{};
        while (lines_.next(line))
            if (is_dataset_mark(line.first, line.end)) return;
    }

    // What messages call the record: its ID line, or its channel.
    static std::string label_of(const FunctionHeader& header) {
        const bool none = header.id_line.empty() || header.id_line == "NONE";
        return none ? header.channel : header.id_line;
    }

    MeasuredSpectrum& new_spectrum(const std::string& label) {
        MeasuredSpectrum& spectrum = next_spectrum(read_.spectra, count_);
        spectrum.layout = MeasuredLayout::universal;
        spectrum.name = record_name(path_, records_);
        spectrum.record = records_;
        spectrum.label = label;
        return spectrum;
    }

    void refuse(const std::string& label, const std::string& refusal) {
        new_spectrum(label).refusal = refusal;
        ++refused_;
    }

    void read_function(const DatasetOpening& opening, std::int64_t opening_offset) {
        const std::string record = record_name(path_, records_);
        const std::optional<FunctionHeader> header = read_header(opening, opening_offset, record);
        if (!header || !takes_function(opening, opening_offset, record, *header)) return;
        const std::string label = label_of(*header);
        MeasuredSpectrum& spectrum = new_spectrum(label);
        spectrum.function_type = header->function_type;
        spectrum.unit = header->unit;
        const ValuesRead values = read_values(opening, *header, spectrum);
        // What cannot be a spectrum refuses the record: its points go.
        const std::string refusal = values_refusal(values, opening, opening_offset, record, label, spectrum.name);
        if (!refusal.empty()) {
            spectrum.values.frequency.clear();
            spectrum.values.psd.clear();
            spectrum.refusal = refusal;
            ++refused_;
            return;
        }
        keep(spectrum, values, opening, *header, record, label);
        ++spectral_;
    }

    // The function header's lines, read; none when the record is refused (a binary
    // layout not read, the header cut short or not readable: then skipped).
    std::optional<FunctionHeader> read_header(const DatasetOpening& opening, std::int64_t opening_offset,
                                              const std::string& record) {
        if (opening.binary && (!opening.layout_read || opening.ascii_lines < FUNCTION_HEADER_LINES)) {
            refuse("", record_fault_text(record, "", locator_.at(opening_offset), RecordFault::binary_layout, 0));
            skip_to_mark();
            return std::nullopt;
        }
        std::vector<std::string> header_lines;
        std::vector<std::int64_t> header_offsets;
        TextLine line{};
        while (static_cast<int>(header_lines.size()) < FUNCTION_HEADER_LINES) {
            const bool more = lines_.next(line);
            if (!more || is_dataset_mark(line.first, line.end)) {
                const std::int64_t at = more ? line.offset : lines_.bytes().offset();
                refuse("", record_fault_text(record, "", locator_.at(at), RecordFault::header_cut, 0));
                return std::nullopt;
            }
            header_lines.emplace_back(line.first, line.end);
            header_offsets.push_back(line.offset);
        }
        const FunctionHeader header = read_function_header(header_lines);
        if (header.fault == HeaderFault::none) return header;
        const std::string label = label_of(header);
        const RecordFault fault = header.fault == HeaderFault::unreadable      ? RecordFault::unreadable
                                  : header.fault == HeaderFault::ordinate_type ? RecordFault::ordinate_type
                                  : header.fault == HeaderFault::spacing       ? RecordFault::spacing
                                                                               : RecordFault::increment;
        const std::int64_t value = header.fault == HeaderFault::unreadable  ? header.fault_record
                                   : header.fault == HeaderFault::increment ? (header.abscissa_increment == 0.0 ? 0 : 1)
                                                                            : header.fault_value;
        const std::int64_t at = header_offsets[static_cast<std::size_t>(header.fault_record - 1)];
        refuse(label, record_fault_text(record, label, locator_.at(at), fault, value));
        skip_dataset(opening, FUNCTION_HEADER_LINES);
        return std::nullopt;
    }

    // Whether the function's values are read: a spectral density, in a binary form
    // this reader takes, its lines before the data all there. Otherwise it is
    // skipped (noted, or refused when asked for) or refused.
    bool takes_function(const DatasetOpening& opening, std::int64_t opening_offset, const std::string& record,
                        const FunctionHeader& header) {
        const std::string label = label_of(header);
        if (!is_spectral_density(header)) {
            if (wanted_ != 0)
                refuse(label, not_spectral_text(record, label, header.function_type));
            else
                skipped_functions_.push_back({records_, header.function_type});
            skip_dataset(opening, FUNCTION_HEADER_LINES);
            return false;
        }
        if (opening.binary && (opening.float_format != 2 || (opening.byte_order != 1 && opening.byte_order != 2))) {
            refuse(label,
                   record_fault_text(record, label, locator_.at(opening_offset),
                                     opening.float_format != 2 ? RecordFault::float_format : RecordFault::byte_order,
                                     opening.float_format != 2 ? opening.float_format : opening.byte_order));
            skip_dataset(opening, FUNCTION_HEADER_LINES);
            return false;
        }
        if (opening.binary) {
            // Lines before the data beyond the 11 records: as many as the file has,
            // up to the dataset's end.
            TextLine skipped{};
            for (std::int64_t k = FUNCTION_HEADER_LINES; k < opening.ascii_lines; ++k) {
                if (!lines_.next(skipped) || is_dataset_mark(skipped.first, skipped.end)) {
                    refuse(label, record_fault_text(record, label, locator_.at(opening_offset), RecordFault::lines_cut,
                                                    opening.ascii_lines));
                    return false;
                }
            }
        }
        return true;
    }

    // The values into spectrum, up to the dataset's end; frequencies in Hz.
    ValuesRead read_values(const DatasetOpening& opening, const FunctionHeader& header, MeasuredSpectrum& spectrum) {
        ValuesRead values;
        if (opening.binary) {
            values = read_binary_values(lines_.bytes(), header, opening, max_points_, spectrum.values);
            if (!values.dataset_ahead) skip_to_mark();
        } else {
            values = read_ascii_values(lines_, header, max_points_, spectrum.values);
            if (!values.dataset_closed) skip_to_mark();
        }
        if (header.abscissa_kilohertz) {
            // Every frequency, and those the messages name, in Hz.
            std::vector<double>& frequency = spectrum.values.frequency;
            for (std::size_t k = 0; k < frequency.size(); ++k) {
                frequency[k] *= KILOHERTZ;
                if (!std::isfinite(frequency[k]) && !values.not_finite) {
                    values.not_finite = true;
                    values.not_finite_point = static_cast<std::int64_t>(k) + 1;
                    values.not_finite_frequency = true;
                    values.not_finite_value = frequency[k];
                }
            }
        }
        return values;
    }

    // Why values read cannot be a spectrum, or "": data past the dataset, an
    // imaginary part, a value not finite.
    std::string values_refusal(const ValuesRead& values, const DatasetOpening& opening, std::int64_t opening_offset,
                               const std::string& record, const std::string& label, const std::string& name) const {
        if (values.dataset_ahead) {
            const std::optional<SourcePosition> next = locator_.at(values.dataset_offset);
            return data_past_dataset_text(record, label, locator_.at(opening_offset), opening.data_bytes,
                                          next ? next->line : 0);
        }
        if (values.imaginary)
            return imaginary_part_text(name, label, values.imaginary_point, values.imaginary_frequency,
                                       values.imaginary_part);
        if (values.not_finite)
            return not_finite_text(name, label, values.not_finite_point, values.not_finite_frequency,
                                   values.not_finite_value);
        return std::string();
    }

    // A spectrum kept: its notes and where and how its reading stopped.
    void keep(MeasuredSpectrum& spectrum, const ValuesRead& values, const DatasetOpening& opening,
              const FunctionHeader& header, const std::string& record, const std::string& label) {
        if (values.extra_values > 0)
            spectrum.notes.push_back(extra_values_text(record, label, locator_.at(values.extra_offset),
                                                       values.extra_values, values.stop.value_count));
        if (header.abscissa_kilohertz)
            spectrum.notes.push_back(kilohertz_abscissa_text(spectrum.name, label, header.abscissa_units));
        spectrum.stop = values.stop;
        ReadStop& end = spectrum.values.stop;
        end.offset = values.stop.offset;
        switch (values.stop.end) {
        case DataEnd::whole: break;
        case DataEnd::too_many_points: end.end = ReadEnd::too_many_points; break;
        case DataEnd::read_error:
            end.end = ReadEnd::read_error;
            end.error_number = values.stop.error_number;
            break;
        default: end.end = ReadEnd::stray_character; break;
        }
        // Positions of values in ASCII lines; a binary value has its record and index.
        if (values.stop.end != DataEnd::whole && !opening.binary)
            spectrum.stop_position = locator_.at(values.stop.offset);
    }

    void finish() {
        if (wanted_ != 0 && records_ < wanted_) {
            MeasuredSpectrum& spectrum = next_spectrum(read_.spectra, count_);
            spectrum.layout = MeasuredLayout::universal;
            spectrum.name = record_name(path_, wanted_);
            spectrum.record = wanted_;
            spectrum.refusal = record_missing_text(path_, wanted_, records_);
            return;
        }
        if (wanted_ == 0 && spectral_ == 0 && refused_ == 0) {
            MeasuredSpectrum& spectrum = next_spectrum(read_.spectra, count_);
            spectrum.layout = MeasuredLayout::universal;
            spectrum.name = path_;
            spectrum.refusal = no_spectral_record_text(path_, skipped_functions_, other_datasets_);
            return;
        }
        const std::string skipped = records_skipped_text(path_, skipped_functions_, other_datasets_);
        if (wanted_ == 0 && !skipped.empty()) read_.notes.push_back(skipped);
    }

    LineSource& lines_;
    const std::string& path_;
    const std::int32_t wanted_;
    const std::int32_t max_points_;
    const InputLocator& locator_;
    MeasuredRead& read_;
    std::size_t& count_;
    std::int32_t records_ = 0;  // dataset 58 records met so far
    std::int32_t spectral_ = 0;
    std::int32_t refused_ = 0;
    std::vector<SkippedFunction> skipped_functions_;
    std::vector<int> other_datasets_;
};

}  // namespace

void read_universal(LineSource& lines, const std::string& path, std::int32_t record, std::int32_t max_points,
                    const InputLocator& locator, MeasuredRead& read, std::size_t& count) {
    UniversalReader(lines, path, record, max_points, locator, read, count).read_all();
}

}  // namespace psdbands
