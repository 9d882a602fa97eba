#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (qz_core instrumented too) in
# build-fuzz and runs each for SECONDS seconds on a temporary copy of its
# seed corpus. Not part of CI.
#
# Env (defaults): SECONDS_EACH=60 (or SECONDS as the first argument),
# TARGETS="text_between file_name code_page album_list photo_list",
# BUILD=build-fuzz, FINDINGS=$BUILD/findings (crash, timeout and leak files
# are copied there).
# Prints per target: executions, coverage (edges, features), crash files.
# Exit 1 when any target left a crash file.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SECONDS_EACH=${1:-${SECONDS_EACH:-60}}
TARGETS=${TARGETS:-"text_between file_name code_page album_list photo_list"}
BUILD=${BUILD:-build-fuzz}
BUILD_DIR=$ROOT/$BUILD
FINDINGS=${FINDINGS:-$BUILD_DIR/findings}

FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DQZ_WITH_QT=OFF -DBUILD_TESTING=OFF \
  -DQZ_FUZZ=ON -DCMAKE_CXX_FLAGS="$FLAGS" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  > /dev/null
cmake --build "$BUILD_DIR" --target $(for t in $TARGETS; do printf '%s_fuzz ' "$t"; done) > /dev/null

T=$(mktemp -d "${TMPDIR:-/tmp}/qzfuzz.XXXXXX")
trap 'rm -rf "$T"' EXIT
mkdir -p "$FINDINGS"
status=0
printf '%-14s %12s %8s %8s  %s\n' target executions cov ft findings
for t in $TARGETS; do
  mkdir -p "$T/$t/corpus" "$T/$t/artifacts"
  cp "$ROOT/bench/fuzz/corpus/$t/"* "$T/$t/corpus/"
  # -timeout bounds one input; a regex that went superlinear shows as a timeout file.
  "$BUILD_DIR/bin/${t}_fuzz" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$T/$t/artifacts/" \
    "$T/$t/corpus" > "$T/$t/log" 2>&1 || true
  execs=$(grep -h 'stat::number_of_executed_units' "$T/$t/log" | awk '{s += $2} END {print s + 0}')
  last=$(grep -hE '^#[0-9]+' "$T/$t/log" | grep ' cov: ' | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<< "$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<< "$last")
  found=()
  for f in "$T/$t/artifacts/"*; do
    [[ -e $f ]] || continue
    cp "$f" "$FINDINGS/$t-$(basename "$f")"
    found+=("$FINDINGS/$t-$(basename "$f")")
    status=1
  done
  printf '%-14s %12s %8s %8s  %s\n' "$t" "$execs" "${cov:--}" "${ft:--}" "${found[*]:-none}"
  if [[ ${#found[@]} -gt 0 ]]; then
    grep -hE 'ERROR|property violated|SUMMARY' "$T/$t/log" | head -5 | sed 's/^/    /'
  fi
done
exit $status
