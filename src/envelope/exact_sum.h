// Sums of doubles held exactly, in one fixed-point integer wide enough for any
// finite double added up to 2^63 times: the sum does not depend on the order of
// its terms or on how they were grouped, and is rounded to double once, when a
// mean or a variance is asked of it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace psdbands {

class ExactSum {
  public:
    // Bit 0 weighs 2^LOWEST_EXPONENT, the least subnormal double, so every finite
    // double is a whole number of units. LIMBS words hold 2^1024 (above every
    // double) times 2^63 terms, and a sign bit.
    static constexpr int LOWEST_EXPONENT = -1074;
    static constexpr int LIMBS = 34;
    static_assert(LIMBS * 64 > 1024 - LOWEST_EXPONENT + 63 + 1, "2^63 terms of any double and a sign");

    // Adds value, which is finite.
    void add(double value);
    // Adds value², exactly: value is finite with |value| below 2^500, and 0 or at
    // least 2^-485 in size, so that the square is a whole number of units. log10
    // of a double above zero is 0 or at least 4.8e-17 (log10 of the double just
    // below 1) and below 309: the squares of such logarithms always fit. Throws
    // std::domain_error outside that range.
    void add_square(double value);
    // Adds the terms of other.
    void add(const ExactSum& other);

    bool operator==(const ExactSum& other) const;
    bool operator!=(const ExactSum& other) const { return !(*this == other); }

    // sum / divisor, divisor >= 1, rounded once to the nearest double, ties to
    // even; +0 for a sum of 0.
    double quotient(std::uint64_t divisor) const;

    // The exact text "[-]HEXp[-]EXP", the sum being the odd hexadecimal integer
    // times 2^EXP ("3p-1" is 1.5, "1p3" is 8); "0" for 0. Lower-case digits; the
    // same sum always gives the same text.
    std::string text() const;
    // Reads what text() writes (leading zero digits and trailing zero digits are
    // taken too). False, leaving the sum as it was, for anything else or a sum
    // beyond the room of LIMBS words.
    bool read_text(std::string_view text);

    // The sample variance (n - 1 divisor) of count values whose sum is sum and
    // whose sum of squares is squares, count >= 2: (count·squares - sum²) /
    // (count·(count - 1)) worked out exactly and rounded once to double.
    friend double sample_variance(std::uint64_t count, const ExactSum& sum, const ExactSum& squares);

  private:
    // Adds (negative: subtracts) the 128-bit value high·2^64 + low times 2^bit units.
    void add_at(int bit, std::uint64_t high, std::uint64_t low, bool negative);

    std::uint64_t limbs_[LIMBS] = {};  // two's complement, lowest limb first
};

double sample_variance(std::uint64_t count, const ExactSum& sum, const ExactSum& squares);

}  // namespace psdbands
