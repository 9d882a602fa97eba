#!/usr/bin/env bash
# One row of baseline.sh: qzalbum fetches the corpus that baseline.sh serves
# from its nginx ($URLS, one address a line) into $DEST, with qzalbum-sim
# serving only the route, the album list and the photo list.
#
# The service is started by the first (warm-up) run and kept for the timed
# ones, as nginx is for the peers; run.sh stops it. Env from baseline.sh:
# URLS DEST PAR. Ours: QZ_BIN (the build's bin/), QZ_MODE headless|window,
# QZ_STATE (a folder for the service's port and pid, and our own times), QZ_RSS_LOG (a file
# that gets our peak RSS in KiB).
set -euo pipefail
BIN=${QZ_BIN:?}
MODE=${QZ_MODE:-headless}
STATE=${QZ_STATE:?}
mkdir -p "$STATE"
if [[ ! -s $STATE/port ]] || ! kill -0 "$(cat "$STATE/pid")" 2>/dev/null; then
  rm -f "$STATE/fifo" && mkfifo "$STATE/fifo"
  setsid "$BIN/qzalbum-sim" --port 0 --url-list "$URLS" > "$STATE/fifo" 2> /dev/null &
  echo $! > "$STATE/pid"
  read -r -t 10 port < "$STATE/fifo"
  echo "$port" > "$STATE/port"
fi
service=127.0.0.1:$(cat "$STATE/port")

work=$(mktemp -d "$(dirname "$DEST")/qz.XXXXXX")  # the same file system, outside $DEST
trap 'rm -rf "$work"' EXIT
if [[ $MODE == window ]]; then
  cmd=("$BIN/qzalbum-window-run" --service "$service" --out "$work/out" --threads "$PAR")
else
  cmd=("$BIN/qzalbum" download 10001 --all --out "$work/out" --threads "$PAR" --service "$service" --api classic)
fi
start=$(date +%s.%N)
/usr/bin/time -f %M -a -o "${QZ_RSS_LOG:-/dev/null}" "${cmd[@]}" 2> "$work/err" ||
  { cat "$work/err" >&2; exit 1; }
# Our own clock, without the renames below that only the harness needs.
awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.3f\n", b - a }' >> "$STATE/times"

# baseline.sh compares $DEST with its corpus by name (p0000.jpg): move the
# photos there (renames on one file system).
perl -e 'for (glob("$ARGV[0]/10001/bench/*.JPG")) {
           (my $n = $_) =~ s{.*/(.*)\.JPG$}{$1.jpg};
           rename($_, "$ARGV[1]/$n") or die "$_: $!\n" }' "$work/out" "$DEST"
