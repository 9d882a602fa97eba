#!/usr/bin/env bash
# Nothing lost, case by case: run.sh once per kind of trouble (short and
# broken lists, damaged and empty bodies, trickling and silent servers, a
# small disk that fills up) and one table of what happened to the photos.
#
# Env: COUNT (400) SIZE (20000) THREADS (20) BIN (build/bin); CASES to run
# only some, by name.
# Columns: saved byte for byte; failed and listed (photos, albums); lost
# without a listing (must be 0); exit status; seconds.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
export COUNT=${COUNT:-400} SIZE=${SIZE:-20000} THREADS=${THREADS:-20}
export BIN=${BIN:-$ROOT/build/bin}

# name | environment of run.sh
CASE_TABLE=(
  "mixed-faults|PCT=10"
  "short-lists|ALBUMS=8 FAULTS= EXTRA=photos-list:short=100,albums:short=30"
  "broken-lists|ALBUMS=8 FAULTS= EXTRA=photos-list:reset-mid=50,photos-list:reset-before=30"
  "damaged-bodies|FAULTS= EXTRA=photo:cut-picture=10,photo:empty=10,photo:short=10"
  "trickling|FAULTS= EXTRA=photo:trickle=3"
  "silent|FAULTS= EXTRA=photo:silent=3"
  "full-disk|FAULTS= TMPFS_KB=4096"
)
CASES=${CASES:-"mixed-faults short-lists broken-lists damaged-bodies trickling silent full-disk"}

value() { awk -v k="$1" 'index($0, k) == 1 { print $NF; exit }' "$2"; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
rows=()
for entry in "${CASE_TABLE[@]}"; do
  name=${entry%%|*} env=${entry#*|}
  [[ " $CASES " == *" $name "* ]] || continue
  echo "### $name ($env)" >&2
  env $env bash "$ROOT/bench/reliability/run.sh" \
    > "$OUT/$name" 2>&1
  cat "$OUT/$name" >&2
  f=$OUT/$name
  rows+=("$(printf '%-15s %6s %8s %7s %7s %5s %4s %8s' "$name" "$(value 'photos in corpus' "$f")" \
    "$(value 'saved byte for byte' "$f")" "$(value 'failed (listed)' "$f")" \
    "$(value 'albums failed' "$f")" "$(value 'lost without listing' "$f")" \
    "$(awk '/^exit status/ { print $3 }' "$f")" "$(value 'seconds' "$f")")")
done
printf '%-15s %6s %8s %7s %7s %5s %4s %8s\n' case photos saved failed albums lost exit seconds
printf '%s\n' "${rows[@]}"
