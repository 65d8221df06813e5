// The exact sums behind the envelope's mean and P95/50, against MPFR at 5000 bits
// (every sum and square of doubles exact there): each mean is the double nearest
// to the exact mean, each variance the double nearest to the exact variance, on
// sets where running sums lose digits or overflow; the same sum whatever the
// order of its terms; and the sum's text read back.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/portable_math.h"
#include "envelope/band_envelope.h"
#include "envelope/exact_sum.h"

namespace psdbands {
namespace {

constexpr mpfr_prec_t BITS = 5000;  // sums of squares of doubles need about 4300

// An MPFR number at BITS bits.
class Big {
  public:
    Big() {
        mpfr_init2(v, BITS);
        mpfr_set_zero(v, 1);
    }
    ~Big() { mpfr_clear(v); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
    mpfr_t v;
};

// The double nearest to the exact mean of values, and to the exact sample
// variance (n - 1) of values, as MPFR rounds them.
struct Reference {
    double mean;
    double variance;
    double deviation;  // the square root of the exact variance, rounded once
};

Reference reference(const std::vector<double>& values) {
    Big sum, squares, term, n, t;
    for (double x : values) {
        mpfr_add_d(sum.v, sum.v, x, MPFR_RNDN);  // exact at BITS bits
        mpfr_set_d(term.v, x, MPFR_RNDN);
        mpfr_sqr(term.v, term.v, MPFR_RNDN);
        mpfr_add(squares.v, squares.v, term.v, MPFR_RNDN);
    }
    const auto count = static_cast<unsigned long>(values.size());
    Reference r{};
    mpfr_div_ui(t.v, sum.v, count, MPFR_RNDN);
    r.mean = mpfr_get_d(t.v, MPFR_RNDN);
    // (n·Q - S²) / (n·(n - 1))
    mpfr_mul_ui(n.v, squares.v, count, MPFR_RNDN);
    mpfr_sqr(t.v, sum.v, MPFR_RNDN);
    mpfr_sub(t.v, n.v, t.v, MPFR_RNDN);
    mpfr_div_ui(t.v, t.v, count, MPFR_RNDN);
    mpfr_div_ui(t.v, t.v, count - 1, MPFR_RNDN);
    r.variance = mpfr_get_d(t.v, MPFR_RNDN);
    mpfr_sqrt(t.v, t.v, MPFR_RNDN);
    r.deviation = mpfr_get_d(t.v, MPFR_RNDN);
    return r;
}

std::vector<double> log_uniform(int count, double low_decade, double high_decade, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> decade(low_decade, high_decade);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(std::pow(10.0, decade(random)));
    return values;
}

// Sets that a running sum in double gets wrong, and ordinary ones.
struct SumCase {
    const char* name;
    std::vector<double> values;
};

std::vector<SumCase> sum_cases() {
    std::vector<double> near_equal;  // spread 1e-9 on 12: the variance's digits lie far down
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 1000; ++i) near_equal.push_back(12.0 + 1e-9 * unit(random));
    std::vector<double> alternating;  // 1e16 ± small: a running sum loses the small ones
    for (int i = 0; i < 500; ++i) {
        alternating.push_back(1e16);
        alternating.push_back(1.0 + i * 0.25);
        alternating.push_back(-1e16);
    }
    return {
        // clang-format off
        {"cancelling",             {1e16, 1.0, -1e16, 1.0}},
        {"huge and tiny",          {1e308, 1e308, -1e308, 1e-300}},
        {"sum past DBL_MAX",       {DBL_MAX, DBL_MAX, -DBL_MAX}},
        {"subnormals",             {4.9e-324, 4.9e-324, 1e-323}},
        {"one value",              {0.1, 0.1}},
        // clang-format on
        {"band means, 12 decades", log_uniform(1000, -8.0, 4.0, 1)},
        // clang-format off
        {"near equal",             near_equal},
        {"alternating",            alternating},
        // clang-format on
    };
}

TEST(ExactSum, MeanAndVarianceAreTheNearestDoubles) {
    for (const SumCase& c : sum_cases()) {
        ExactSum sum;
        ExactSum squares;
        for (double x : c.values) {
            sum.add(x);
            if (std::fabs(x) < 0x1p500 && (x == 0.0 || std::fabs(x) >= 0x1p-485)) squares.add_square(x);
        }
        const Reference r = reference(c.values);
        const auto n = static_cast<std::uint64_t>(c.values.size());
        EXPECT_EQ(sum.quotient(n), r.mean) << c.name;
        if (std::fabs(r.mean) < 1e100 && std::fabs(r.mean) > 1e-100) {
            EXPECT_EQ(sample_variance(n, sum, squares), r.variance) << c.name;
            // The square root of the rounded variance: within 1 ulp of the exact deviation.
            const double deviation = std::sqrt(sample_variance(n, sum, squares));
            EXPECT_LE(std::fabs(deviation - r.deviation), std::nextafter(r.deviation, INFINITY) - r.deviation)
                << c.name;
        }
    }
}

// The envelope's own numbers: mean, and m and s of the log10 values that the
// portable logarithm gives, on band means over many decades and nearly equal ones.
TEST(ExactSum, EnvelopeMomentsAreTheNearestDoubles) {
    std::vector<double> close;
    for (int i = 0; i < 300; ++i) close.push_back(1e-3 * (1.0 + 1e-12 * i));
    const std::vector<double> sets[] = {log_uniform(500, -9.0, 3.0, 3), close, {1.0, 2.0, 4.0}};
    const BandTable& table = twelfth_octave_bands();
    for (const std::vector<double>& means : sets) {
        EnvelopeAccumulator envelope;
        std::vector<double> logs;
        for (std::size_t i = 0; i < means.size(); ++i) {
            envelope.add_file("f" + std::to_string(i),
                              {{30, table.centre[30], table.lower_edge[30], table.upper_edge[30], means[i]}});
            logs.push_back(portable_log10(means[i]));
        }
        const BandEnvelope b = envelope.bands().at(0);
        const Reference values = reference(means);
        const Reference log_values = reference(logs);
        EXPECT_EQ(b.mean, values.mean) << means.size();
        EXPECT_EQ(b.log_mean, log_values.mean) << means.size();
        EXPECT_EQ(b.log_deviation, std::sqrt(log_values.variance)) << means.size();
    }
}

TEST(ExactSum, TheOrderOfTheTermsPlaysNoPart) {
    std::mt19937_64 random(11);
    for (const SumCase& c : sum_cases()) {
        std::vector<double> values = c.values;
        ExactSum first;
        for (double x : values) first.add(x);
        for (int round = 0; round < 5; ++round) {
            std::shuffle(values.begin(), values.end(), random);
            // Summed in two halves, then merged: grouping plays no part either.
            ExactSum low;
            ExactSum high;
            const std::size_t half = values.size() / 2;
            for (std::size_t i = 0; i < values.size(); ++i) (i < half ? low : high).add(values[i]);
            high.add(low);
            EXPECT_TRUE(high == first) << c.name;
            EXPECT_EQ(high.text(), first.text()) << c.name;
        }
    }
}

TEST(ExactSum, TextReadsBackAndRefusesTheRest) {
    for (const SumCase& c : sum_cases()) {
        ExactSum sum;
        for (double x : c.values) sum.add(x);
        ExactSum read;
        ASSERT_TRUE(read.read_text(sum.text())) << c.name << ": " << sum.text();
        EXPECT_TRUE(read == sum) << c.name;
    }
    const struct Written {
        std::vector<double> values;
        const char* text;
    } written[] = {
        // clang-format off
        {{},               "0"},
        {{1.5},            "3p-1"},
        {{-1.5},           "-3p-1"},
        {{1.0, -1.0},      "0"},
        {{4.9e-324},       "1p-1074"},
        {{0x1p100, 1.0},   "10000000000000000000000001p0"},
        // clang-format on
    };
    for (const Written& w : written) {
        ExactSum sum;
        for (double x : w.values) sum.add(x);
        EXPECT_EQ(sum.text(), w.text);
    }
    ExactSum read;
    ASSERT_TRUE(read.read_text("0030p-4"));  // leading and trailing zero digits are taken
    EXPECT_EQ(read.text(), "3p0");
    const char* const refused[] = {
        "",        "-", "p1", "3", "3p", "3p+1", "3P1", "3p1 ", " 3p1", "0x3p1", "3.0p1", "3Ap1",
        "1p-1075",  // below the least unit
        "1p2160",   // beyond the room for 2^63 terms of any double
    };
    for (const char* text : refused) {
        ExactSum sum;
        sum.add(7.0);
        EXPECT_FALSE(sum.read_text(text)) << text;
        EXPECT_EQ(sum.text(), "7p0") << text;
    }
}

TEST(ExactSum, SquaresOnlyWhereTheyAreExact) {
    ExactSum squares;
    EXPECT_NO_THROW(squares.add_square(0x1p-485));
    EXPECT_NO_THROW(squares.add_square(-308.0));
    EXPECT_NO_THROW(squares.add_square(4.8e-17));  // log10 of the double below 1
    EXPECT_THROW(squares.add_square(0x1p-486), std::domain_error);
    EXPECT_THROW(squares.add_square(0x1p500), std::domain_error);
    EXPECT_THROW(squares.add(INFINITY), std::domain_error);
}

}  // namespace
}  // namespace psdbands
