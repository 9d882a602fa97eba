#!/usr/bin/env bash
# --limit-rate against the rate it was given: qzalbum downloads COUNT x
# SIZE_KB KiB photos (one album, served by qzalbum-sim on loopback, far
# faster than any rate asked for) at each rate of RATES and thread count of
# THREADS. Two achieved rates: the bytes of every answer over the span from
# the first request's start to the last one's end (the run's own --log),
# and the photo bytes (its --json summary) over the whole wall time of the
# process, start, lists and final sync included. Prints one row per cell:
# asked, both achieved rates and their ratios to the asked one (goal:
# within 5 %), medians of REPS runs, and the load.
#
# Env: COUNT (200), SIZE_KB (100), RATES ("1M 4M 16M"), THREADS ("1 20 64"),
#      REPS (3), BUILD (build).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${BUILD:-$ROOT/build}
COUNT=${COUNT:-200} SIZE_KB=${SIZE_KB:-100} REPS=${REPS:-3}
RATES=${RATES:-"1M 4M 16M"} THREADS=${THREADS:-"1 20 64"}

cmake -S "$ROOT" -B "$BUILD" -G Ninja > /dev/null
cmake --build "$BUILD" --target qzalbum qzalbum-sim > /dev/null
BIN=$BUILD/bin
T=$(mktemp -d)
SIM_PID=
trap '[[ -n $SIM_PID ]] && kill "$SIM_PID" 2>/dev/null; rm -rf "$T"' EXIT
mkfifo "$T/fifo"
"$BIN/qzalbum-sim" --port 0 --generate "1,$COUNT,$(( SIZE_KB * 1024 ))" > "$T/fifo" &
SIM_PID=$!
read -r -t 10 port < "$T/fifo"

bytes_of() {  # RATE text -> bytes a second, as qzalbum reads it
  awk -v r="$1" 'BEGIN { n = r + 0; s = substr(r, length(r));
    if (s == "k" || s == "K") n *= 1024; else if (s == "m" || s == "M") n *= 1048576;
    printf "%d\n", n }'
}
median() { sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

echo "corpus: $COUNT x $SIZE_KB KiB, one album, qzalbum-sim on loopback; medians of $REPS runs"
printf '%-6s %7s %11s %13s %7s %13s %7s\n' rate threads "asked B/s" "in transfer" ratio \
  "wall clock" ratio
for rate in $RATES; do
  asked=$(bytes_of "$rate")
  for threads in $THREADS; do
    : > "$T/span" && : > "$T/wall"
    for ((r = 0; r < REPS; r++)); do
      rm -rf "$T/out" "$T/log"
      start=$(date +%s.%N)
      "$BIN/qzalbum" download 10001 --all --out "$T/out" --threads "$threads" --api classic \
        --service "127.0.0.1:$port" --limit-rate "$rate" --json -q --log "$T/log" \
        > "$T/summary.json"
      end=$(date +%s.%N)
      got=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["bytes"])' \
        "$T/summary.json")
      awk -v b="$got" -v s="$start" -v e="$end" 'BEGIN { printf "%.0f\n", b / (e - s) }' \
        >> "$T/wall"
      # Log lines: UTC time of the end (ms), method, address, status, bytes, ms, outcome.
      python3 - "$T/log" >> "$T/span" <<'PY'
import sys, datetime
first, last, total = None, None, 0
for line in open(sys.argv[1]):
    f = line.rstrip("\n").split("\t")
    end = datetime.datetime.strptime(f[0], "%Y-%m-%dT%H:%M:%S.%fZ").timestamp()
    begin = end - int(f[5]) / 1000.0
    first = begin if first is None else min(first, begin)
    last = end if last is None else max(last, end)
    total += int(f[4])
print("%.0f" % (total / (last - first)))
PY
    done
    span=$(median < "$T/span") wall=$(median < "$T/wall")
    printf '%-6s %7d %11d %13d %7.3f %13d %7.3f\n' "$rate" "$threads" "$asked" "$span" \
      "$(awk -v a="$span" -v b="$asked" 'BEGIN { print a / b }')" "$wall" \
      "$(awk -v a="$wall" -v b="$asked" 'BEGIN { print a / b }')"
  done
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
