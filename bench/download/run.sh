#!/usr/bin/env bash
# The download benchmark: qzalbum (headless and through the window) against
# wget2 --no-xattr, curl -Z and aria2c, on corpora served by one private
# loopback nginx, at several thread counts.
#
# Fairness: every repetition runs all tools once, in a fresh random order;
# the figure is the median of REPS repetitions. Each run is timed plain and
# again after `sync -f` on its folder (the durable time; qzalbum syncs by
# itself, so its two times nearly agree). Beside every figure: CPU time of
# the tool's process per photo, its peak RSS, the 1-minute load before the
# run and the share of CPU time the hypervisor stole during it. qzalbum also
# fetches its album list and photo list from qzalbum-sim; the peers get
# their address list for free.
#
# Env (defaults):
#   CORPORA="20000:1 2000:100 100:5120"  COUNT:KiB pairs; LARGE=1 adds 100000:4
#   THREADS="1 4 20 64"   thread (connection) counts
#   REPS=5                repetitions (median); WARMUP=1 untimed rounds per corpus
#   TOOLS="wget2 curl aria2c qzalbum qzalbum-window"
#   BASE_BIN=             another build's bin/ (qzalbum, qzalbum-sim,
#                         qzalbum-window-run): adds rows before, before-window
#   BUILDS=               more builds as "label=bin-folder ...": rows label
#                         and (when qzalbum-window is among TOOLS) label-window
#   WINDOW=1              0 leaves out the window rows
#   QUICK=1               REPS=3, CORPORA="2000:100", THREADS="1 20" unless set
#   BUILD=build           the build folder (configured and built here)
#   RESULTS=              a markdown file to write the table into (bench/results.md)
#   RAW=                  keep the per-run log here
#   BENCH_TMP=/tmp        where corpora and downloads go (the file system measured)
#   TIMEOUT=300           seconds one run may take
# Prints the per-run log, then the table. Exit 1 if any run was incomplete.
set -uo pipefail
umask 022
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
if [[ ${QUICK:-0} == 1 ]]; then
  : "${REPS:=3}" "${CORPORA:=2000:100}" "${THREADS:=1 20}"
fi
REPS=${REPS:-5} WARMUP=${WARMUP:-1} TIMEOUT=${TIMEOUT:-300}
CORPORA=${CORPORA:-"20000:1 2000:100 100:5120"}
[[ ${LARGE:-0} == 1 ]] && CORPORA="$CORPORA 100000:4"
THREADS=${THREADS:-"1 4 20 64"}
TOOLS=${TOOLS:-"wget2 curl aria2c qzalbum qzalbum-window"}
[[ ${WINDOW:-1} == 0 ]] && TOOLS=$(printf '%s\n' $TOOLS | grep -v -- '-window$' | tr '\n' ' ')
GIVEN_TOOLS=$TOOLS
BUILD=${BUILD:-$ROOT/build}
BUILDS=${BUILDS:-}
[[ -n ${BASE_BIN:-} ]] && BUILDS="before=$BASE_BIN $BUILDS"

die() { echo "run.sh: $*" >&2; exit 2; }

"$ROOT/scripts/install-deps" --bench || die "install-deps failed"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQZ_BUILD_BENCH=ON \
  > /dev/null || die "configure failed"
cmake --build "$BUILD" --target qzalbum qzalbum-sim qzalbum-window-run > /dev/null ||
  die "build failed"
