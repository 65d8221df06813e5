#!/usr/bin/env bash
# Speed and memory of psdbands-envelope on many files: FILES files of 20,000 points
# ("%12.4f  %.6e", 540 kB each) made in a scratch folder, timed against cat of
# the same files to /dev/null and against a NumPy script doing the same work
# (numpy.loadtxt, band means, the maximum per band), with the peak memory of the
# program on 50 files, on FILES files and on 100,000 names (symbolic links to the
# FILES files, each named about FILES/100,000 times over). DISTINCT files (500
# unless given) are made by awk and copied to make up FILES, all in the page
# cache; FILES=10000 takes 5.4 GB of it. Needs hyperfine, /usr/bin/time and NumPy
# for /usr/bin/python3.
#   bash bench/envelope.sh                    500 files; builds build/bench-envelope first
#   FILES=10000 bash bench/envelope.sh        the fleet figure: files a second at 10,000
#   FILES=100 SCRATCH=/dev/shm bash bench/envelope.sh
#   PROGRAM=/path/to/psdbands-envelope ...    times that build instead
set -euo pipefail
cd "$(dirname "$0")/.."
files=${FILES:-500}
distinct=${DISTINCT:-500}
[ "$distinct" -le "$files" ] || distinct=$files
points=${POINTS:-20000}
many=${MANY:-100000}
build=build/bench-envelope
if [ -z "${PROGRAM:-}" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPSDBANDS_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target psdbands-envelope >/dev/null
fi
program=${PROGRAM:-$PWD/$build/psdbands-envelope}
# 100,000 names on one command line outgrow the argument room of the usual 8 MB stack.
ulimit -s 65536

scratch=$(mktemp -d "${SCRATCH:-/tmp}/envelope-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
echo "== making $files files of $points points in $scratch"
# Frequencies 0.1 Hz apart from 0.1 Hz; a smooth PSD scaled differently per file.
awk -v files="$distinct" -v points="$points" 'BEGIN {
  for (f = 1; f <= files; f++) {
    name = sprintf("run%05d.txt", f)
    scale = 0.5 + (f * 7919 % 1000) / 1000
    for (i = 1; i <= points; i++) {
      x = i * 0.1
      printf "%12.4f  %.6e\n", x, scale * 0.01 * (1 + 0.3 * sin(x / 37)) / (1 + (x / 800)^2) > name
    }
    close(name)
  }
}'
for ((f = distinct + 1; f <= files; f++)); do
  cp "$(printf 'run%05d.txt' $(( (f - 1) % distinct + 1 )))" "$(printf 'run%05d.txt' "$f")"
done
du -sh . | cut -f1
list=$(echo run*.txt)

cat > numpy_envelope.py <<'PY'
# The same work in NumPy: every file read with numpy.loadtxt, its band means over the
# program's band edges, and the maximum per band over the files.
import csv, sys
import numpy as np
rows = list(csv.DictReader(open(sys.argv[1], newline="")))
lower = np.array([float(r["lower"]) for r in rows])
upper = np.array([float(r["upper"]) for r in rows])
maximum = np.full(len(rows), -np.inf)
for name in sys.argv[2:]:
    data = np.loadtxt(name)
    f, p = data[:, 0], data[:, 1]
    band = np.searchsorted(lower, f, side="right") - 1
    inside = (band >= 0) & (f < upper[np.clip(band, 0, None)])
    sums = np.bincount(band[inside], weights=p[inside], minlength=len(rows))
    counts = np.bincount(band[inside], minlength=len(rows))
    with np.errstate(invalid="ignore", divide="ignore"):
        maximum = np.fmax(maximum, np.where(counts > 0, sums / counts, np.nan))
print(len(sys.argv) - 2, "files", np.nanmax(maximum))
PY

# One run first: the page cache holds the files, and the CSV gives NumPy the edges.
"$program" -o reference $list
[ "$files" -gt 2000 ] || /usr/bin/python3 numpy_envelope.py reference.csv $list
echo "== load before timing: $(uptime | sed 's/.*load/load/')"
echo "== wall time: cat to /dev/null against psdbands-envelope"
runs=$(( files > 2000 ? 5 : 10 ))
hyperfine -N --warmup 1 --runs "$runs" --export-markdown times.md --export-json times.json \
  -n "cat of the files" -n psdbands-envelope \
  "cat $list" "$program -o out $list"
cat times.md
/usr/bin/python3 - "$files" <<'PY'
import json, sys
files = int(sys.argv[1])
result = json.load(open("times.json"))["results"][1]
# Processor time tells less of other work on the machine than the wall time does.
print(f"psdbands-envelope: {files / result['median']:.0f} files a second (median), "
      f"{files / result['min']:.0f} at best; processor time "
      f"{1000 * (result['user'] + result['system']) / files:.3f} ms a file")
PY
if [ "$files" -le 2000 ]; then
  echo "== wall time: NumPy"
  hyperfine --runs 2 --export-markdown numpy.md "/usr/bin/python3 numpy_envelope.py reference.csv $list"
  cat numpy.md
fi
echo "== load after timing: $(uptime | sed 's/.*load/load/')"
echo "== peak memory (maximum resident set size)"
all=(run*.txt)
peak() {
  /usr/bin/time -v "$program" -o mem "$@" 2>&1 >/dev/null |
    awk -v n="$#" '/Maximum resident set size/ { print n " files: " $NF " kB" }'
}
peak "${all[@]:0:50}"
peak "${all[@]}"
/usr/bin/python3 - "$many" "${all[@]}" <<'PY'
import os, sys
many, targets = int(sys.argv[1]), sys.argv[2:]
os.mkdir("l")
for f in range(many):
    os.symlink("../" + targets[f % len(targets)], f"l/{f}")
PY
names=()
for ((f = 0; f < many; f++)); do names+=("l/$f"); done
peak "${names[@]}"
