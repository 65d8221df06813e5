// Reads a time history from a file, whichever of the three kinds it is: a
// universal file's dataset 58 records of a time response (ASCII or binary), a
// delimited text of a time column and channels, or a WAV file; each handed on
// block by block to a receiver.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "psd/time_history.h"

namespace psdbands {

struct TimeReadOptions {
    std::int32_t record = 0;           // universal files: FILE#N reads record N alone; 0 every one
    std::vector<std::string> columns;  // delimited text: the channels, by number from 1 or by name; empty: all
    std::optional<double> rate;        // delimited text: no time column, this rate
};

enum class TimeFileKind { universal, text, wav };

// What the file's first bytes show it to be (a WAV file by its RIFF header).
TimeFileKind time_file_kind(const unsigned char* first, std::size_t size);

// Reads path (without any "#N"). False, with problem set to the words of a
// message naming the file, when it cannot be opened or holds no time history at
// all; every group found is told to receiver, a group's own faults with it.
bool read_time_history(const std::string& path, const TimeReadOptions& options, TimeReceiver& receiver,
                       std::string& problem);

// The readers of each kind, on a file opened for binary reading at its start.
bool read_universal_time(std::FILE* file, const std::string& path, std::int32_t record, TimeReceiver& receiver,
                         std::string& problem);
bool read_text_time(std::FILE* file, const std::string& path, const TimeReadOptions& options, TimeReceiver& receiver,
                    std::string& problem);
bool read_wav_time(const std::string& path, TimeReceiver& receiver, std::string& problem);

}  // namespace psdbands
