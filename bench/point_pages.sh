#!/usr/bin/env bash
# Measures what making the points' pages ready in one request (src/psdbands/
# point_pages.cpp) gains: psdbands as built, beside the same program with that one
# call taken out, on the 20,000 pairs of bench/measure.sh. Both are timed by
# hyperfine in ROUNDS rounds of RUNS runs each, the order swapped from round to
# round, and the median of the rounds' medians is given; callgrind counts the
# instructions of one run of each (the pages are made ready in the kernel, which
# it does not count).
#
#   bash bench/point_pages.sh
#   ROUNDS=20 RUNS=300 bash bench/point_pages.sh
#
# Needs cmake, g++, hyperfine and valgrind. Builds into build/point-pages.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${ROUNDS:-20}
runs=${RUNS:-300}
build=${BUILD_DIR:-build/point-pages}
scratch=${SCRATCH:-/dev/shm}
[ -d "$scratch" ] && [ -w "$scratch" ] || scratch=${TMPDIR:-/tmp}
for tool in cmake hyperfine valgrind; do
  command -v "$tool" >/dev/null || { echo "point_pages.sh: needs $tool" >&2; exit 1; }
done

# The tree without the call, beside the tree as it is.
rm -rf "$build"
mkdir -p "$build/without-source"
git ls-files -z | xargs -0 cp --parents -t "$build/without-source"
call='prepare_point_pages(input_file, spectrum.frequency, spectrum.psd, PSDBANDS_POINT_LIMIT);'
sed -i "/$call/d" "$build/without-source/src/psdbands/run_driver.cpp"
if grep -q 'prepare_point_pages(' "$build/without-source/src/psdbands/run_driver.cpp"; then
  echo "point_pages.sh: the call is not where it was" >&2
  exit 1
fi
for side in with:. without:"$build/without-source"; do
  cmake -S "${side#*:}" -B "$build/${side%%:*}" -DCMAKE_BUILD_TYPE=Release -DPSDBANDS_TESTS=OFF \
    -DPSDBANDS_PYTHON=OFF >/dev/null
  cmake --build "$build/${side%%:*}" -j2 --target psdbands >/dev/null
done
with=$(realpath "$build/with/psdbands")
without=$(realpath "$build/without/psdbands")

source bench/usual_input.sh
enter_usual_input pages

echo "== instructions of one run (callgrind)"
for side in with without; do
  program=$with
  [ "$side" = without ] && program=$without
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$program" >/dev/null 2>callgrind.log
  echo "$side: $(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' callgrind.log)"
done

echo "== wall time: $rounds rounds of $runs runs each (hyperfine), load $(cut -d' ' -f1-3 /proc/loadavg)"
: > rounds.csv
for round in $(seq "$rounds"); do
  if [ $((round % 2)) = 0 ]; then
    order=(-n with "$with" -n without "$without")
  else
    order=(-n without "$without" -n with "$with")
  fi
  hyperfine -N --warmup 20 --runs "$runs" --export-csv round.csv "${order[@]}" >/dev/null 2>&1
  tail -n +2 round.csv >> rounds.csv
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
for side in with without; do
  awk -F, -v side="$side" '$1 == side { print $4 * 1000, $7 * 1000 }' rounds.csv | sort -n |
    awk -v side="$side" '{ median[NR] = $1; if (NR == 1 || $2 < fastest) fastest = $2 }
      END { printf "%-8s median of %d medians %.3f ms (they run from %.3f to %.3f), fastest run %.3f ms\n",
            side, NR, (median[int((NR + 1) / 2)] + median[int(NR / 2) + 1]) / 2, median[1], median[NR], fastest }'
done
