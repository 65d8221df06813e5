// Logarithms and exponentials worked out with IEEE additions, multiplications and
// divisions alone, so that they give the same bits on every platform: the C
// libraries' log, exp and pow round their last bit differently (glibc against
// mingw-w64's), and the numbers the programs write must not.
#pragma once

namespace psdbands {

// The bounds below are in ulps of the exact value; tests/reference_math_test holds
// each against MPFR, with the worst arguments a long search found.

// Natural logarithm. Within 1.5 ulp (1.30 the worst found, near sqrt(1/2)). -inf
// at 0, NaN below 0 and for NaN, +inf at +inf.
double portable_log(double x);

// log2 and log10, from portable_log: within 2 ulp (1.81 found) and 2.5 ulp (2.03
// found). Same special values.
double portable_log2(double x);
double portable_log10(double x);

// e^x. Within 1 ulp, subnormal results aside (rounded once). +inf above about
// 709.78, +0 below about -745.13, NaN for NaN.
double portable_exp(double x);

// e^x - 1, with no cancellation near 0. Within 2.5 ulp (2.03 found, just above
// 0.35). -1 below -37.5.
double portable_expm1(double x);

// base^exponent for base > 0, as e^(exponent ln base): the error grows with
// |exponent ln base|, about that many ulp (within 2 ulp below 1, 40 ulp at 30).
// 1 at exponent 0; NaN for base below 0 or NaN; 0 and +inf at base 0 by the
// exponent's sign, as std::pow gives them.
double portable_pow(double base, double exponent);

// 10^x: within 4 ulp for |x| below 22.5 (3.37 found; 10^n exactly for whole n
// there), as portable_pow beyond.
double portable_pow10(double x);

}  // namespace psdbands
