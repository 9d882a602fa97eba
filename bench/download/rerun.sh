#!/usr/bin/env bash
# A re-run of a complete folder against the first run that filled it:
# qzalbum download of COUNT x SIZE_KB KiB photos (one album, served by
# qzalbum-sim), then the same command again into the same folder. Prints
# the median times of both, their ratio, and the photo requests the service
# saw during the re-runs (qzalbum-sim --stats; 0 expected), with the load.
# Then the same inside one process (download_rerun_bench: one engine, as the
# window's second click of the download button), where no process start
# counts.
#
# Env: COUNT (5000), SIZE_KB (8), REPS (5), THREADS (20), BUILD (build).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${BUILD:-$ROOT/build}
COUNT=${COUNT:-5000} SIZE_KB=${SIZE_KB:-8} REPS=${REPS:-5} THREADS=${THREADS:-20}

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DQZ_BUILD_BENCH=ON > /dev/null
cmake --build "$BUILD" --target qzalbum qzalbum-sim download_rerun_bench > /dev/null
BIN=$BUILD/bin
T=$(mktemp -d)
SIM_PID=
stop_sim() {
  [[ -n $SIM_PID ]] && kill "$SIM_PID" 2>/dev/null && wait "$SIM_PID" 2>/dev/null
  SIM_PID=
  return 0
}
trap 'stop_sim; rm -rf "$T"' EXIT

# The photo addresses name the port, and so the archive's keys: every start
# of the service after the first takes the same port.
port=0
start_sim() {  # $1 stats file
  rm -f "$T/fifo" && mkfifo "$T/fifo"
  "$BIN/qzalbum-sim" --port "$port" --generate "1,$COUNT,$(( SIZE_KB * 1024 ))" --stats \
    > "$T/fifo" 2> "$1" &
  SIM_PID=$!
  read -r -t 10 port < "$T/fifo"
}
# shellcheck source=download_timing.sh
. "$ROOT/bench/download/download_timing.sh"

start_sim "$T/stats.first"
timed "$T/warm" > /dev/null  # warm-up: page cache, the service's first answers
: > "$T/first"
for ((r = 0; r < REPS; r++)); do timed "$T/out.$r" >> "$T/first"; done
stop_sim

start_sim "$T/stats.rerun"
: > "$T/rerun"
for ((r = 0; r < REPS; r++)); do timed "$T/out.$r" >> "$T/rerun"; done
grep -q "已有 $COUNT 张相片" "$T/err" || { echo "rerun: not every photo was skipped" >&2; cat "$T/err" >&2; exit 1; }
stop_sim
requests=$(awk '$1 == "photo" { print $2 }' "$T/stats.rerun")
files=$(find "$T/out.0" -name '*.JPG' | wc -l)

first=$(median < "$T/first") rerun=$(median < "$T/rerun")

start_sim "$T/stats.inproc"
read -r in_first in_rerun < <("$BIN/download_rerun_bench" --service "127.0.0.1:$port" \
  --out "$T/inproc" --threads "$THREADS" --reps "$REPS")
stop_sim
echo "corpus: $COUNT x $SIZE_KB KiB, one album, $THREADS threads, qzalbum-sim; medians of $REPS runs"
printf 'first run   %8.4f s\n' "$first"
printf 're-run      %8.4f s   (%.1f %% of the first run)\n' "$rerun" \
  "$(awk -v a="$rerun" -v b="$first" 'BEGIN { print 100 * a / b }')"
echo "photo requests during the re-runs: $requests; files in one folder: $files"
echo "inside one process (no process start):"
printf 'first run   %8.4f s\n' "$in_first"
printf 're-run      %8.4f s   (%.1f %% of the first run)\n' "$in_rerun" \
  "$(awk -v a="$in_rerun" -v b="$in_first" 'BEGIN { print 100 * a / b }')"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
