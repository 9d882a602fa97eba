#!/usr/bin/env bash
# Our end-to-end download time against the ceilings and the peers of
# baseline.sh, on the same photo files served by the same private nginx:
# 2000 x 100 KiB and 5000 x 8 KiB at 20 connections, headless and through
# the window (offscreen). Prints baseline.sh's tables, then our ratios to
# wget2 --no-xattr and to the cp ceiling of the same pass, and our peak RSS.
# Our row in baseline.sh's table includes moving the files to the names its
# check compares (p0000.JPG to p0000.jpg); the "own" columns time our
# command alone.
#
# Env: REPS (3), CORPORA ("2000:100 5000:8"), PEERS (the peer rows of the
# headless pass), BUILD (build), THREADS (20: our threads and the peers'
# connections), BASE_BIN (the bin/ folder of another build, for example one
# without the download archive: its headless row is timed in the same run as
# "headless-base"), WINDOW (1; 0 skips the window passes).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${BUILD:-$ROOT/build}
REPS=${REPS:-3}
CORPORA=${CORPORA:-"2000:100 5000:8"}
PEERS=${PEERS:-"cp curl-null wget2 wget2-noxattr aria2c curl-par"}
BASE_BIN=${BASE_BIN:-}
WINDOW=${WINDOW:-1}

"$ROOT/scripts/install-deps" --bench
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DQZ_BUILD_BENCH=ON > /dev/null
cmake --build "$BUILD" --target qzalbum qzalbum-sim qzalbum-window-run > /dev/null

export QZ_BIN=$BUILD/bin
OUT=$(mktemp -d)
stop_services() {
  for p in "$OUT"/state.*/pid; do [[ -s $p ]] && kill "$(cat "$p")" 2>/dev/null || true; done
  rm -rf "$OUT"
  return 0
}
trap stop_services EXIT

seconds() { awk -v t="$1" '$1 == t { print $4 }' "$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "-"; else printf "%.2f", a / b }'; }

pass() {  # $1 count, $2 KiB, $3 mode, $4 row name, $5 tools[, $6 bin folder]
  local state=$OUT/state.$3.$1 rc=0
  QZ_BIN=${6:-$QZ_BIN} QZ_MODE=${3%-base} QZ_STATE=$state QZ_RSS_LOG=$OUT/rss.$3.$1 COUNT=$1 SIZE_KB=$2 PAR=${THREADS:-20} REPS=$REPS \
    RAW_MB=0 TOOLS=$5 EXTRA_NAME=$4 EXTRA_CMD="$ROOT/bench/download/ours.sh" \
    bash "$ROOT/bench/download/baseline.sh" | tee "$OUT/pass.$3.$1" || rc=1
  [[ -s $state/pid ]] && kill "$(cat "$state/pid")" 2>/dev/null || true
  return $rc
}

summary=()
for corpus in $CORPORA; do
  count=${corpus%:*} kib=${corpus#*:}
  echo "### $count x $kib KiB, headless"
  pass "$count" "$kib" headless qzalbum "$PEERS" || true
  modes=headless
  if [[ -n $BASE_BIN ]]; then
    echo "### $count x $kib KiB, headless, $BASE_BIN"
    pass "$count" "$kib" headless-base qzalbum-base "cp wget2-noxattr" "$BASE_BIN" || true
    modes+=" headless-base"
  fi
  if [[ $WINDOW == 1 ]]; then
    echo "### $count x $kib KiB, window (offscreen)"
    pass "$count" "$kib" window qzalbum-window "cp wget2-noxattr" || true
    modes+=" window"
  fi
  for mode in $modes; do
    row=qzalbum; [[ $mode == window ]] && row=qzalbum-window
    [[ $mode == headless-base ]] && row=qzalbum-base
    f=$OUT/pass.$mode.$count
    ours=$(seconds "$row" "$f")
    # The median of our own clock over the timed runs (the first is the warm-up).
    own=$(tail -n +2 "$OUT/state.$mode.$count/times" 2>/dev/null | sort -g |
          awk '{ a[NR] = $1 } END { if (NR) print a[int((NR + 1) / 2)] }')
    rss=$(sort -n "$OUT/rss.$mode.$count" 2>/dev/null | tail -1)
    wget=$(seconds wget2-noxattr "$f") cp=$(seconds cp "$f")
    summary+=("$(printf '%-6s %-8s %-13s %8s %10s %8s %8s %10s %8s %10s' "$count" "${kib}KiB" \
      "$mode" "$ours" "$(ratio "$ours" "$wget")" "$(ratio "$ours" "$cp")" "$own" \
      "$(ratio "$own" "$wget")" "$(ratio "$own" "$cp")" "$(( ${rss:-0} / 1024 ))")")
  done
done
echo
echo "row: the time baseline.sh measured (our command plus the renames its check needs);"
echo "own: our command alone (album list, photo lists, photos, the final sync)."
printf '%-6s %-8s %-13s %8s %10s %8s %8s %10s %8s %10s\n' photos size mode row /wget2-nx /cp \
  own /wget2-nx /cp "peakMiB"
printf '%s\n' "${summary[@]}"
