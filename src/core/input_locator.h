// Lines and columns of offsets in the input a measured file is read from, for the
// words of messages: a stream is read again from its start, then put back where
// the reading stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "core/source_position.h"
#include "core/spectrum_reader.h"

namespace psdbands {

class InputLocator {
  public:
    explicit InputLocator(std::FILE* stream) : stream_(stream) {}
    InputLocator(const unsigned char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

    // Where the byte at offset stands; none when a stream cannot be read again.
    std::optional<SourcePosition> at(std::int64_t offset) const {
        if (stream_ == nullptr) return locate(bytes_, size_, offset);
        const long here = std::ftell(stream_);
        const std::optional<SourcePosition> where = locate(stream_, offset);
        if (here >= 0) std::fseek(stream_, here, SEEK_SET);
        return where;
    }

  private:
    std::FILE* stream_ = nullptr;
    const unsigned char* bytes_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace psdbands
