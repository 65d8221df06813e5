#!/usr/bin/env bash
# Reproduces psdbands' speed figures on 20,000 pairs in the usual layout
# ("%12.4f  %.6e", 540,000 bytes): the instructions of a whole run, and of its
# reading and band pass, counted by callgrind, and the median wall time of psdbands
# beside the minimal reader (bench/minimal_reader.cpp), timed side by side in one
# hyperfine call.
#
#   bash bench/measure.sh             # scratch folder in /dev/shm (memory)
#   SCRATCH=/tmp bash bench/measure.sh  # on disk, where emptying last run's a.out costs more
#   SCRATCH=/tmp FRESH_OUTPUT=1 bash bench/measure.sh  # a.out removed before every run
#   RUNS=200 bash bench/measure.sh
#
# Each program finds the a.out of its previous run, as in a script run over and
# over; psdbands empties its 2,280 bytes, the minimal reader an empty file. On
# ext4, closing a file that was emptied of data and written again starts writing
# it to disk, and the next run's emptying waits for that; FRESH_OUTPUT=1 leaves
# both out, for both programs alike.
#
# Needs cmake, g++, valgrind, hyperfine and, for the step timings, libbenchmark-dev
# (apt-get install valgrind hyperfine libbenchmark-dev). Builds into build/bench.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build/bench}
runs=${RUNS:-100}
scratch=${SCRATCH:-/dev/shm}
[ -d "$scratch" ] && [ -w "$scratch" ] || scratch=${TMPDIR:-/tmp}
for tool in cmake valgrind hyperfine; do
  command -v "$tool" >/dev/null || { echo "measure.sh: needs $tool" >&2; exit 1; }
done

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPSDBANDS_TESTS=OFF -DPSDBANDS_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target psdbands psdbands_minimal_reader psdbands_bench >/dev/null
psdbands=$(realpath "$build/psdbands")
minimal=$(realpath "$build/bench/psdbands_minimal_reader")
steps=$(realpath "$build/bench/psdbands_bench")

source bench/usual_input.sh
enter_usual_input bench

echo "== instructions of one whole run (callgrind)"
valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$psdbands" >/dev/null 2>callgrind.log
instructions=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' callgrind.log)
# Instructions of a step, its callees included.
step() { callgrind_annotate --inclusive=yes callgrind.out | awk -v step="psdbands::$1()" '
  index($0, step " [") { gsub(",", "", $1); print $1; exit }'; }
echo "psdbands: $instructions instructions; reading $(step read_spectrum), band pass $(step accumulate_bands)"

echo "== wall time, $runs runs each, side by side (hyperfine)"
fresh=()
[ "${FRESH_OUTPUT:-0}" = 1 ] && fresh=(--prepare 'rm -f a.out')
hyperfine -N --warmup 10 --runs "$runs" "${fresh[@]}" --export-csv times.csv \
  -n minimal_reader "$minimal" -n psdbands "$psdbands"
median() { awk -F, -v name="$1" '$1 == name { print $4 }' times.csv; }
m_min=$(median minimal_reader)
m_run=$(median psdbands)
awk -v a="$m_min" -v b="$m_run" 'BEGIN {
  printf "median: minimal reader %.3f ms, psdbands %.3f ms, ratio %.2f\n", a * 1000, b * 1000, b / a }'

echo "== steps alone (Google Benchmark)"
"$steps" --benchmark_min_time=0.2 2>/dev/null | sed -n '/^Benchmark/,$p'

echo "== machine"
lscpu | grep -E '^(Model name|CPU\(s\)|Hypervisor vendor):'
grep -o -w -E 'avx2|avx512f' /proc/cpuinfo | sort -u | tr '\n' ' '; echo
echo "folder: $scratch ($(df -T "$scratch" | awk 'NR == 2 { print $2 }'))"
g++ --version | head -1
