// The portable logarithms and exponentials, and the band-edge factor, against an
// exact reference: MPFR's correctly rounded values at 128 bits. Errors are in
// units in the last place of the exact value, fractions kept, so that each bound
// the header states is held as it stands.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/band_table.h"
#include "core/portable_math.h"

namespace psdbands {
namespace {

constexpr mpfr_prec_t REFERENCE_BITS = 128;

// An MPFR number for the span of one test.
class Exact {
  public:
    Exact() { mpfr_init2(value_, REFERENCE_BITS); }
    ~Exact() { mpfr_clear(value_); }
    Exact(const Exact&) = delete;
    Exact& operator=(const Exact&) = delete;
    mpfr_ptr get() { return value_; }

  private:
    mpfr_t value_;
};

using ReferenceFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// |got - f(x)| in ulps of f(x) rounded to double; f(x) is finite and not zero.
double ulp_error(double got, ReferenceFunction f, double x) {
    Exact exact;
    Exact difference;
    mpfr_set_d(exact.get(), x, MPFR_RNDN);  // exact: a double fits 128 bits
    f(exact.get(), exact.get(), MPFR_RNDN);
    int exponent = 0;
    std::frexp(mpfr_get_d(exact.get(), MPFR_RNDN), &exponent);
    const double ulp = std::ldexp(1.0, std::max(exponent - 53, -1074));
    mpfr_sub_d(difference.get(), exact.get(), got, MPFR_RNDN);
    return std::fabs(mpfr_get_d(difference.get(), MPFR_RNDN)) / ulp;
}

// 2^(1/24), rounded once to the nearest double, is the literal the edges use.
TEST(ReferenceMath, BandEdgeFactorIsTwoToTheOneTwentyFourthRoundedOnce) {
    Exact factor;
    mpfr_set_ui(factor.get(), 1, MPFR_RNDN);
    mpfr_div_ui(factor.get(), factor.get(), 24, MPFR_RNDN);
    mpfr_exp2(factor.get(), factor.get(), MPFR_RNDN);
    EXPECT_EQ(mpfr_get_d(factor.get(), MPFR_RNDN), HALF_BAND_FACTOR);
}

// Each function within the bound its header states, on random arguments over its
// range and on the worst ones a long search found (kept as rows of their own).
TEST(ReferenceMath, WithinTheStatedBounds) {
    const struct Case {
        const char* name;
        double (*portable)(double);
        ReferenceFunction exact;
        double low;
        double high;
        bool logarithmic;  // arguments spread evenly over the exponent
        double bound;      // ulps, as the header states it
    } cases[] = {
        // clang-format off
        {"log",           portable_log,   mpfr_log,   -1074, 1023, true,  1.5},
        {"log near 1",    portable_log,   mpfr_log,   0.7,   1.42, false, 1.5},
        {"log2",          portable_log2,  mpfr_log2,  -1074, 1023, true,  2.0},
        {"log2 near 1",   portable_log2,  mpfr_log2,  0.7,   1.42, false, 2.0},
        {"log10",         portable_log10, mpfr_log10, -1074, 1023, true,  2.5},
        {"log10 near 1",  portable_log10, mpfr_log10, 0.7,   1.42, false, 2.5},
        {"exp",           portable_exp,   mpfr_exp,   -708,  709,  false, 1.0},
        {"expm1",         portable_expm1, mpfr_expm1, -37,   40,   false, 2.5},
        {"expm1 near 0",  portable_expm1, mpfr_expm1, -1,    1,    false, 2.5},
        {"pow10",         portable_pow10, mpfr_exp10, -22.5, 22.5, false, 4.0},
        // clang-format on
    };
    std::mt19937_64 random(20261212);
    for (const Case& c : cases) {
        std::uniform_real_distribution<double> spread(c.low, c.high);
        std::uniform_real_distribution<double> mantissa(1.0, 2.0);
        double worst = 0.0;
        double worst_at = 0.0;
        for (int n = 0; n < 20000; ++n) {
            const double x =
                c.logarithmic ? std::ldexp(mantissa(random), static_cast<int>(spread(random))) : spread(random);
            const double error = ulp_error(c.portable(x), c.exact, x);
            if (error > worst) {
                worst = error;
                worst_at = x;
            }
        }
        EXPECT_LE(worst, c.bound) << c.name << " at " << worst_at;
    }

    const struct Worst {
        const char* name;
        double (*portable)(double);
        ReferenceFunction exact;
        double x;
        double error;  // ulps, as MPFR gives it, to two decimals
        double bound;
    } worst_found[] = {
        // clang-format off
        {"log",   portable_log,   mpfr_log,   0.70197244763627198, 1.30, 1.5},
        {"log2",  portable_log2,  mpfr_log2,  1.4083497702330787,  1.81, 2.0},
        {"log10", portable_log10, mpfr_log10, 1.3334182233970531,  2.03, 2.5},
        // clang-format on
        {"expm1", portable_expm1, mpfr_expm1, 0.35406171523785135, 2.03, 2.5},
        // Above the 3 ulp once stated for pow10: a rounded ln 10 times x - n, an
        // exp of up to 1 ulp, and the division by 10^5 add up.
        {"pow10", portable_pow10, mpfr_exp10, -5.435900102966254, 3.20, 4.0},
        {"pow10", portable_pow10, mpfr_exp10, -16.560937326673894, 3.37, 4.0},
    };
    for (const Worst& w : worst_found) {
        const double error = ulp_error(w.portable(w.x), w.exact, w.x);
        EXPECT_NEAR(error, w.error, 0.005) << w.name << " at " << w.x;
        EXPECT_LE(error, w.bound) << w.name << " at " << w.x;
    }
}

// pow's error grows with |exponent ln base|: within 2 ulp while that is below 1.
TEST(ReferenceMath, PowWithinItsBound) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-1.0, 1.0);
    Exact base;
    Exact exact;
    double worst = 0.0;
    for (int n = 0; n < 20000; ++n) {
        const double y = exponent(random);
        mpfr_set_d(base.get(), 2.5, MPFR_RNDN);
        mpfr_set_d(exact.get(), y, MPFR_RNDN);
        mpfr_pow(exact.get(), base.get(), exact.get(), MPFR_RNDN);
        int e = 0;
        std::frexp(mpfr_get_d(exact.get(), MPFR_RNDN), &e);
        mpfr_sub_d(exact.get(), exact.get(), portable_pow(2.5, y), MPFR_RNDN);
        worst = std::max(worst, std::fabs(std::ldexp(mpfr_get_d(exact.get(), MPFR_RNDN), 53 - e)));
    }
    EXPECT_LE(worst, 2.0);
}

}  // namespace
}  // namespace psdbands
