// A small random generator whose numbers are the same with every standard library
// and platform (xorshift64), for tests that draw many cases from a seed.
#pragma once

#include <cstdint>

namespace psdbands::test {

class PortableRandom {
  public:
    explicit PortableRandom(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15u + 1) {}
    // Uniform in [0, 1), 53 random bits.
    double uniform() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) * 0x1.0p-53;
    }

  private:
    std::uint64_t state_;
};

}  // namespace psdbands::test
