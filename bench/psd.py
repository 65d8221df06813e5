#!/usr/bin/env python3
# psdbands-psd and psdbands.welch against NumPy and scipy.signal.welch, side by
# side in one run: 10 minutes at 51.2 kHz in double precision as a binary
# universal file (dataset 58b), the program end to end against NumPy reading the
# same file and SciPy's welch; the module on an array in memory against SciPy's
# welch; and the program's peak memory on a 1 GB file. Medians of runs taken in
# turn (A B A B ...), so that a drift of the machine's speed falls on both.
#   bench/psd.py PSDBANDS_PSD FOLDER   (bench/psd.sh builds and runs it)
import os
import re
import statistics
import subprocess
import sys
import time

import numpy as np
import scipy.signal

RATE = 51200.0
SECONDS = 600
SEGMENT = 4096           # 12.5 Hz at 51.2 kHz
RUNS = 5
BIG_BYTES = 1 << 30      # the memory case: 2^27 doubles
MEMORY_LIMIT = 64 << 20  # bytes the program may take on it


def write_58b(path, samples):
    """One dataset 58b record of a time response, little-endian IEEE doubles."""
    data_bytes = samples.size * 8
    header = [
        "    -1",
        "%6d%c%6d%6d%12d%12d%6d%6d%12d%12d" % (58, "b", 1, 2, 11, data_bytes, 0, 0, 0, 0),
        "Accel 1", "NONE", "01-JAN-24 10:00:00", "NONE", "NONE",
        "%5d%10d%5d%10d %-10s%10d%4d %-10s%10d%4d" % (1, 1, 1, 0, "NONE", 1, 3, "NONE", 1, 3),
        "%10d%10d%10d%13.5E%13.5E%13.5E" % (4, samples.size, 1, 0.0, 1.0 / RATE, 0.0),
        "%10d%5d%5d%5d %-20s %-20s" % (17, 0, 0, 0, "Time", "s"),
        "%10d%5d%5d%5d %-20s %-20s" % (12, 0, 0, 0, "Acceleration", "g"),
        "%10d%5d%5d%5d %-20s %-20s" % (0, 0, 0, 0, "NONE", "NONE"),
        "%10d%5d%5d%5d %-20s %-20s" % (0, 0, 0, 0, "NONE", "NONE"),
    ]
    with open(path, "wb") as file:
        file.write(("\n".join(header) + "\n").encode())
        for start in range(0, samples.size, 1 << 22):
            file.write(samples[start:start + (1 << 22)].astype("<f8").tobytes())
        file.write(b"\n    -1\n")


# What NumPy does in the comparison: find the record's data after its 13 lines,
# take it as doubles, and SciPy's welch of it with the program's parameters.
NUMPY_WELCH = r"""
import sys, numpy as np, scipy.signal
path, rate, segment = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
with open(path, "rb") as file:
    for _ in range(13):
        file.readline()
    offset = file.tell()
    count = int(open(path, "rb").read(offset).split(b"\n")[8].split()[1])
x = np.fromfile(path, dtype="<f8", count=count, offset=offset)
f, p = scipy.signal.welch(x, rate, nperseg=segment)
np.savetxt(path + ".scipy.csv", np.column_stack([f, p]), delimiter=",")
"""


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def side_by_side(name_a, run_a, name_b, run_b):
    run_a(), run_b()  # a warm-up each
    a, b, ratios = [], [], []
    for _ in range(RUNS):
        a.append(run_a())
        b.append(run_b())
        ratios.append(a[-1] / b[-1])
    print(f"{name_a}: median {statistics.median(a):.3f} s (min {min(a):.3f}, max {max(a):.3f})")
    print(f"{name_b}: median {statistics.median(b):.3f} s (min {min(b):.3f}, max {max(b):.3f})")
    print(f"ratio, pair by pair: median {statistics.median(ratios):.3f} (min {min(ratios):.3f}, "
          f"max {max(ratios):.3f}); target at most 0.7")


def peak_memory(command):
    """The largest resident set of command, in bytes, from GNU time's -v."""
    done = subprocess.run(["/usr/bin/time", "-v"] + command, check=True, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", done.stderr).group(1)) * 1024


def main():
    program, folder = sys.argv[1], sys.argv[2]
    import psdbands
    rng = np.random.default_rng(41)
    x = rng.standard_normal(int(RATE * SECONDS))
    record = os.path.join(folder, "ten-minutes.uff")
    # The rate the file states: its time increment to the six digits of its field.
    rate_in_file = 1.0 / float("%.5E" % (1.0 / RATE))
    write_58b(record, x)
    print(f"== {SECONDS} s at {RATE:g} Hz ({x.size:,} doubles, {os.path.getsize(record) / 1e6:.0f} MB), "
          f"segment {SEGMENT}, Hann, 50 %")
    side_by_side("psdbands-psd, end to end", lambda: timed([program, "--force", "--segment", str(SEGMENT), record]),
                 "NumPy reading + scipy.signal.welch",
                 lambda: timed([sys.executable, "-c", NUMPY_WELCH, record, repr(rate_in_file), str(SEGMENT)]))
    ours = np.loadtxt(os.path.join(folder, "ten-minutes.1.psd.csv"), delimiter=",", comments="#", skiprows=6)
    theirs = np.loadtxt(record + ".scipy.csv", delimiter=",")
    print(f"largest relative difference of the two PSDs: {np.max(np.abs(ours[:, 1] / theirs[:, 1] - 1)):.2e}")

    def ours_in_memory():
        start = time.perf_counter()
        psdbands.welch(x, RATE, nperseg=SEGMENT)
        return time.perf_counter() - start

    def scipy_in_memory():
        start = time.perf_counter()
        scipy.signal.welch(x, RATE, nperseg=SEGMENT)
        return time.perf_counter() - start

    print("== in memory, the same array")
    side_by_side("psdbands.welch", ours_in_memory, "scipy.signal.welch", scipy_in_memory)
    os.remove(record)
    os.remove(record + ".scipy.csv")

    big = os.path.join(folder, "one-gigabyte.uff")
    write_58b(big, np.resize(x, BIG_BYTES // 8))
    peak = peak_memory([program, "--force", "--segment", str(SEGMENT), big])
    print(f"== {os.path.getsize(big) / 2**30:.2f} GiB 58b file: peak resident memory {peak / 2**20:.1f} MiB "
          f"(limit {MEMORY_LIMIT >> 20} MiB)")
    os.remove(big)


if __name__ == "__main__":
    main()
