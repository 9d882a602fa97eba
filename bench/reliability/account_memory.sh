#!/usr/bin/env bash
# Peak memory of a whole account in today's dialect: qzalbum-sim serves one
# album of PHOTOS generated photos of BYTES bytes (three in four without a
# raw address in the photo list, so the floatview list is read for them),
# and `qzalbum download 10001 --all --login 1 --threads THREADS` saves it.
# Prints /usr/bin/time's peak resident set, wall time and the exit status,
# then the substitute's photo-list and floatview request counts. The list
# requests are paced (250 ms apart): 100 000 photos take some 5 minutes.
# Extra arguments go to qzalbum (e.g. --dry-run). KEEP=1 keeps the folder.
#
# Env (defaults): PHOTOS=100000 BYTES=4096 THREADS=20 BIN=build/bin
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BIN=${BIN:-$ROOT/build/bin}
PHOTOS=${PHOTOS:-100000} BYTES=${BYTES:-4096} THREADS=${THREADS:-20}
T=$(mktemp -d "${TMPDIR:-/tmp}/qzaccountmem.XXXXXX")
SIM_PID=
cleanup() {
  [[ -n $SIM_PID ]] && kill "$SIM_PID" 2>/dev/null
  wait 2>/dev/null
  [[ -n ${KEEP:-} ]] && echo "kept $T" || rm -rf "$T"
}
trap cleanup EXIT

"$BIN/qzalbum-sim" --port 0 --generate "1,$PHOTOS,$BYTES" --qr-polls 0 --stats \
  > "$T/sim.out" 2> "$T/sim.err" &
SIM_PID=$!
for _ in $(seq 100); do
  PORT=$(head -1 "$T/sim.out" 2>/dev/null || true)
  [[ -n $PORT ]] && break
  sleep 0.1
done
[[ -n $PORT ]] || { echo "the substitute did not start" >&2; exit 1; }

set +e
/usr/bin/time -v "$BIN/qzalbum" download 10001 --all --login 1 --threads "$THREADS" \
  --out "$T/out" --service "127.0.0.1:$PORT" "$@" > "$T/stdout" 2> "$T/time.txt"
status=$?
set -e
kill -INT "$SIM_PID"
wait "$SIM_PID" 2>/dev/null || true
SIM_PID=
grep -E "Maximum resident|Elapsed" "$T/time.txt"
echo "exit status: $status"
grep -E "^(photo-pages|floatview|photo) " "$T/sim.err" || true
