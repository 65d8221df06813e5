#!/usr/bin/env bash
# The measured-file reader's speed in every layout it takes, on the benchmark's
# spectrum (20,000 points; bench/measured_inputs.cpp): Google Benchmark's median CPU
# time of a read from a stream in memory, its bytes per second beside those of the
# bare-pair reader (read_points, as psdbands reads a.in), and callgrind's count of
# the instructions of read_measured alone, which repeats exactly on a busy machine.
# Delimited text should read at two thirds of the bare-pair reader's bytes per
# second or more, and binary universal files faster than that.
#
#   bash bench/formats.sh
#   REPETITIONS=20 bash bench/formats.sh
#
# Needs cmake, g++, valgrind, python3 and libbenchmark-dev. Builds into build/bench.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build/bench}
repetitions=${REPETITIONS:-9}
for tool in cmake valgrind python3; do
  command -v "$tool" >/dev/null || { echo "formats.sh: needs $tool" >&2; exit 1; }
done
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPSDBANDS_TESTS=OFF -DPSDBANDS_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target psdbands_bench psdbands_measured_read >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$build/bench/psdbands_bench" --benchmark_filter='ReadSpectrum/pair_layouts_first|ReadMeasured' \
  --benchmark_min_time=0.3 --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_format=json >"$work/times.json" 2>/dev/null
echo "== load after: $(cut -d' ' -f1-3 /proc/loadavg)"
for layout in bare_pairs csv csv_aligned semicolon_decimal_comma tab_three_columns uff_binary_double_even \
    uff_binary_single_uneven uff_ascii_double_even; do
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$layout" \
    "--toggle-collect=psdbands::read_measured(*" "$build/bench/psdbands_measured_read" "$layout" 1 \
    >"$work/bytes.$layout" 2>"$work/log.$layout"
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log.$layout" >"$work/instructions.$layout"
done
python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
medians = {}
for b in json.load(open(f"{work}/times.json"))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        medians[b["run_name"]] = (b["cpu_time"], b["bytes_per_second"])
bare = medians["BM_ReadSpectrum/pair_layouts_first"][1]
print(f"bare-pair reader (read_points): {bare / 1e9:.2f} GB/s; two thirds of it: {2 * bare / 3e9:.2f} GB/s")
print(f"{'layout':26} {'bytes':>8} {'median':>9} {'GB/s':>6} {'of bare':>8} {'instructions':>13}")
delimited = []
binary = []
for name, (cpu, rate) in medians.items():
    if not name.startswith("BM_ReadMeasured/"):
        continue
    layout = name.split("/")[1]
    size = open(f"{work}/bytes.{layout}").read().split()[1]
    instructions = int(open(f"{work}/instructions.{layout}").read())
    print(f"{layout:26} {size:>8} {cpu:7.0f} us {rate / 1e9:6.2f} {rate / bare:8.2f} {instructions:13,}")
    if layout in ("csv", "csv_aligned", "semicolon_decimal_comma", "tab_three_columns"):
        delimited.append(rate)
    if layout.startswith("uff_binary"):
        binary.append(rate)
print("delimited text at two thirds of the bare-pair reader or more:", "yes" if min(delimited) >= 2 * bare / 3 else "NO")
print("binary universal files faster than the delimited text:", "yes" if min(binary) > max(delimited) else "NO")
PY
