// The reference a profile draws: band means and the rms against closed forms
// worked out by hand for each case.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <variant>

#include "profile/profile.h"
#include "profile/reference.h"

namespace psdbands {
namespace {

// L(f) = c f^n from f0 to f1.
Profile power_law(double c, double n, double f0, double f1) {
    return Profile{{{f0, c * std::pow(f0, n)}, {f1, c * std::pow(f1, n)}}};
}

TEST(CheckReference, PublishedProfileGivesItsOverallLevel) {
    const std::variant<Profile, ProfileFault> parsed =
        parse_profile("20 0.026\n50 +6dB/oct\n800 0.16\n2000 -6dB/oct\n");
    ASSERT_TRUE(std::holds_alternative<Profile>(parsed));
    const double rms = reference_rms(std::get<Profile>(parsed));
    char shown[16];
    std::snprintf(shown, sizeof shown, "%.1f", rms);
    EXPECT_STREQ(shown, "14.1");
    // The segments by hand: c f^n integrates to c (b^(n+1) - a^(n+1)) / (n+1), with
    // n = +-6 / (10 log10 2) on the slopes and 0 on the flat part.
    const double n = 0.6 / std::log10(2.0);
    const double low = 0.026 / std::pow(20.0, n) * (std::pow(50.0, n + 1) - std::pow(20.0, n + 1)) / (n + 1);
    const double flat_level = 0.026 * std::pow(2.5, n);  // level at 50 Hz
    // The level from 50 to 800 Hz runs from the worked-out 0.16148 to 0.16.
    const double m = std::log(0.16 / flat_level) / std::log(16.0);
    const double middle = flat_level / std::pow(50.0, m) * (std::pow(800.0, m + 1) - std::pow(50.0, m + 1)) / (m + 1);
    const double high = 0.16 / std::pow(800.0, -n) * (std::pow(2000.0, 1 - n) - std::pow(800.0, 1 - n)) / (1 - n);
    EXPECT_NEAR(rms, std::sqrt(low + middle + high), 1e-12);
}

TEST(CheckReference, BandMeansAgainstClosedForms) {
    const double a = 97.153, b = 100.0 * 1.0293022366434920;  // a band's edges, about
    const struct Case {
        const char* name;
        Profile profile;
        double lower, upper;
        double expected;
    } cases[] = {
        // clang-format off
        {"flat",                    power_law(0.5, 0.0, 10, 1000),   a, b, 0.5},
        // n = 1: c (b^2 - a^2) / (2 (b - a)) = c (a + b) / 2.
        {"+3 dB/oct, n = 1",        power_law(1e-3, 1.0, 10, 1000),  a, b, 1e-3 * (a + b) / 2},
        // n = 2: c (b^3 - a^3) / (3 (b - a)) = c (a^2 + a b + b^2) / 3.
        {"n = 2",                   power_law(1e-6, 2.0, 10, 1000),  a, b, 1e-6 * (a * a + a * b + b * b) / 3},
        // n = -1: c ln(b / a) / (b - a).
        {"n = -1",                  power_law(50.0, -1.0, 10, 1000), a, b, 50.0 * std::log(b / a) / (b - a)},
        // n = -2: c (1/a - 1/b) / (b - a) = c / (a b).
        {"n = -2",                  power_law(4e3, -2.0, 10, 1000),  a, b, 4e3 / (a * b)},
        // A band across a breakpoint: flat 1 up to 100 Hz, then c f with c = 1/100.
        {"across a breakpoint",     Profile{{{10, 1}, {100, 1}, {1000, 10}}}, a, b,
         // clang-format on
         ((100 - a) + (b * b - 100 * 100) / 200) / (b - a)},
        // The whole span of a segment, band edges on its breakpoints.
        {"a whole segment, n = 1", power_law(1e-3, 1.0, 100, 200), 100, 200, 1e-3 * 150},
        // n = 30 from L(a) a = 1e-320, below the normal doubles: L(b) b / (31 (b - a)),
        // as (a/b)^31 = 1e-248 is nothing beside 1.
        {"steep, from a subnormal", Profile{{{1e-20, 1e-300}, {1e-12, 1e-60}}}, 1e-20, 1e-12,
         1e-60 * 1e-12 / (31 * (1e-12 - 1e-20))},
    };
    for (const Case& c : cases) {
        const std::optional<double> mean = reference_band_mean(c.profile, c.lower, c.upper);
        ASSERT_TRUE(mean.has_value()) << c.name;
        EXPECT_NEAR(*mean, c.expected, 1e-13 * c.expected) << c.name;
    }
}

// Exponents beside -1: (b/a)^(n+1) - 1 over n + 1 cancels unless taken with expm1;
// the mean must move smoothly to the ln form, c (ln(b/a) + (n+1) ln(b/a)^2 / 2) / (b - a)
// to first order.
TEST(CheckReference, ExponentsNearMinusOne) {
    const double a = 100.0, b = 110.0, c = 50.0;
    const double x = std::log(b / a);
    for (const double epsilon : {1e-15, -1e-15, 1e-12, -1e-9, 1e-7}) {
        const double n = -1.0 + epsilon;
        // The profile's levels at a and b set the exponent; take them from c a^n.
        const Profile profile{{{a, c * std::pow(a, n)}, {b, c * std::pow(b, n)}}};
        const double start = c * std::pow(a, n) * a;  // L(a) a
        const double expected = start * (x + epsilon * x * x / 2) / (b - a);
        const std::optional<double> mean = reference_band_mean(profile, a, b);
        ASSERT_TRUE(mean.has_value());
        EXPECT_NEAR(*mean, expected, 1e-12 * expected) << epsilon;
    }
}

TEST(CheckReference, CoverageAndLevels) {
    const Profile profile{{{20, 1}, {40, 4}, {80, 4}}};
    EXPECT_FALSE(reference_band_mean(profile, 19.9, 25).has_value());
    EXPECT_FALSE(reference_band_mean(profile, 70, 80.1).has_value());
    EXPECT_TRUE(reference_band_mean(profile, 20, 80).has_value());
    EXPECT_EQ(*reference_level(profile, 20), 1);
    EXPECT_EQ(*reference_level(profile, 40), 4);
    EXPECT_EQ(*reference_level(profile, 80), 4);
    EXPECT_NEAR(*reference_level(profile, 30), 1.5 * 1.5, 1e-14);  // n = 2
    EXPECT_FALSE(reference_level(profile, 80.5).has_value());
    // 20..40 Hz: f^2 / 400, integral (40^3 - 20^3) / 1200; 40..80 Hz: 4 * 40.
    EXPECT_NEAR(reference_rms(profile), std::sqrt(56000.0 / 1200 + 160), 1e-13);
}

// A step (two breakpoints at one frequency) adds nothing to an integral; the level
// at the step is the one after it, as a band holds its lower edge.
TEST(CheckReference, StepsAtAFrequency) {
    const Profile profile{{{10, 1}, {100, 1}, {100, 4}, {1000, 4}}};
    const struct Case {
        const char* name;
        double lower, upper;
        double expected;
    } cases[] = {
        {"a band ending at the step", 90, 100, 1},
        {"a band starting at the step", 100, 110, 4},
        // clang-format off
        {"a band across the step",      90,  110, (1 * 10 + 4 * 10) / 20.0},
        {"the whole span",              10,  1000, (1 * 90 + 4 * 900) / 990.0},
        // clang-format on
    };
    for (const Case& c : cases) {
        const std::optional<double> mean = reference_band_mean(profile, c.lower, c.upper);
        ASSERT_TRUE(mean.has_value()) << c.name;
        EXPECT_NEAR(*mean, c.expected, 1e-14 * c.expected) << c.name;
    }
    EXPECT_EQ(*reference_level(profile, 100), 4);
    EXPECT_EQ(*reference_level(profile, std::nextafter(100.0, 0.0)), 1);
    EXPECT_NEAR(reference_rms(profile), std::sqrt(90.0 + 3600.0), 1e-12);
}

}  // namespace
}  // namespace psdbands
