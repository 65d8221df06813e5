// The fixed-point sum, its text, and the one rounding of a quotient of it to double.
#include "envelope/exact_sum.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace psdbands {

namespace {

constexpr int FRACTION_BITS = 52;
constexpr int EXPONENT_BIAS = 1023;
constexpr std::uint64_t HIDDEN_BIT = std::uint64_t{1} << FRACTION_BITS;
constexpr int TOTAL_BITS = ExactSum::LIMBS * 64;

// A double as ±mantissa·2^exponent, mantissa below 2^53; exponent >= -1074.
struct Parts {
    bool negative;
    std::uint64_t mantissa;
    int exponent;
};

Parts parts_of(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> FRACTION_BITS) & 0x7FF);
    const std::uint64_t fraction = bits & (HIDDEN_BIT - 1);
    if (biased == 0) return {negative, fraction, ExactSum::LOWEST_EXPONENT};
    return {negative, fraction | HIDDEN_BIT, biased - EXPONENT_BIAS - FRACTION_BITS};
}

// An unsigned integer of any size: 32-bit digits, lowest first, no zero digit on
// top (0 has none). Products of two digits fit 64 bits.
using Digits = std::vector<std::uint32_t>;

void trim(Digits& digits) {
    while (!digits.empty() && digits.back() == 0) digits.pop_back();
}

Digits digits_of(std::uint64_t value) {
    Digits digits = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
    trim(digits);
    return digits;
}

long bit_length(const Digits& digits) {
    if (digits.empty()) return 0;
    long length = 32 * static_cast<long>(digits.size() - 1);
    for (std::uint32_t top = digits.back(); top != 0; top >>= 1) ++length;
    return length;
}

bool bit_at(const Digits& digits, long bit) {
    const auto digit = static_cast<std::size_t>(bit / 32);
    return digit < digits.size() && ((digits[digit] >> (bit % 32)) & 1) != 0;
}

Digits shifted_left(const Digits& digits, long bits) {
    if (digits.empty()) return digits;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int part = static_cast<int>(bits % 32);
    Digits out(whole, 0);
    std::uint32_t carried = 0;
    for (std::uint32_t d : digits) {
        out.push_back(part == 0 ? d : (d << part) | carried);
        carried = part == 0 ? 0 : d >> (32 - part);
    }
    out.push_back(carried);
    trim(out);
    return out;
}

Digits shifted_right(const Digits& digits, long bits) {
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int part = static_cast<int>(bits % 32);
    Digits out;
    for (std::size_t i = whole; i < digits.size(); ++i) {
        const std::uint32_t above = i + 1 < digits.size() && part != 0 ? digits[i + 1] << (32 - part) : 0;
        out.push_back((digits[i] >> part) | above);
    }
    trim(out);
    return out;
}

Digits product(const Digits& a, const Digits& b) {
    Digits out(a.size() + b.size(), 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size(); ++j) {
            // At most (2^32 - 1)² + 2·(2^32 - 1) = 2^64 - 1: no overflow.
            const std::uint64_t t = std::uint64_t{a[i]} * b[j] + out[i + j] + carry;
            out[i + j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        out[i + b.size()] = static_cast<std::uint32_t>(carry);
    }
    trim(out);
    return out;
}

// a - b, a >= b.
Digits difference(const Digits& a, const Digits& b) {
    Digits out(a);
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::uint64_t take = (i < b.size() ? b[i] : 0) + borrow;
        borrow = out[i] < take ? 1 : 0;
        out[i] = static_cast<std::uint32_t>((std::uint64_t{out[i]} | (borrow << 32)) - take);
    }
    trim(out);
    return out;
}

bool less(const Digits& a, const Digits& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) return a[i] < b[i];
    }
    return false;
}

// value becomes value / divisor, rounded down; returns the remainder.
// 1 <= divisor <= 2^63, so that twice a remainder plus one fits 64 bits.
std::uint64_t divide(Digits& value, std::uint64_t divisor) {
    std::uint64_t remainder = 0;
    if (divisor >> 32 == 0) {
        for (std::size_t i = value.size(); i-- > 0;) {
            const std::uint64_t t = (remainder << 32) | value[i];
            value[i] = static_cast<std::uint32_t>(t / divisor);
            remainder = t % divisor;
        }
    } else {
        for (long bit = bit_length(value); bit-- > 0;) {
            const auto digit = static_cast<std::size_t>(bit / 32);
            const std::uint32_t mask = std::uint32_t{1} << (bit % 32);
            remainder = (remainder << 1) | ((value[digit] & mask) != 0 ? 1 : 0);
            value[digit] &= ~mask;
            if (remainder >= divisor) {
                remainder -= divisor;
                value[digit] |= mask;
            }
        }
    }
    trim(value);
    return remainder;
}

