#!/usr/bin/env bash
# A re-run after the download archive was deleted against a fresh download:
# COUNT photos of SIZE_KB KiB each (one album, every photo the same size,
# served by qzalbum-sim) downloaded into a fresh folder, then again into a
# copy of that folder without its .qzalbum.db, where every file is one the
# archive does not know and is recognised by its bytes. Prints the median
# time of each over REPS runs and the photo files of the re-run's folder
# (COUNT expected: none doubled).
#
# Env: COUNT (3000), SIZE_KB (100), REPS (3), THREADS (20), BUILD (build),
#      BIN (BUILD/bin: another build's bin/ folder to measure).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${BUILD:-$ROOT/build}
COUNT=${COUNT:-3000} SIZE_KB=${SIZE_KB:-100} REPS=${REPS:-3} THREADS=${THREADS:-20}
if [[ -z ${BIN:-} ]]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja > /dev/null
  cmake --build "$BUILD" --target qzalbum qzalbum-sim > /dev/null
  BIN=$BUILD/bin
fi
T=$(mktemp -d)
SIM_PID=
trap '[[ -n $SIM_PID ]] && kill "$SIM_PID" 2>/dev/null; wait 2>/dev/null; rm -rf "$T"' EXIT

mkfifo "$T/fifo"
"$BIN/qzalbum-sim" --port 0 --generate "1,$COUNT,$((SIZE_KB * 1024))" > "$T/fifo" 2> /dev/null &
SIM_PID=$!
read -r -t 10 port < "$T/fifo"
# shellcheck source=download_timing.sh
. "$ROOT/bench/download/download_timing.sh"

timed "$T/warm" > /dev/null  # warm-up: page cache, the service's first answers
: > "$T/fresh" && : > "$T/lost"
for ((r = 0; r < REPS; r++)); do
  rm -rf "$T/out"
  timed "$T/out" >> "$T/fresh"
  rm -f "$T/out/10001/.qzalbum.db"
  sync
  timed "$T/out" >> "$T/lost"
  grep -q "已有" "$T/err" && { echo "lost_archive: the archive was not lost" >&2; exit 1; }
done
files=$(find "$T/out" -name '*.JPG' | wc -l)
echo "corpus: $COUNT x $SIZE_KB KiB, one album, $THREADS threads, qzalbum-sim; medians of $REPS runs"
printf 'fresh download         %8.3f s\n' "$(median < "$T/fresh")"
printf 're-run without archive %8.3f s\n' "$(median < "$T/lost")"
echo "photo files after the re-run: $files (of $COUNT)"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
