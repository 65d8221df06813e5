# The tolerance factor k of P95/50, as envelope() gives it for n files with data in
# a band, against k = t'(0.50; n - 1, z·√n) / √n with z the normal 95 % quantile,
# for n = 3 to 100 and 1,000, worked out twice: by SciPy's noncentral t quantile,
# and by the median of the noncentral t found anew from its distribution function,
# P(T <= t) = E[Φ(t V / √ν - δ)] with V chi-distributed on ν degrees of freedom,
# integrated by Gauss-Legendre from SciPy's normal and chi densities alone. SciPy's
# noncentral t wraps Boost.Math, as the program does; the integral shares nothing
# with it.
import math

import numpy as np
import pytest
from scipy import optimize, stats

import psdbands

COUNTS = list(range(3, 101)) + [1000]
Z = stats.norm.ppf(0.95)
NODES, WEIGHTS = np.polynomial.legendre.leggauss(64)


def module_k(count):
    """k of the one band that count spectra of one point at 100 Hz hold."""
    spectra = [(np.array([100.0]), np.array([1.0 + i])) for i in range(count)]
    envelope = psdbands.envelope(spectra)
    assert list(envelope.files) == [count]
    return float(envelope.k[0])


def scipy_k(count):
    # SciPy 1.10 warns of an invalid value or a division by zero inside its
    # quantile at some n, and returns the right value all the same.
    with np.errstate(all="ignore"):
        return stats.nct.ppf(0.50, count - 1, Z * math.sqrt(count)) / math.sqrt(count)


def noncentral_t_cdf(t, dof, noncentrality):
    # V lies within 12 of √ν but for far less than 1e-20 of its mass.
    centre = math.sqrt(dof)
    edges = np.linspace(max(0.0, centre - 12.0), centre + 12.0, 33)
    low, high = edges[:-1, None], edges[1:, None]
    v = (low + high) / 2 + (high - low) / 2 * NODES
    density = stats.norm.cdf(t * v / centre - noncentrality) * stats.chi.pdf(v, dof)
    return float(np.sum((high - low) / 2 * WEIGHTS * density))


def integral_k(count):
    dof, noncentrality = count - 1, Z * math.sqrt(count)
    median = optimize.brentq(lambda t: noncentral_t_cdf(t, dof, noncentrality) - 0.5,
                             noncentrality - 1.0, noncentrality + 3.0, xtol=1e-14, rtol=1e-15)
    return median / math.sqrt(count)


@pytest.mark.parametrize("reference", [scipy_k, integral_k], ids=["scipy nct", "integral"])
def test_tolerance_factor_against_the_noncentral_t(reference):
    for count in COUNTS:
        expected = reference(count)
        assert module_k(count) == pytest.approx(expected, rel=1e-12), f"n = {count}"


def test_published_values_and_the_normal_limit():
    # 1.94 for 3 files, 1.70 for 10, as the README gives them; k falls towards z.
    assert round(module_k(3), 2) == 1.94
    assert round(module_k(10), 2) == 1.70
    values = [module_k(count) for count in COUNTS]
    assert all(a > b for a, b in zip(values, values[1:]))
    assert Z < values[-1] < Z + 0.001