BIN=$BUILD/bin
declare -A BIN_OF=([qzalbum]=$BIN) SIM_OF=()
for b in $BUILDS; do
  label=${b%%=*}
  [[ $label =~ ^[a-z][a-z0-9]*$ && $label != qzalbum && -x ${b#*=}/qzalbum ]] ||
    die "BUILDS: '$b' is not label=bin-folder"
  BIN_OF[$label]=${b#*=}
  TOOLS="$TOOLS $label"
  [[ " $TOOLS " == *" qzalbum-window "* ]] && TOOLS="$TOOLS $label-window"
done
export OURS="${!BIN_OF[*]}"

T=$(mktemp -d "${BENCH_TMP:-${TMPDIR:-/tmp}}/qzbench.XXXXXX") || die "mktemp failed"
chmod 755 "$T"  # nginx workers may run as another user
PIDS=()
cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill -TERM "$p" 2> /dev/null; wait "$p" 2> /dev/null; done
  rm -rf "$T"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
LOG=${RAW:-$T/runs.log}
: > "$LOG"

now() { date +%s.%N; }
load1() { cut -d' ' -f1 /proc/loadavg; }
cpu_ticks() { awk '/^cpu / { t = 0; for (i = 2; i <= NF; i++) t += $i; print t, $9 }' /proc/stat; }

# ---- nginx ------------------------------------------------------------------
. "$ROOT/bench/download/nginx.sh"
# ---- qzalbum-sim, one per build and corpus ------------------------------------------
start_sim() {  # $1 bin folder, $2 url list; sets SIM_PORT, SIM_PID
  rm -f "$T/fifo" && mkfifo "$T/fifo"
  setsid "$1/qzalbum-sim" --port 0 --url-list "$2" > "$T/fifo" 2> /dev/null &
  SIM_PID=$!
  read -r -t 10 SIM_PORT < "$T/fifo" || die "qzalbum-sim did not start"
  PIDS+=("$SIM_PID")
}
stop_sim() { kill -TERM "$1" 2> /dev/null; wait "$1" 2> /dev/null; }

# ---- one run --------------------------------------------------------------------
tool_cmd() {  # $1 tool, $2 threads, $3 destination; the command in CMD
  case $1 in
    wget2) CMD=(wget2 --no-config -q --no-xattr --max-threads="$2" -P "$3" -i "$URLS") ;;
    curl) CMD=(curl -q -sS --fail -Z --parallel-max "$2" --parallel-immediate --output-dir "$3"
      --remote-name-all -K "$URLS.cfg") ;;
    aria2c) CMD=(aria2c --no-conf -q -j "$2" -x1 -d "$3" -i "$URLS" --auto-save-interval=0
      --file-allocation=none) ;;
    *-window)
      [[ -n ${BIN_OF[${1%-window}]:-} ]] || die "unknown tool '$1'"
      CMD=("${BIN_OF[${1%-window}]}/qzalbum-window-run" --service "127.0.0.1:${SIM_OF[${1%-window}]}"
        --out "$3" --threads "$2") ;;
    *)
      [[ -n ${BIN_OF[$1]:-} ]] || die "unknown tool '$1'"
      # The classic dialect, by environment so that older builds take it too.
      CMD=(env QZALBUM_API=classic "${BIN_OF[$1]}/qzalbum" download 10001 --all --out "$3"
        --threads "$2" --service "127.0.0.1:${SIM_OF[$1]}") ;;
  esac
}

# The files under $1 but our download archive and its lock (.qzalbum.*) and the
# albums' metadata files (相册信息.json); the rest of the arguments go to find.
photos() { local d=$1; shift; find "$d" -type f ! -name '.qzalbum.*' ! -name '相册信息.json' "$@"; }

# Counts the files under $1 and their bytes; with $2 = 1 also compares their
# contents, in name order, with the corpus.
complete() {
  local files bytes
  read -r files bytes < <(photos "$1" -printf '%s\n' | awk '{ s += $1 } END { print NR, s + 0 }')
  ((files == COUNT && bytes == COUNT * KIB * 1024)) || return 1
  [[ $2 == 1 ]] || return 0
  [[ $(photos "$1" -print0 | sort -z | xargs -0 cat | md5sum) == "$CORPUS_MD5" ]]
}

