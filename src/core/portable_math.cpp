// Argument reduction to a small interval, then a series summed in a fixed order:
// every step an IEEE operation rounded to double, nothing left to a library. The
// constants split in two (…_HI with 32 significant bits, so that a product with an
// integer of up to 21 bits is exact, and …_LO, the rest) carry the reduction past
// a double's precision.
#include "core/portable_math.h"

#include "core/exact_decimal.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace psdbands {

static_assert(FLT_EVAL_METHOD == 0, "every operation rounds to double at once");

namespace {

constexpr double LN2_HI = 0.6931471806019545;       // 0x1.62e42ffp-1
constexpr double LN2_LO = -4.2009150726810846e-11;  // ln 2 - LN2_HI
constexpr double LOG10_2_HI = 0.3010299956658855;   // 0x1.3441350ap-2
constexpr double LOG10_2_LO = -1.9043128467164274e-12;
constexpr double INV_LN2 = 1.4426950408889634;   // 1 / ln 2, rounded
constexpr double INV_LN10 = 0.4342944819032518;  // 1 / ln 10, rounded
constexpr double LN10 = 2.302585092994046;       // ln 10, rounded
constexpr double SQRT_HALF = 0.70710678118654752440;

// e^x overflows above ln(DBL_MAX) and is below half the smallest subnormal under
// ln(2^-1075).
constexpr double EXP_OVERFLOW = 709.782712893384;
constexpr double EXP_UNDERFLOW = -745.1332191019412;

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// Series coefficients, each the double nearest to its value: the compilers round
// these constant divisions as the processor would.
constexpr int ATANH_TERMS = 12;
constexpr int EXP_TERMS = 15;
struct SeriesCoefficients {
    double atanh[ATANH_TERMS + 1];  // [k] = 2 / (2k + 1)
    double exp[EXP_TERMS + 1];      // [n] = 1 / n!
};
constexpr SeriesCoefficients COEFFICIENTS = [] {
    SeriesCoefficients c{};
    for (int k = 1; k <= ATANH_TERMS; ++k) c.atanh[k] = 2.0 / (2 * k + 1);
    double factorial = 1.0;
    for (int n = 1; n <= EXP_TERMS; ++n) {
        factorial *= n;  // exact up to 15!, which needs 41 bits
        c.exp[n] = 1.0 / factorial;
    }
    return c;
}();

// 2 atanh(s) = log((1 + s) / (1 - s)) less 2s, over s^2 = z: the series
// 2 (z/3 + z^2/5 + ...). With |s| <= 0.1716 (z <= 0.0295), terms past z^12 lie
// below 2^-64 of the sum.
double atanh_tail(double z) {
    double sum = 0.0;
    for (int k = ATANH_TERMS; k >= 1; --k) sum = z * (COEFFICIENTS.atanh[k] + sum);
    return sum;
}

// log(1 + f) for 1 + f within [sqrt(1/2), sqrt(2)): with s = f / (2 + f),
// 2s = f - s f, so log(1 + f) = f - s (f - tail).
double log_near_one(double f) {
    const double s = f / (2.0 + f);
    return f - s * (f - atanh_tail(s * s));
}

// Whether a logarithm of x is finite: x finite and above 0.
bool log_finite(double x) { return x > 0.0 && x < INF; }

// Every logarithm where it is not finite: NaN below 0 and for NaN, -inf at 0, +inf at +inf.
double log_special(double x) {
    if (x == 0.0) return -INF;
    return x == INF ? INF : NOT_A_NUMBER;
}

// x = m 2^e with m in [sqrt(1/2), sqrt(2)); x finite and above 0.
double reduced(double x, int& e) {
    double m = std::frexp(x, &e);  // exact: m in [1/2, 1)
    if (m < SQRT_HALF) {
        m *= 2.0;
        --e;
    }
    return m - 1.0;  // exact (Sterbenz)
}

// e^r - 1 for |r| <= ln(2)/2 + a little: the Taylor series to r^15, whose next
// term lies below 2^-60 of the sum.
double exp_series_less_one(double r) {
    double sum = 0.0;
    for (int n = EXP_TERMS; n >= 2; --n) sum = r * (COEFFICIENTS.exp[n] + sum);
    return r + r * sum;
}

// 2^k times value, value near 1, rounded once even when the result is subnormal:
// multiplications by powers of two that are normal doubles.
double times_power_of_two(double value, int k) {
    if (k > -1000) return std::ldexp(value, k);  // exact: the result is normal
    return (value * std::ldexp(1.0, k + 60)) * std::ldexp(1.0, -60);
}

}  // namespace

