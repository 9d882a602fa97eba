#!/usr/bin/env bash
# The list phase of a long album: `qzalbum download` of one generated album
# of PHOTOS photos of KIB KiB from qzalbum-sim, for each build and thread
# count. Per run: milliseconds from the start of the command to the photo
# list asked for, to its last byte handed to the connection, to the first
# photo asked for, and to the end; the command's CPU and peak memory; the
# 1-minute load before the run. Builds run in a fresh random order in every
# repetition; a table of medians at the end.
#
#   BUILDS="before=/work/base2/build/bin after=build/bin" bench/download/list_phase.sh
#
# BUILDS   label=bin-folder ... (default: after=build/bin)
# SIM      the qzalbum-sim serving every run (default: the last build's; it
#          must print the list-phase times with --stats)
# PHOTOS (100000), KIB (4), THREADS ("1 4 20"), REPS (3)
set -euo pipefail

die() { echo "list_phase.sh: $*" >&2; exit 1; }
BUILDS=${BUILDS:-after=build/bin}
PHOTOS=${PHOTOS:-100000}
KIB=${KIB:-4}
THREADS=${THREADS:-1 4 20}
REPS=${REPS:-3}
declare -A BIN_OF
LABELS=()
for b in $BUILDS; do
  label=${b%%=*}
  [[ -x ${b#*=}/qzalbum ]] || die "BUILDS: '$b' has no qzalbum"
  BIN_OF[$label]=${b#*=}
  LABELS+=("$label")
done
SIM=${SIM:-${BIN_OF[${LABELS[-1]}]}/qzalbum-sim}
[[ -x $SIM ]] || die "no qzalbum-sim at $SIM"

T=$(mktemp -d "${TMPDIR:-/tmp}/qzlist.XXXXXX")
SIM_PID=
cleanup() {
  [[ -n $SIM_PID ]] && kill -TERM "$SIM_PID" 2> /dev/null && wait "$SIM_PID" 2> /dev/null
  rm -rf "$T"
}
trap cleanup EXIT

stat_of() { awk -v k="$1" '$1 == k { print $2 }' "$T/stats"; }

# One run: $1 label, $2 threads; appends a line to $T/runs.
run_one() {
  rm -rf "$T/out" "$T/stats" "$T/port"
  sync  # the last run's files and their removal written out before this run
  "$SIM" --port 0 --generate "1,$PHOTOS,$((KIB * 1024))" --stats > "$T/port" 2> "$T/stats" &
  SIM_PID=$!
  local port=
  for _ in $(seq 100); do
    port=$(head -n 1 "$T/port" 2> /dev/null || true)
    [[ -n $port ]] && break
    sleep 0.1
  done
  [[ -n $port ]] || die "qzalbum-sim did not start"
  local load t0 times
  load=$(cut -d' ' -f1 /proc/loadavg)
  t0=$(date +%s%6N)
  times=$(env QZALBUM_API=classic /usr/bin/time -f '%e %U %S %M' -o "$T/time" \
    "${BIN_OF[$1]}/qzalbum" download 10001 --all --out "$T/out" --threads "$2" \
    --service "127.0.0.1:$port" > /dev/null 2>&1 && cat "$T/time")
  kill -TERM "$SIM_PID" && wait "$SIM_PID" || true
  SIM_PID=
  local files
  files=$(find "$T/out" -type f ! -name '.qzalbum.*' ! -name '相册信息.json' | wc -l)
  local asked sent first
  asked=$(stat_of first-photo-list-us)
  sent=$(stat_of photo-list-sent-us)
  first=$(stat_of first-photo-us)
  read -r wall user sys rss <<< "$times"
  printf '%s %s %.1f %.1f %.1f %.0f %.2f %.2f %.1f %s %s\n' "$1" "$2" \
    "$(((asked - t0)))e-3" "$(((sent - t0)))e-3" "$(((first - t0)))e-3" \
    "$(echo "$wall * 1000" | bc)" "$user" "$sys" "$(echo "$rss / 1024" | bc -l)" "$load" \
    "$files" >> "$T/runs"
}

: > "$T/runs"
echo "| build | threads | list asked ms | list sent ms | first photo ms | total ms | user s | sys s | peak MiB | load1 | files |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for rep in $(seq "$REPS"); do
  for threads in $THREADS; do
    for label in $(printf '%s\n' "${LABELS[@]}" | shuf); do
      run_one "$label" "$threads"
      tail -n 1 "$T/runs" | awk '{ printf "| %s |", $1; for (i = 2; i <= NF; i++) printf " %s |", $i; print "" }'
    done
  done
done
echo
echo "Medians of $REPS runs, $PHOTOS photos of $KIB KiB:"
echo "| build | threads | list asked ms | list sent ms | first photo ms | total ms | user s | sys s | peak MiB | load1 |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for threads in $THREADS; do
  for label in "${LABELS[@]}"; do
    awk -v l="$label" -v t="$threads" '$1 == l && $2 == t' "$T/runs" > "$T/cell"
    line="| $label | $threads |"
    for col in 3 4 5 6 7 8 9 10; do
      line+=" $(cut -d' ' -f"$col" "$T/cell" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }') |"
    done
    echo "$line"
  done
done