run_one() {  # $1 tool, $2 threads, $3 repetition (0 = warm-up)
  local dest=$T/out/$1 c0 s0 c1 s1 t0 t1 t2 rc ok=1 load
  rm -rf "$T/out"; mkdir -p "$dest"; sync
  tool_cmd "$1" "$2" "$dest"
  load=$(load1)
  read -r c0 s0 < <(cpu_ticks)
  t0=$(now)
  timeout "$TIMEOUT" /usr/bin/time -f '%U %S %M' -o "$T/time.out" "${CMD[@]}" \
    > "$T/run.out" 2> "$T/run.err"
  rc=$? t1=$(now)
  sync -f "$dest"
  t2=$(now)
  read -r c1 s1 < <(cpu_ticks)
  ((rc == 0)) && complete "$dest" "$(($3 == 1))" || ok=0
  ((ok)) || { echo "FAIL $1 threads=$2 rep=$3 rc=$rc: $(tail -c 300 "$T/run.err" | tr "\n" " ")" >&2; ALL_OK=0; }
  (($3 == 0)) && return
  read -r user sys rss < <(tail -1 "$T/time.out")
  awk -v c="$COUNT:$KIB" -v th="$2" -v r="$3" -v tool="$1" -v t0="$t0" -v t1="$t1" -v t2="$t2" \
    -v u="${user:-0}" -v s="${sys:-0}" -v m="${rss:-0}" -v l="$load" -v ds=$((s1 - s0)) \
    -v dt=$((c1 - c0)) -v ok="$ok" -v n="$COUNT" 'BEGIN {
    printf "%s %s %s %s %.3f %.3f %.1f %.1f %s %.1f %s\n", c, th, r, tool, t1 - t0, t2 - t0,
      1e6 * (u + s) / n, m / 1024, l, dt ? 100 * ds / dt : 0, ok }' | tee -a "$LOG"
}

# ---- the passes ------------------------------------------------------------------
echo "# $(date -u +%FT%TZ) nproc=$(nproc) fs=$(findmnt -no FSTYPE -T "$T") kernel=$(uname -r)" \
  "$(nginx -v 2>&1 | sed 's/.*: //') $(wget2 --version | head -1 | awk '{ print $2, $3 }')" \
  "$(curl --version | head -1 | awk '{ print $1, $2 }') $(aria2c --version | head -1 | sed 's/ version//')"
echo "# REPS=$REPS CORPORA=\"$CORPORA\" THREADS=\"$THREADS\" TOOLS=\"$TOOLS\""
echo "# corpus threads rep tool seconds seconds+sync cpu_us/photo peakMiB load1 steal% ok"
mkdir -p "$T/www" && echo ok > "$T/www/ping"
start_nginx "$T" ping
PIDS+=("$NGINX_PID")
ALL_OK=1
n=0
for corpus in $CORPORA; do
  COUNT=${corpus%:*} KIB=${corpus#*:}
  # A folder of its own: nginx keeps the files of the last corpus open.
  rm -rf "$T/www/c$n"; n=$((n + 1)); dir=$T/www/c$n
  mkdir -p "$dir"
  width=$((${#COUNT} > 4 ? ${#COUNT} : 4))
  head -c $((COUNT * KIB * 1024)) /dev/urandom |
    split -b $((KIB * 1024)) -d -a "$width" --additional-suffix=.jpg - "$dir/p"
  CORPUS_MD5=$(find "$dir" -type f -print0 | sort -z | xargs -0 cat | md5sum)
  URLS=$T/urls.txt
  (cd "$dir" && ls) | sed "s|^|http://127.0.0.1:$PORT/c$n/|" > "$URLS"
  sed 's|.*|url = "&"|' "$URLS" > "$URLS.cfg"
  sims=()
  for label in "${!BIN_OF[@]}"; do
    start_sim "${BIN_OF[$label]}" "$URLS"
    SIM_OF[$label]=$SIM_PORT sims+=("$SIM_PID")
  done
  top=${THREADS##* }
  for ((rep = 1 - WARMUP; rep <= 0; rep++)); do
    for tool in $TOOLS; do run_one "$tool" "$top" 0; done
  done
  for threads in $THREADS; do
    for ((rep = 1; rep <= REPS; rep++)); do
      for tool in $(printf '%s\n' $TOOLS | shuf); do run_one "$tool" "$threads" "$rep"; done
    done
  done
  for p in "${sims[@]}"; do stop_sim "$p"; done
done
echo
perl "$ROOT/bench/download/table.pl" "$LOG" | tee "$T/table.md"
if [[ -n ${RESULTS:-} ]]; then
  "$ROOT/bench/download/results.sh" "$RESULTS" "$T/table.md" \
    "$(date -u +%F), $(nproc) cores, \`REPS=$REPS CORPORA=\"$CORPORA\" THREADS=\"$THREADS\" TOOLS=\"$GIVEN_TOOLS\" WARMUP=$WARMUP$([[ -n $BUILDS ]] && echo " BUILDS=\"$BUILDS\"") bench/download/run.sh\`"
fi
((ALL_OK))