double portable_log(double x) {
    if (!log_finite(x)) return log_special(x);
    int e = 0;
    const double f = reduced(x, e);
    return e * LN2_HI + (log_near_one(f) + e * LN2_LO);
}

double portable_log2(double x) {
    if (!log_finite(x)) return log_special(x);
    int e = 0;
    const double f = reduced(x, e);
    return e + log_near_one(f) * INV_LN2;
}

double portable_log10(double x) {
    if (!log_finite(x)) return log_special(x);
    int e = 0;
    const double f = reduced(x, e);
    return e * LOG10_2_HI + (log_near_one(f) * INV_LN10 + e * LOG10_2_LO);
}

double portable_exp(double x) {
    if (std::isnan(x)) return x;
    if (x > EXP_OVERFLOW) return INF;
    if (x < EXP_UNDERFLOW) return 0.0;
    // x = k ln 2 + r, |r| <= ln(2)/2 and a rounding; k below 1100 in size, so
    // k LN2_HI is exact and x - k LN2_HI too.
    const int k = static_cast<int>(std::floor(x * INV_LN2 + 0.5));
    const double r = (x - k * LN2_HI) - k * LN2_LO;
    return times_power_of_two(1.0 + exp_series_less_one(r), k);
}

double portable_expm1(double x) {
    if (std::isnan(x)) return x;
    if (x > EXP_OVERFLOW) return INF;
    if (x < -37.5) return -1.0;  // e^x below 2^-54: -1 once rounded
    // Near 0 the series itself, with no 1 to cancel.
    if (std::fabs(x) <= 0.35) return exp_series_less_one(x);
    // e^x - 1 = (2^k - 1) + 2^k (e^r - 1): both parts exact for |k| <= 53, one
    // rounding in their sum.
    const int k = static_cast<int>(std::floor(x * INV_LN2 + 0.5));
    if (k > 53) return portable_exp(x) - 1.0;
    const double r = (x - k * LN2_HI) - k * LN2_LO;
    const double power = std::ldexp(1.0, k);
    return (power - 1.0) + power * exp_series_less_one(r);
}

double portable_pow(double base, double exponent) {
    if (std::isnan(base) || std::isnan(exponent) || base < 0.0) return NOT_A_NUMBER;
    if (exponent == 0.0) return 1.0;
    if (base == 0.0) return exponent > 0.0 ? 0.0 : INF;
    return portable_exp(exponent * portable_log(base));
}

double portable_pow10(double x) {
    if (std::isnan(x)) return x;
    // x = n + f with n whole and |f| <= 1/2: 10^n is exact up to 10^22, and e^(f ln 10)
    // carries the rounding of a product below 1.16 alone.
    constexpr int EXACT_POWERS = static_cast<int>(MAX_EXACT_POWER + 1);
    const double n = std::floor(x + 0.5);
    if (std::fabs(n) >= EXACT_POWERS) return portable_exp(x * LN10);
    const double fraction_power = portable_exp((x - n) * LN10);  // x - n is exact
    const int whole = static_cast<int>(n);
    return whole >= 0 ? fraction_power * EXACT_POWERS_OF_TEN[whole] : fraction_power / EXACT_POWERS_OF_TEN[-whole];
}

}  // namespace psdbands
