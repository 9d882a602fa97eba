# Sourced by the re-run benchmarks: timed DIR runs one qzalbum download of
# account 10001 into DIR against the service on $port (with $BIN, $THREADS,
# $T set by the caller) and prints its seconds; median prints the median of
# the numbers on standard input.
timed() {
  local start end
  start=$(date +%s.%N)
  "$BIN/qzalbum" download 10001 --all --out "$1" --threads "$THREADS" \
    --service "127.0.0.1:$port" --api classic 2> "$T/err" || { cat "$T/err" >&2; exit 1; }
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f\n", b - a }'
}
median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
