# Sourced by the bench scripts: enter_usual_input NAME makes a scratch folder in
# $scratch, removed on exit, goes into it and writes there the benchmark's a.in,
# 20,000 pairs in the usual layout ("%12.4f  %.6e", 540,000 bytes): frequencies
# 5 Hz to 2004.9 Hz in 0.1 Hz steps, across all 76 bands.
enter_usual_input() {
  work=$(mktemp -d "$scratch/psdbands-$1.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  cd "$work"
  awk 'BEGIN { for (k = 0; k < 20000; ++k) printf "%12.4f  %.6e\n", 5 + 0.1 * k, 1e-3 * (1.5 + sin(k * 0.01)) }' > a.in
  [ "$(wc -c < a.in)" -eq 540000 ] || { echo "$1: a.in is not 540,000 bytes" >&2; exit 1; }
}
