// The portable logarithms and exponentials: their special values, values that must
// come out exact, their distance from the C library's over wide ranges, and the
// bits of a few results, which every platform must give alike.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "core/portable_math.h"

namespace psdbands {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Distance in units in the last place, across zero as well.
std::int64_t ulps_apart(double a, double b) {
    if (a == b) return 0;
    std::int64_t x;
    std::int64_t y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    if (x < 0) x = std::numeric_limits<std::int64_t>::min() - x;
    if (y < 0) y = std::numeric_limits<std::int64_t>::min() - y;
    return x > y ? x - y : y - x;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

using Function = std::function<double(double)>;

TEST(PortableMath, SpecialValues) {
    const struct Case {
        const char* name;
        Function function;
        double x;
        double expected;
    } cases[] = {
        // clang-format off
        {"log 0",          portable_log,   0.0,          -INF},
        {"log -1",         portable_log,   -1.0,         NOT_A_NUMBER},
        {"log inf",        portable_log,   INF,          INF},
        {"log NaN",        portable_log,   NOT_A_NUMBER, NOT_A_NUMBER},
        {"log10 0",        portable_log10, 0.0,          -INF},
        {"log10 -0.5",     portable_log10, -0.5,         NOT_A_NUMBER},
        {"log2 inf",       portable_log2,  INF,          INF},
        {"exp overflow",   portable_exp,   710.0,        INF},
        {"exp underflow",  portable_exp,   -746.0,       0.0},
        {"exp -inf",       portable_exp,   -INF,         0.0},
        {"exp NaN",        portable_exp,   NOT_A_NUMBER, NOT_A_NUMBER},
        {"expm1 -50",      portable_expm1, -50.0,        -1.0},
        {"expm1 inf",      portable_expm1, INF,          INF},
        {"pow10 400",      portable_pow10, 400.0,        INF},
        {"pow10 -400",     portable_pow10, -400.0,       0.0},
        // clang-format on
    };
    for (const Case& c : cases) {
        const double got = c.function(c.x);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << c.name;
        else
            EXPECT_EQ(got, c.expected) << c.name;
    }
    EXPECT_TRUE(std::isnan(portable_pow(-2.0, 0.5)));
    EXPECT_EQ(portable_pow(0.0, 2.0), 0.0);
    EXPECT_EQ(portable_pow(0.0, -2.0), INF);
    EXPECT_EQ(portable_pow(7.0, 0.0), 1.0);
}

// What users compare by eye: whole powers of ten, and the zeros of the functions.
TEST(PortableMath, ExactValues) {
    for (int k = 0; k <= 22; ++k) {
        const double power = std::pow(10.0, k);  // exact up to 10^22
        EXPECT_EQ(portable_log10(power), k) << k;
        EXPECT_EQ(portable_pow10(k), power) << k;
        EXPECT_EQ(portable_pow10(-k), 1.0 / power) << k;
    }
    for (int k = -1074; k <= 1023; ++k) EXPECT_EQ(portable_log2(std::ldexp(1.0, k)), k) << k;
    EXPECT_EQ(portable_log(1.0), 0.0);
    EXPECT_EQ(portable_exp(0.0), 1.0);
    EXPECT_EQ(portable_expm1(0.0), 0.0);
    EXPECT_EQ(portable_expm1(1e-300), 1e-300);  // e^x - 1 = x to a double's precision
}

// Against the C library on random arguments over each function's range: within the
// bounds the header promises, the C library's own error of up to 1 ulp added.
TEST(PortableMath, CloseToTheCLibrary) {
    const struct Case {
        const char* name;
        Function portable;
        Function library;
        double low;
        double high;
        bool logarithmic;  // arguments spread evenly over the exponent
        std::int64_t bound;
    } cases[] = {
        // clang-format off
        {"log",    portable_log,    [](double x) { return std::log(x); },   -1074, 1023, true,  2},
        {"log2",   portable_log2,   [](double x) { return std::log2(x); },  -1074, 1023, true,  2},
        {"log10",  portable_log10,  [](double x) { return std::log10(x); }, -1074, 1023, true,  3},
        {"exp",    portable_exp,    [](double x) { return std::exp(x); },   -708,  709,  false, 2},
        {"expm1",  portable_expm1,  [](double x) { return std::expm1(x); }, -40,   40,   false, 3},
        // clang-format on
        {"expm1 near 0", portable_expm1, [](double x) { return std::expm1(x); }, -1e-6, 1e-6, false, 3},
        {"pow10", portable_pow10, [](double x) { return std::pow(10.0, x); }, -22, 22, false, 4},
        {"pow 2.5^x", [](double x) { return portable_pow(2.5, x); }, [](double x) { return std::pow(2.5, x); }, -1.0,
         1.0, false, 3},
    };
    std::mt19937_64 random(20261212);
    for (const Case& c : cases) {
        std::uniform_real_distribution<double> spread(c.low, c.high);
        std::uniform_real_distribution<double> mantissa(1.0, 2.0);
        std::int64_t worst = 0;
        for (int n = 0; n < 200000; ++n) {
            const double x =
                c.logarithmic ? std::ldexp(mantissa(random), static_cast<int>(spread(random))) : spread(random);
            worst = std::max(worst, ulps_apart(c.portable(x), c.library(x)));
        }
        EXPECT_LE(worst, c.bound) << c.name;
    }
}

// The bits of a few results, the same on every platform and with every compiler
// and optimisation: these functions exist for that.
TEST(PortableMath, SameBitsEverywhere) {
    const struct Case {
        const char* name;
        double got;
        double expected;
    } cases[] = {
        // clang-format off
        {"log 0.1",          portable_log(0.1),           -0x1.26bb1bbb55515p+1},
        {"log 2",            portable_log(2.0),           0x1.62e42fefa39efp-1},
        {"log10 123456.789", portable_log10(123456.789),  0x1.45db61a282512p+2},
        {"log10 0.026",      portable_log10(0.026),       -0x1.95c44e81c0f31p+0},
        {"exp -700.5",       portable_exp(-700.5),        0x1.4ff475c68ca02p-1011},
        {"exp 0.5",          portable_exp(0.5),           0x1.a61298e1e069cp+0},
        {"expm1 -1",         portable_expm1(-1.0),        -0x1.43a54e4e98864p-1},
        {"expm1 3.25",       portable_expm1(3.25),        0x1.8ca53b781114bp+4},
        {"pow10 -0.3",       portable_pow10(-0.3),        0x1.009b9cf334252p-1},
        {"log2 2.5",         portable_log2(2.5),          0x1.5269e12f346e3p+0},
        // clang-format on
        // +6 dB per octave over 20 Hz to 50 Hz: 2.5^1.9931568569324174.
        {"pow 2.5^1.993...", portable_pow(2.5, 1.9931568569324174), 0x1.8d7fede160936p+2},
    };
    for (const Case& c : cases) EXPECT_TRUE(same_bits(c.got, c.expected)) << c.name << ": " << c.got;
}

}  // namespace
}  // namespace psdbands
