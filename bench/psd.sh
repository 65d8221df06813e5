#!/usr/bin/env bash
# Speed and memory of psdbands-psd and psdbands.welch against NumPy and SciPy
# (bench/psd.py says what is measured). Builds build/bench-psd; writes its
# scratch files (up to 1 GB) in a temporary folder, removed at the end.
#   bash bench/psd.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/bench-psd
python=${PYTHON:-/usr/bin/python3}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPSDBANDS_TESTS=OFF -DPSDBANDS_PYTHON=ON \
  -DPython3_EXECUTABLE="$python" >/dev/null
cmake --build "$build" -j2 --target psdbands-psd psdbands_python >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
PYTHONPATH=$PWD/$build/python/module "$python" bench/psd.py "$PWD/$build/psdbands-psd" "$scratch"
