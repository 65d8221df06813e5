#!/usr/bin/env python3
"""Writes examples/shaker_time.csv: 4 s of random vibration sampled at 2000 Hz, as a
shaker's controller exports a time history: a time column and two accelerations in g,
the control point and a response on a part that resonates near 250 Hz.

  python3 examples/make_shaker_time.py [OUTPUT]

The same bytes on every run and platform: Python's own seeded generator, Box-Muller
normals, and two biquad filters in plain double arithmetic, each value printed to
4 decimals.
"""
import math
import random
import sys

RATE = 2000.0          # samples per second
SECONDS = 4
SEED = 41
CONTROL_RMS = 2.0      # g, of the white noise before the low-pass
LOW_PASS_HZ = 800.0    # second-order Butterworth corner: the test's upper edge
RESONANCE_HZ = 250.0   # the part's mode
RESONANCE_Q = 8.0      # its quality factor: about 18 dB of gain at the mode


def low_pass(corner, q, rate):
    """A second-order low-pass of quality factor q by the bilinear transform: with
    q = 1/sqrt(2) a Butterworth; with a larger q a single-degree-of-freedom mount, base
    acceleration to mass acceleration, whose gain is 1 well below its mode."""
    w = 2 * math.pi * corner / rate
    alpha = math.sin(w) / (2 * q)
    a0 = 1 + alpha
    b = [(1 - math.cos(w)) / 2 / a0, (1 - math.cos(w)) / a0, (1 - math.cos(w)) / 2 / a0]
    a = [-2 * math.cos(w) / a0, (1 - alpha) / a0]
    return b, a


def filtered(values, coefficients):
    """Direct form I: y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]."""
    b, a = coefficients
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for x in values:
        y = b[0] * x + b[1] * x1 + b[2] * x2 - a[0] * y1 - a[1] * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def normals(count, seed):
    """count standard normal values by Box-Muller from random.Random(seed)."""
    generator = random.Random(seed)
    out = []
    while len(out) < count:
        u1, u2 = 1.0 - generator.random(), generator.random()
        radius = math.sqrt(-2 * math.log(u1))
        out += [radius * math.cos(2 * math.pi * u2), radius * math.sin(2 * math.pi * u2)]
    return out[:count]


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "shaker_time.csv"
    count = int(RATE * SECONDS)
    white = [CONTROL_RMS * v for v in normals(count, SEED)]
    control = filtered(white, low_pass(LOW_PASS_HZ, math.sqrt(0.5), RATE))
    response = filtered(control, low_pass(RESONANCE_HZ, RESONANCE_Q, RATE))
    with open(output, "w", encoding="ascii", newline="\n") as f:
        f.write("Time (s),Control (g),Response (g)\n")
        for n in range(count):
            f.write("%.4f,%.4f,%.4f\n" % (n / RATE, control[n], response[n]))


if __name__ == "__main__":
    main()
