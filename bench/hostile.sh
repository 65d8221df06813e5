#!/usr/bin/env bash
# Large and hostile inputs: "a.in" of whitespace, one long number, digits without
# whitespace, and valid pairs, at 25, 50 and 100 MB each; prints psdbands' wall
# time, its peak memory and its exit status for every one. Time should grow with
# what is read, memory not at all (reading stops after PSDBANDS_POINT_LIMIT points).
#
#   bash bench/hostile.sh     # builds build/bench; scratch in /dev/shm when there
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/bench}
scratch=${SCRATCH:-/dev/shm}
[ -d "$scratch" ] && [ -w "$scratch" ] || scratch=${TMPDIR:-/tmp}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPSDBANDS_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target psdbands >/dev/null
psdbands=$(realpath "$build/psdbands")
work=$(mktemp -d "$scratch/psdbands-hostile.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"

# make_input KIND MEGABYTES: writes a.in (yes ends on a broken pipe, hence pipefail off)
make_input() {
  local bytes=$(($2 * 1024 * 1024))
  set +o pipefail
  case $1 in
    whitespace) yes ' 	 ' | tr -d '\n' | head -c "$bytes" ;;
    one_number) { printf -- '-1.'; yes 7 | tr -d '\n' | head -c $((bytes - 3)); } ;;
    digits)     yes 0123456789 | tr -d '\n' | head -c "$bytes" ;;
    pairs)      yes '   1234.5000  1.234567e-03' | head -c "$bytes" ;;
  esac > a.in
  set -o pipefail
  [ "$(wc -c < a.in)" -eq "$bytes" ]
}

printf '%-11s %5s %9s %12s %6s\n' input MB seconds 'peak KB' status
for kind in whitespace one_number digits pairs; do
  for mb in 25 50 100; do
    make_input "$kind" "$mb"
    /usr/bin/time -f '%e %M %x' -o time.txt "$psdbands" >/dev/null 2>/dev/null || true
    read -r seconds peak status < <(tail -n 1 time.txt)
    printf '%-11s %5d %9s %12s %6s\n' "$kind" "$mb" "$seconds" "$peak" "$status"
  done
done
