#!/usr/bin/env python3
# The reference the PSD tests hold psdbands' Welch against: scipy.signal.welch on
# samples given as raw little-endian doubles, and the equivalent degrees of
# freedom computed here on their own from the window's overlap correlation.
# Usage: psd_reference.py SAMPLES.f64 RATE SEGMENT OVERLAP WINDOW DETREND OUT.f64
# OUT holds the degrees of freedom, then the frequencies, then the PSD.
import sys

import numpy as np
import scipy.signal


def degrees_of_freedom(window, step, averages):
    """Welch's formula: 2K / (1 + 2 sum_j (1 - j/K) rho(jS)), rho the squared
    normalised correlation of the window with itself shifted by jS."""
    n = len(window)
    power = float(np.dot(window, window))
    total = 0.0
    for j in range(1, averages):
        shift = j * step
        if shift >= n:
            break
        rho = (float(np.dot(window[: n - shift], window[shift:])) / power) ** 2
        total += (1.0 - j / averages) * rho
    return 2.0 * averages / (1.0 + 2.0 * total)


def main():
    samples_path, rate, segment, overlap, window, detrend, out_path = sys.argv[1:8]
    x = np.fromfile(samples_path, dtype="<f8")
    rate, segment, overlap = float(rate), int(segment), int(overlap)
    detrend = False if detrend == "none" else detrend
    f, p = scipy.signal.welch(x, rate, window=window, nperseg=segment, noverlap=overlap,
                              detrend=detrend, scaling="density", average="mean")
    averages = (len(x) - overlap) // (segment - overlap)
    w = scipy.signal.get_window(window, segment)
    dof = degrees_of_freedom(w, segment - overlap, averages)
    np.concatenate([[dof], f, p]).astype("<f8").tofile(out_path)


if __name__ == "__main__":
    main()
