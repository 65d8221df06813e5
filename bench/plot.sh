#!/usr/bin/env bash
# psdbands-plot on a million points: the wall time of the whole picture run beside
# the reading it starts with (bench/read_measured.cpp: the same reader, limit and
# band report, nothing drawn or written), timed side by side in one hyperfine
# call, and the size of the picture. The aim: the picture in at most 1.5 times the
# time of reading the file, and under 2 MB.
#
#   bash bench/plot.sh
#   RUNS=50 SCRATCH=/tmp bash bench/plot.sh
#
# Needs cmake, g++, hyperfine and libbenchmark-dev (the benchmark build). Builds
# into build/bench-plot.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build/bench-plot}
runs=${RUNS:-30}
scratch=${SCRATCH:-/dev/shm}
[ -d "$scratch" ] && [ -w "$scratch" ] || scratch=${TMPDIR:-/tmp}
for tool in cmake hyperfine awk python3; do
  command -v "$tool" >/dev/null || { echo "plot.sh: needs $tool" >&2; exit 1; }
done

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPSDBANDS_TESTS=OFF -DPSDBANDS_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target psdbands-plot psdbands_read_measured >/dev/null
plot=$(realpath "$build/psdbands-plot")
reader=$(realpath "$build/bench/psdbands_read_measured")

work=$(mktemp -d "$scratch/psdbands-plot-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
# 0.002 Hz from 5 Hz to 2005 Hz, a noisy plateau with resonances: 1,000,000 lines.
awk 'BEGIN { srand(7); for (k = 0; k < 1000000; ++k) { f = 5 + 0.002 * k;
             p = 0.04 * (0.6 + 0.8 * rand()) * (1 + 20 / (1 + ((f - 630) / 4) ^ 2));
             printf "%.3f  %.6e\n", f, p } }' > run1.txt
"$plot" run1.txt >/dev/null
"$reader" run1.txt

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine -N --warmup 3 --runs "$runs" --export-json times.json \
  --command-name read "$reader run1.txt" \
  --command-name psdbands-plot "$plot run1.txt" >/dev/null
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$(stat -c %s run1.txt)" "$(stat -c %s run1.svg)" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open("times.json"))["results"]}
read, plot = results["read"], results["psdbands-plot"]
print(f"input {int(sys.argv[1]) / 1e6:.1f} MB, picture {int(sys.argv[2]) / 1e6:.3f} MB")
for name, r in (("read", read), ("psdbands-plot", plot)):
    print(f"{name}: median {r['median'] * 1e3:.1f} ms, fastest {r['min'] * 1e3:.1f} ms")
print(f"picture run / reading: {plot['median'] / read['median']:.2f}x median, "
      f"{plot['min'] / read['min']:.2f}x fastest")
PY
