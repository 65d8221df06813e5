#!/usr/bin/env bash
# Peak memory of reading spectra from pipes, which the reader takes whole into
# memory (up to 256 MiB each): psdbands-plot on one pipe and psdbands-envelope on
# two, each carrying a text of about SIZE_MB megabytes (240 unless given) whose
# lines hold a point and a long comment column, so that the bytes held, not the
# points, make the figure. Prints the maximum resident set size that
# /usr/bin/time -v gives for each run, beside the bytes each pipe carries.
#
#   bash bench/pipe_memory.sh                   uses build/gcc, building the programs there
#   BUILD_DIR=/path/to/build bash bench/pipe_memory.sh
#   SIZE_MB=100 bash bench/pipe_memory.sh
#
# Needs cmake, awk and /usr/bin/time (GNU time).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/gcc}
size_mb=${SIZE_MB:-240}
scratch=${SCRATCH:-${TMPDIR:-/tmp}}
[ -x /usr/bin/time ] || { echo "pipe_memory.sh: needs GNU time as /usr/bin/time" >&2; exit 1; }
if [ ! -x "$build/psdbands-plot" ] || [ ! -x "$build/psdbands-envelope" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPSDBANDS_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target psdbands-plot psdbands-envelope >/dev/null
fi
build=$(cd "$build" && pwd)
work=$(mktemp -d "$scratch/psdbands-pipe.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Lines of 250 bytes: 5 Hz up at 0.001 Hz, a PSD value, then a comment column.
lines=$((size_mb * 1000 * 1000 / 250))
awk -v n="$lines" 'BEGIN {
  pad = sprintf("%225s", ""); gsub(/ /, "x", pad)
  print "Frequency,PSD,Note"
  for (i = 0; i < n; i++) printf "%.3f,%.4e,%s\n", 5 + i * 0.001, 0.01, pad
}' >"$work/spectrum.csv"
bytes=$(wc -c <"$work/spectrum.csv")

peak_kb() {  # the command's maximum resident set size in kB; its messages to standard error
  /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null || true
  awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt"
}

cd "$work"
plot_kb=$(peak_kb "$build/psdbands-plot" --force -o one --overlay <(cat spectrum.csv))
envelope_kb=$(peak_kb "$build/psdbands-envelope" --force -o two <(cat spectrum.csv) <(cat spectrum.csv))
echo "each pipe carries $((bytes / 1000000)) MB ($bytes bytes); the limit is 256 MiB (268 MB)"
echo "psdbands-plot, one pipe:      peak $((plot_kb / 1000)) MB"
echo "psdbands-envelope, two pipes: peak $((envelope_kb / 1000)) MB"