// The double nearest to ±(value + a part of a unit)·2^scale, ties to even, where
// inexact says that part is above 0 (and below 1). With inexact set, 2^scale lies
// at least two bits below the result's last bit, which the callers' scales
// (-1138 and -2148) make sure of; the round bit then lies within value.
double rounded(const Digits& value, long scale, bool inexact, bool negative) {
    const double sign = negative ? -1.0 : 1.0;
    if (value.empty()) return sign * 0.0;
    const long top = bit_length(value) - 1 + scale;  // the leading bit weighs 2^top
    if (top > EXPONENT_BIAS) return sign * std::numeric_limits<double>::infinity();
    // The last bit kept: 52 below the leading one, or the least subnormal's.
    const long last = std::max(top - FRACTION_BITS, static_cast<long>(ExactSum::LOWEST_EXPONENT));
    const long drop = last - scale;  // bits of value below the last kept one
    std::uint64_t mantissa = 0;
    for (long bit = bit_length(value) - 1; bit >= std::max(drop, 0L); --bit) {
        mantissa = (mantissa << 1) | (bit_at(value, bit) ? 1 : 0);
    }
    if (drop <= 0) {
        mantissa <<= -drop;
    } else {
        bool below_half = inexact;
        for (long bit = 0; bit < drop - 1 && !below_half; ++bit) below_half = bit_at(value, bit);
        const bool half = bit_at(value, drop - 1);
        if (half && (below_half || (mantissa & 1) != 0)) ++mantissa;
    }
    long exponent = last;
    if (mantissa == 2 * HIDDEN_BIT) {  // rounding carried into a new leading bit
        mantissa = HIDDEN_BIT;
        ++exponent;
    }
    std::uint64_t bits = mantissa;  // a subnormal, or 0
    if (mantissa >= HIDDEN_BIT) {
        const long biased = exponent + FRACTION_BITS + EXPONENT_BIAS;
        if (biased >= 0x7FF) return sign * std::numeric_limits<double>::infinity();
        bits = (static_cast<std::uint64_t>(biased) << FRACTION_BITS) | (mantissa - HIDDEN_BIT);
    }
    double magnitude = 0.0;
    std::memcpy(&magnitude, &bits, sizeof magnitude);
    return sign * magnitude;
}

// The size of a sum as digits, and its sign.
Digits magnitude_of(const std::uint64_t (&limbs)[ExactSum::LIMBS], bool& negative) {
    negative = (limbs[ExactSum::LIMBS - 1] >> 63) != 0;
    Digits digits;
    std::uint64_t carry = 1;  // negating: every bit flipped, then 1 added
    for (std::uint64_t limb : limbs) {
        std::uint64_t word = limb;
        if (negative) {
            word = ~limb + carry;
            carry = carry != 0 && word == 0 ? 1 : 0;
        }
        digits.push_back(static_cast<std::uint32_t>(word));
        digits.push_back(static_cast<std::uint32_t>(word >> 32));
    }
    trim(digits);
    return digits;
}

constexpr char HEX_DIGITS[] = "0123456789abcdef";

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

void ExactSum::add_at(int bit, std::uint64_t high, std::uint64_t low, bool negative) {
    const int first = bit / 64;
    const int shift = bit % 64;
    const std::uint64_t words[3] = {
        low << shift,
        shift == 0 ? high : (low >> (64 - shift)) | (high << shift),
        shift == 0 ? 0 : high >> (64 - shift),
    };
    std::uint64_t carry = 0;  // a borrow when negative
    for (int i = first; i < LIMBS; ++i) {
        const int k = i - first;
        if (k >= 3 && carry == 0) break;
        const std::uint64_t word = k < 3 ? words[k] : 0;
        const std::uint64_t limb = limbs_[i];
        if (!negative) {
            const std::uint64_t sum = limb + word;
            const std::uint64_t total = sum + carry;
            carry = (sum < word ? 1 : 0) + (total < sum ? 1 : 0);
            limbs_[i] = total;
        } else {
            const std::uint64_t difference = limb - word;
            const std::uint64_t total = difference - carry;
            carry = (limb < word ? 1 : 0) + (difference < carry ? 1 : 0);
            limbs_[i] = total;
        }
    }
}

void ExactSum::add(double value) {
    if (value == 0.0) return;
    if (!std::isfinite(value)) throw std::domain_error("an exact sum takes finite values only");
    const Parts p = parts_of(value);
    add_at(p.exponent - LOWEST_EXPONENT, 0, p.mantissa, p.negative);
}

void ExactSum::add_square(double value) {
    if (value == 0.0) return;
    const Parts p = parts_of(value);
    const int bit = 2 * p.exponent - LOWEST_EXPONENT;
    if (!(std::fabs(value) < 0x1p500) || bit < 0)
        throw std::domain_error("a square is added exactly only from 2^-485 to 2^500");
    // mantissa = a·2^32 + b, a below 2^21: mantissa² = a²·2^64 + 2ab·2^32 + b².
    const std::uint64_t a = p.mantissa >> 32;
    const std::uint64_t b = p.mantissa & 0xFFFFFFFF;
    const std::uint64_t middle = 2 * a * b;  // below 2^54
    const std::uint64_t low = b * b + (middle << 32);
    const std::uint64_t carry = low < (middle << 32) ? 1 : 0;
    const std::uint64_t high = a * a + (middle >> 32) + carry;
    add_at(bit, high, low, false);
}

