// Which reader a time history takes, and the words the readers share.
#include "psd/time_reader.h"

#include <cmath>
#include <cstring>

#include "measured/open_input.h"
#include "core/messages.h"
#include "core/text_layout.h"

namespace psdbands {

std::string grouped(std::int64_t value) {
    // A comma goes before each digit with a multiple of three digits after it. In "79292", the
    // comma falls before index 2 and gives "79,292".
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string sample_fault_text(double value, std::int64_t sample, std::size_t channel, std::size_t channels) {
    // NaN is tested first, so the sign test only separates the two infinities.
    const char* what = std::isnan(value) ? "NaN" : value > 0 ? "infinite" : "minus infinite";
    std::string text = "sample " + grouped(sample);
    // The channel is named, counted from 1, only when the group has more than one.
    if (channels > 1) text += " of channel " + std::to_string(channel + 1);
    return text + " is " + what;
}

std::size_t first_non_finite(const double* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!std::isfinite(samples[i])) return i;
    return count;
}

TimeFileKind time_file_kind(const unsigned char* first, std::size_t size) {
    const auto starts = [&](const char* text, std::size_t at) {
        const std::size_t n = std::strlen(text);
        // Each test is bounds-checked against size, so a file shorter than a header gives no WAV.
        return size >= at + n && std::memcmp(first + at, text, n) == 0;
    };
    if ((starts("RIFF", 0) || starts("RF64", 0) || starts("RIFX", 0)) && starts("WAVE", 8)) return TimeFileKind::wav;
    // false: the head may be only part of the file.
    const TextLayout layout = find_text_layout(first, first + size, false);
    return layout.layout == MeasuredLayout::universal ? TimeFileKind::universal : TimeFileKind::text;
}

bool read_time_history(const std::string& path, const TimeReadOptions& options, TimeReceiver& receiver,
                       std::string& problem) {
    int error = 0;
    std::FILE* file = open_input(path.c_str(), error);
    if (file == nullptr) {
        problem = file_problem_text("cannot open", path, error);
        return false;
    }
    std::vector<unsigned char> head(LAYOUT_BYTES);
    // got may be fewer than LAYOUT_BYTES for a short file. The kind is judged from those bytes
    // alone.
    const std::size_t got = std::fread(head.data(), 1, head.size(), file);
    const TimeFileKind kind = time_file_kind(head.data(), got);
    bool read = false;
    if (kind == TimeFileKind::wav) {
        // The WAV reader opens the path itself, so this handle is closed first.
        std::fclose(file);
        return read_wav_time(path, receiver, problem);
    }
    // The other readers expect the file at its start, after the head was read.
    std::rewind(file);
    if (kind == TimeFileKind::universal)
        read = read_universal_time(file, path, options.record, receiver, problem);
    else if (options.record != 0)
        problem = path + ": is not a universal file; #" + std::to_string(options.record) + " names a record of one";
    else
        read = read_text_time(file, path, options, receiver, problem);
    std::fclose(file);
    return read;
}

}  // namespace psdbands
