#!/usr/bin/env bash
# psdbands-check's speed against the published component profile, on spectra in
# the usual layout ("%12.4f  %.6e") on that profile with the scatter of 120 degrees
# of freedom and a resonance 8 dB high at 600 to 620 Hz, two ways:
#  - 20,000 pairs, 5 Hz up at 0.1 Hz, beside psdbands-plot on the same file (both
#    write their picture; psdbands-check its tables too);
#  - 1,000,000 pairs, 5 Hz up at 0.002 Hz, line check, tables and picture included,
#    beside the programs' reader reading the same file and doing nothing else
#    (bench/read_alone.cpp); the aim is at most 2x.
# Each pair is timed side by side in one hyperfine call; prints the medians, the
# processor time (user and system) and their ratios.
#
#   bash bench/check.sh
#   RUNS=300 SCRATCH=/tmp bash bench/check.sh
#
# Needs cmake, g++, awk, python3, hyperfine and libbenchmark-dev (the bench folder's
# CMake needs it). Builds into build/bench-check.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build/bench-check}
runs=${RUNS:-100}
scratch=${SCRATCH:-/dev/shm}
[ -d "$scratch" ] && [ -w "$scratch" ] || scratch=${TMPDIR:-/tmp}
for tool in cmake hyperfine awk python3; do
  command -v "$tool" >/dev/null || { echo "check.sh: needs $tool" >&2; exit 1; }
done

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPSDBANDS_TESTS=OFF -DPSDBANDS_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target psdbands-check psdbands-plot psdbands_read_alone >/dev/null
check=$(realpath "$build/psdbands-check")
plot=$(realpath "$build/psdbands-plot")
read_alone=$(realpath "$build/bench/psdbands_read_alone")

work=$(mktemp -d "$scratch/psdbands-check-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '20 0.026\n50 +6dB/oct\n800 0.16\n2000 -6dB/oct\n' > profile.txt
# The published profile's level; the scatter of 120 degrees of freedom, about a
# normal spread of 0.129 in the log of the PSD (a sum of 12 uniform variates).
spectrum() {
  awk -v count="$1" -v step="$2" 'function level(f,  n, at50) {
       n = 6 / (10 * log(2) / log(10)); at50 = 0.026 * (50 / 20) ^ n
       if (f <= 50) return 0.026 * (f / 20) ^ n
       if (f <= 800) return at50 * (f / 50) ^ (log(0.16 / at50) / log(16))
       return 0.16 * (f / 800) ^ (-n) }
     BEGIN { srand(7)
       for (k = 0; k < count; ++k) {
         f = 5 + step * k
         s = 0; for (j = 0; j < 12; ++j) s += rand()
         x = level(f) * exp(0.1287 * (s - 6) - 0.00828)
         if (f >= 600 && f <= 620) x *= 6.31
         printf "%12.4f  %.6e\n", f, x } }'
}
spectrum 20000 0.1 > run1.txt
spectrum 1000000 0.002 > large.txt
"$check" --profile profile.txt run1.txt >/dev/null || true  # the status tells the bands
"$check" --profile profile.txt --units g large.txt || true
"$plot" run1.txt >/dev/null

hyperfine -N --warmup 10 --runs "$runs" --export-json small.json \
  --command-name psdbands-check "$check --profile profile.txt run1.txt" \
  --command-name psdbands-plot "$plot run1.txt" -i >/dev/null
hyperfine -N --warmup 3 --runs "$(( runs < 30 ? runs : 30 ))" --export-json large.json \
  --command-name psdbands-check "$check --profile profile.txt large.txt" \
  --command-name read-alone "$read_alone large.txt" -i >/dev/null
python3 - <<'PY'
import json
def times(name):
    return {r["command"]: r for r in json.load(open(name))["results"]}
def line(title, results, a, b):
    x, y = results[a], results[b]
    cpu = lambda r: (r["user"] + r["system"]) * 1e3
    print(f"{title}: {a} {x['median'] * 1e3:.2f} ms (processor {cpu(x):.1f} ms), "
          f"{b} {y['median'] * 1e3:.2f} ms (processor {cpu(y):.1f} ms): "
          f"{x['median'] / y['median']:.2f}x, processor {cpu(x) / cpu(y):.2f}x")
line("20,000 points", times("small.json"), "psdbands-check", "psdbands-plot")
line("1,000,000 points", times("large.json"), "psdbands-check", "read-alone")
PY
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
