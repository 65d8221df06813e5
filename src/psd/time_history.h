// A time history as its readers hand it on: groups of channels sampled on one
// clock (the records of a universal file one by one, the channels of a WAV file
// or of a delimited text together), their frames in order, block by block, so
// that no reader holds a whole record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace psdbands {

struct TimeChannel {
    std::string name;   // "Mic 01", a record's ID line, a column's header; may be empty
    std::string units;  // the amplitude unit the file names ("g", "Pa"); empty when none
};

struct TimeGroup {
    std::string source;       // what messages call it: "run.uff#2", "run.wav", "run.csv"
    std::int32_t record = 0;  // universal files: the record (from 1); 0 otherwise
    double rate = 0.0;        // samples per second, finite and > 0
    std::int64_t frames = 0;  // frames the file declares (or holds, for text)
    std::vector<TimeChannel> channels;
    bool full_scale = false;  // values as fractions of full scale (PCM), or as stored: no unit of their own
};

// What a reader tells, in order: for each group, start, then its frames in
// blocks, then finish; notes whenever there is something to say.
class TimeReceiver {
  public:
    virtual ~TimeReceiver() = default;
    virtual void start(const TimeGroup& group) = 0;
    // count frames, each channels.size() samples, interleaved.
    virtual void frames(const double* samples, std::size_t count) = 0;
    // refusal: why the group's values are not whole (a short record, a NaN
    // sample, ...), the words of a message naming it; "" when every frame came.
    virtual void finish(const std::string& refusal) = 0;
    // A group refused before any of its frames (its header is unreadable, it is
    // no time response): no start comes for it.
    virtual void refused(const std::string& source, const std::string& refusal) = 0;
    virtual void note(const std::string& text) = 0;
};

// The frames per block the readers hand on: 8,192 frames of one channel are 64 KB.
inline constexpr std::size_t TIME_BLOCK_FRAMES = 8192;

// The words of a sample that is no finite number: "sample 1,234 of channel 2 is NaN".
std::string sample_fault_text(double value, std::int64_t sample, std::size_t channel, std::size_t channels);

// The index of the first of count values that is not finite, or count.
std::size_t first_non_finite(const double* samples, std::size_t count);

// 79292 as "79,292".
std::string grouped(std::int64_t value);

}  // namespace psdbands
