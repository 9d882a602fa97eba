#!/usr/bin/env bash
# One row of baseline.sh: qzalbum fetches the corpus that baseline.sh serves
# from its nginx ($URLS, one address a line) into $DEST, with qzalbum-sim
# serving only the route, the album list and the photo list.
#
# Env from baseline.sh: URLS DEST PAR. Ours: QZ_BIN (the build's bin/),
# QZ_MODE headless|window, QZ_RSS_LOG (a file that gets our peak RSS in KiB).
set -euo pipefail
BIN=${QZ_BIN:?}
MODE=${QZ_MODE:-headless}
work=$(mktemp -d "$(dirname "$DEST")/qz.XXXXXX")  # the same file system, outside $DEST
mkfifo "$work/sim.port"
"$BIN/qzalbum-sim" --port 0 --url-list "$URLS" > "$work/sim.port" &
sim=$!
trap 'kill $sim 2>/dev/null; rm -rf "$work"' EXIT
read -r -t 10 port < "$work/sim.port"
service=127.0.0.1:$port

if [[ $MODE == window ]]; then
  cmd=("$BIN/qzalbum-window-run" --service "$service" --out "$work/out" --threads "$PAR")
else
  cmd=("$BIN/qzalbum" download 10001 --all --out "$work/out" --threads "$PAR" --service "$service")
fi
/usr/bin/time -f %M -a -o "${QZ_RSS_LOG:-/dev/null}" "${cmd[@]}" 2> "$work/err" ||
  { cat "$work/err" >&2; exit 1; }

# baseline.sh compares $DEST with its corpus by name (p0000.jpg): move the
# photos there (renames on one file system).
perl -e 'for (glob("$ARGV[0]/10001/bench/*.JPG")) {
           (my $n = $_) =~ s{.*/(.*)\.JPG$}{$1.jpg};
           rename($_, "$ARGV[1]/$n") or die "$_: $!\n" }' "$work/out" "$DEST"
