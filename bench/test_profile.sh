#!/usr/bin/env bash
# Speed of the test profile: its derivation alone (Google Benchmark, 2 to 20
# breakpoints over the 76 bands of the example spectrum, and 12 over an envelope
# of 60 dB whose lattice is full), and a whole psdbands-envelope run over three
# runs scaled from the example with --breakpoints 12 and 20 beside the same run
# without (hyperfine). Needs libbenchmark-dev and hyperfine.
#   bash bench/test_profile.sh          builds build/bench-test-profile first
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=build/bench-test-profile
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPSDBANDS_TESTS=OFF -DPSDBANDS_PYTHON=OFF \
  -DPSDBANDS_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j2 --target psdbands_test_profile_bench psdbands-envelope >/dev/null
echo "== load: $(uptime)"
echo "== derivation alone"
"$build/bench/psdbands_test_profile_bench" --benchmark_filter='BM_TestProfile' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true

scratch=$(mktemp -d "${SCRATCH:-/tmp}/test-profile-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
for run in "a 1 0" "b 0.8 0.1" "c 1.25 -0.12"; do
  set -- $run
  awk -v s="$2" -v e="$3" -f "$src/examples/scaled_run.awk" "$src/examples/random_vibration.in" > "run_$1.txt"
done
program=$src/$build/psdbands-envelope
echo "== whole runs over three files"
hyperfine -N --warmup 3 --runs 30 --style basic \
  "$program -o plain run_a.txt run_b.txt run_c.txt" \
  "$program -o twelve --breakpoints 12 run_a.txt run_b.txt run_c.txt" \
  "$program -o twenty --breakpoints 20 run_a.txt run_b.txt run_c.txt"
