// Rounding a derived test profile for people without uncovering a band: each
// rounded level is checked against the level the profile reader works out of the
// text itself, so the reader's own arithmetic decides every rounding.
#include "test_profile/test_profile_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <variant>

#include "profile/reference.h"
#include "core/portable_math.h"
#include "test_profile/level_refinement.h"

namespace psdbands {
namespace {

constexpr int MOST_DIGITS = 17;  // enough to tell any two doubles apart
constexpr int FIT_ATTEMPTS = 8;  // one writes it but for rounding
constexpr double FIT_MARGIN = 1 + 1e-12;
constexpr std::size_t FREQUENCY_WIDTH = 8;    // then a space: the slope or level in column 10
constexpr std::size_t SLOPE_LINE_WIDTH = 24;  // then a space: the level's comment

double read_double(const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// mantissa (digits long) times 10^exponent as a plain decimal, trailing zeros of
// the fraction dropped.
std::string plain_decimal(std::int64_t mantissa, int exponent) {
    std::string digits = std::to_string(mantissa);
    if (exponent >= 0) return digits + std::string(static_cast<std::size_t>(exponent), '0');
    const std::size_t fraction = static_cast<std::size_t>(-exponent);
    if (digits.size() <= fraction) digits.insert(0, fraction - digits.size() + 1, '0');
    digits.insert(digits.size() - fraction, 1, '.');
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
    return digits;
}

// "+4.37", "-6.00", "+0.00": hundredths as a slope's text.
std::string slope_text(std::int64_t hundredths) {
    const std::int64_t size = hundredths < 0 ? -hundredths : hundredths;
    const std::string fraction = std::to_string(size % 100);
    return std::string(hundredths < 0 ? "-" : "+") + std::to_string(size / 100) + '.' +
           (fraction.size() < 2 ? "0" : "") + fraction;
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text + ' ';
}

// The level of the straight line through a segment's breakpoints at f, f outside
// the segment too.
double level_on_line(const Breakpoint& a, const Breakpoint& b, double f) {
    const double exponent = portable_log(b.level / a.level) / portable_log(b.frequency / a.frequency);
    return a.level * portable_pow(f / a.frequency, exponent);
}

// The derived profile's level at f: on it within its span, on its end segments
// carried on beyond.
double derived_level(const Profile& derived, double f) {
    const std::vector<Breakpoint>& p = derived.breakpoints;
    if (f < p.front().frequency) return level_on_line(p[0], p[1], f);
    if (f > p.back().frequency) return level_on_line(p[p.size() - 2], p.back(), f);
    return *reference_level(derived, f);
}

// The rounded frequencies' texts: three significant digits, more where three
// would not keep the breakpoints apart.
std::vector<std::string> frequency_texts(const Profile& derived) {
    const std::size_t count = derived.breakpoints.size();
    std::vector<std::string> texts(count);
    for (int digits = FREQUENCY_DIGITS; digits <= MOST_DIGITS; ++digits) {
        bool apart = true;
        for (std::size_t k = 0; k < count; ++k) {
            const Rounding rounding = k == 0 ? Rounding::down : k + 1 == count ? Rounding::up : Rounding::nearest;
            texts[k] = significant_text(derived.breakpoints[k].frequency, digits, rounding);
            apart = apart && (k == 0 || read_double(texts[k]) > read_double(texts[k - 1]));
        }
        if (apart) break;
    }
    return texts;
}

// The breakpoint lines for levels `fitted` at the frequencies of `frequencies`: no
// value when a level cannot be written.
std::optional<WrittenProfile> written_lines(const Profile& fitted, const std::vector<std::string>& frequencies) {
    const std::vector<Breakpoint>& p = fitted.breakpoints;
    WrittenProfile out;
    const std::string first_level = significant_text(p[0].level, LEVEL_DIGITS, Rounding::up);
    out.text = padded(frequencies[0], FREQUENCY_WIDTH) + first_level + '\n';
    double before = read_double(first_level);
    for (std::size_t k = 1; k < p.size(); ++k) {
        const double slope =
            10.0 * portable_log10(p[k].level / before) / portable_log2(p[k].frequency / p[k - 1].frequency);
        if (!std::isfinite(slope)) return std::nullopt;
        std::int64_t hundredths = static_cast<std::int64_t>(std::ceil(slope * 100.0));
        for (;;) {
            const std::string line = padded(frequencies[k], FREQUENCY_WIDTH) + slope_text(hundredths) + " dB/oct";
            const std::variant<Profile, ProfileFault> read = parse_profile(out.text + line + '\n');
            if (!std::holds_alternative<Profile>(read)) return std::nullopt;
            const double level = std::get<Profile>(read).breakpoints[k].level;
            if (level >= p[k].level) {
                out.text +=
                    padded(line, SLOPE_LINE_WIDTH) + "# " + significant_text(level, LEVEL_DIGITS, Rounding::up) + '\n';
                before = level;
                break;
            }
            ++hundredths;
        }
    }
    out.read = std::get<Profile>(parse_profile(out.text));
    return out;
}

}  // namespace

std::string significant_text(double value, int digits, Rounding rounding) {
    char room[64];
    const std::to_chars_result end =
        std::to_chars(room, room + sizeof room, value, std::chars_format::scientific, digits - 1);
    // "d.ddde+XX": the digits as an integer, and the power of ten of the last one.
    std::int64_t mantissa = 0;
    const char* c = room;
    for (; *c != 'e'; ++c) {
        if (*c != '.') mantissa = mantissa * 10 + (*c - '0');
    }
    const char* power = c + 1;
    if (*power == '+') ++power;
    int exponent = 0;
    std::from_chars(power, end.ptr, exponent);
    exponent -= digits - 1;
    std::int64_t smallest = 1;  // 10^(digits - 1): the least mantissa of `digits` digits
    for (int k = 1; k < digits; ++k) smallest *= 10;
    const double nearest = read_double(plain_decimal(mantissa, exponent));
    if (rounding == Rounding::up && nearest < value) {
        if (++mantissa == 10 * smallest) {
            mantissa = smallest;
            ++exponent;
        }
    } else if (rounding == Rounding::down && nearest > value) {
        if (--mantissa < smallest) {
            mantissa = 10 * smallest - 1;
            --exponent;
        }
    }
    return plain_decimal(mantissa, exponent);
}

std::optional<WrittenProfile> write_for_people(const Profile& derived, const std::vector<Demand>& demands,
                                               double floor) {
    const std::vector<std::string> frequencies = frequency_texts(derived);
    Profile fitted;
    for (const std::string& text : frequencies) {
        const double f = read_double(text);
        fitted.breakpoints.push_back({f, derived_level(derived, f)});
    }
    raise_to_cover(fitted, demands);
    refine_levels(fitted, demands, floor);
    for (int attempt = 0; attempt < FIT_ATTEMPTS; ++attempt) {
        std::optional<WrittenProfile> written = written_lines(fitted, frequencies);
        if (!written) return std::nullopt;
        const double ratio = least_cover_ratio(written->read, demands);
        if (ratio >= 1.0) return written;
        if (!(ratio > 0.0)) return std::nullopt;
        // The reader's rounding took a band below its level: lift the fitted
        // profile by the shortfall and write it again.
        for (Breakpoint& b : fitted.breakpoints) b.level = b.level / ratio * FIT_MARGIN;
    }
    return std::nullopt;
}

}  // namespace psdbands