void ExactSum::add(const ExactSum& other) {
    std::uint64_t carry = 0;
    for (int i = 0; i < LIMBS; ++i) {
        const std::uint64_t sum = limbs_[i] + other.limbs_[i];
        const std::uint64_t total = sum + carry;
        carry = (sum < other.limbs_[i] ? 1 : 0) + (total < sum ? 1 : 0);
        limbs_[i] = total;
    }
}

bool ExactSum::operator==(const ExactSum& other) const { return std::memcmp(limbs_, other.limbs_, sizeof limbs_) == 0; }

double ExactSum::quotient(std::uint64_t divisor) const {
    bool negative = false;
    Digits value = shifted_left(magnitude_of(limbs_, negative), 64);
    const bool inexact = divide(value, divisor) != 0;
    return rounded(value, LOWEST_EXPONENT - 64, inexact, negative);
}

std::string ExactSum::text() const {
    bool negative = false;
    const Digits value = magnitude_of(limbs_, negative);
    if (value.empty()) return "0";
    // An odd integer times a power of two: one text for each sum.
    long zeros = 0;
    while (!bit_at(value, zeros)) ++zeros;
    const Digits odd = shifted_right(value, zeros);
    std::string hex;
    for (std::size_t i = odd.size(); i-- > 0;) {
        for (int shift = 28; shift >= 0; shift -= 4) hex += HEX_DIGITS[(odd[i] >> shift) & 0xF];
    }
    hex.erase(0, hex.find_first_not_of('0'));
    return (negative ? "-" : "") + hex + 'p' + std::to_string(LOWEST_EXPONENT + zeros);
}

bool ExactSum::read_text(std::string_view text) {
    if (text == "0") {
        *this = ExactSum{};
        return true;
    }
    std::size_t at = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++at;
    Digits value;
    const std::size_t digits_at = at;
    for (; at < text.size() && hex_value(text[at]) >= 0; ++at) {
        // value·16 + digit
        std::uint32_t carry = static_cast<std::uint32_t>(hex_value(text[at]));
        for (std::uint32_t& d : value) {
            const std::uint64_t t = (std::uint64_t{d} << 4) | carry;
            d = static_cast<std::uint32_t>(t);
            carry = static_cast<std::uint32_t>(t >> 32);
        }
        if (carry != 0) value.push_back(carry);
        trim(value);
        if (bit_length(value) > TOTAL_BITS) return false;
    }
    if (at == digits_at || at >= text.size() || text[at] != 'p') return false;
    ++at;
    const bool exponent_negative = at < text.size() && text[at] == '-';
    if (exponent_negative) ++at;
    const std::size_t exponent_at = at;
    long exponent = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        exponent = std::min(exponent * 10 + (text[at] - '0'), 100000L);
    }
    if (at == exponent_at || at != text.size()) return false;
    if (exponent_negative) exponent = -exponent;
    // exponent is now within ±100000, and the shift below is checked against the room.
    const long shift = exponent - LOWEST_EXPONENT;
    if (value.empty()) {
        *this = ExactSum{};
        return true;
    }
    if (shift < 0 || bit_length(value) + shift > TOTAL_BITS - 1) return false;
    const Digits placed = shifted_left(value, shift);
    ExactSum read;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        read.limbs_[i / 2] |= std::uint64_t{placed[i]} << (32 * (i % 2));
    }
    if (negative) {
        ExactSum negated;
        std::uint64_t borrow = 0;
        for (int i = 0; i < LIMBS; ++i) {
            const std::uint64_t limb = read.limbs_[i];
            negated.limbs_[i] = 0 - limb - borrow;
            borrow = (limb != 0 || borrow != 0) ? 1 : 0;
        }
        read = negated;
    }
    *this = read;
    return true;
}

double sample_variance(std::uint64_t count, const ExactSum& sum, const ExactSum& squares) {
    bool negative = false;
    const Digits s = magnitude_of(sum.limbs_, negative);
    const Digits q = magnitude_of(squares.limbs_, negative);
    if (negative) return std::numeric_limits<double>::quiet_NaN();
    // In units of 2^-2148: count·squares moved up by 1074 bits, and sum².
    const Digits scaled = shifted_left(product(q, digits_of(count)), -ExactSum::LOWEST_EXPONENT);
    const Digits square = product(s, s);
    // Never below sum² for real values (Cauchy–Schwarz); sums read from elsewhere may be.
    if (less(scaled, square)) return std::numeric_limits<double>::quiet_NaN();
    Digits value = difference(scaled, square);
    // floor(floor(v / n) / (n - 1)) = floor(v / (n·(n - 1))); either remainder makes it inexact.
    const bool inexact_first = divide(value, count) != 0;
    const bool inexact = divide(value, count - 1) != 0 || inexact_first;
    return rounded(value, 2L * ExactSum::LOWEST_EXPONENT, inexact, false);
}

}  // namespace psdbands
