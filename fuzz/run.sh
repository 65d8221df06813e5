#!/usr/bin/env bash
# Builds the libFuzzer targets with clang++ under AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz and fuzzes each for FUZZ_SECONDS (60 by
# default): the spectrum reader from fuzz/corpus and the findings kept in
# fuzz/regressions, the profile reader from fuzz/profile_corpus and
# fuzz/profile_regressions, the partial reader from fuzz/partial_corpus and
# fuzz/partial_regressions. New corpus entries go to a scratch folder; a finding is
# written to build/fuzz/findings/ and makes the run fail.
#
#   bash fuzz/run.sh                      # about a minute a target, as CI runs it
#   FUZZ_SECONDS=1800 bash fuzz/run.sh    # half an hour a target
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD_DIR:-build/fuzz}
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DPSDBANDS_WERROR=ON -DPSDBANDS_SANITIZE=ON -DPSDBANDS_FUZZ=ON -DPSDBANDS_TESTS=OFF
cmake --build "$build" -j"$jobs" --target psdbands_fuzz psdbands_profile_fuzz psdbands_partial_fuzz

findings=$build/findings
mkdir -p "$findings"
corpus=$(mktemp -d "${TMPDIR:-/tmp}/psdbands-fuzz.XXXXXX")
trap 'rm -rf "$corpus"' EXIT
# target, seeds, kept findings
for run in psdbands_fuzz:corpus:regressions psdbands_profile_fuzz:profile_corpus:profile_regressions \
    psdbands_partial_fuzz:partial_corpus:partial_regressions; do
  IFS=: read -r target seed kept <<<"$run"
  seeds=("fuzz/$seed")
  [ -d "fuzz/$kept" ] && seeds+=("fuzz/$kept")
  mkdir -p "$corpus/$target"
  # Inputs of up to 4 KiB; the spectrum target also replays each one across a 64 KiB read.
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus/$target" "${seeds[@]}"
  echo "fuzz/run.sh: $target, $seconds s without a finding"
done
