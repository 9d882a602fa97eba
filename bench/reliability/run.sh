#!/usr/bin/env bash
# Nothing lost, measured: qzalbum downloads a generated corpus from
# qzalbum-sim while a share of the photo and photo-list answers are faulty
# (error statuses, resets, short bodies, slow answers, redirects, also to
# file:// and to a dead port). Afterwards every photo must be either on disk
# byte for byte or named in the failure list, with no empty, short, stray or
# temporary file left.
#
# Env (defaults): COUNT=2000 SIZE=20000 ALBUMS=1 PCT=10 (total % of faulty
# answers, spread over FAULTS) THREADS=20 SEED=7 BIN=build/bin SIM_BIN=$BIN
#   FAULTS   the faults spread over photo and photo-list answers (the quick
#            ones by default; trickle and silent take their time limits)
#   EXTRA    more --fault arguments for qzalbum-sim, comma-separated, e.g.
#            "albums:short=50,photo:empty=5"
#   TMPFS_KB when set, the photos go to a tmpfs of this size (a private
#            mount namespace, unshare -rm): a disk that fills up
# Prints: photos served, saved, retried, failed, differ, lost without listing.
# A photo counts as listed when its address is in the failure list, or its
# album's photo list is. Exit 0 when nothing differs and nothing is lost
# unlisted.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BIN=${BIN:-$ROOT/build/bin}
SIM_BIN=${SIM_BIN:-$BIN}  # qzalbum-sim from another build, to measure an older qzalbum
COUNT=${COUNT:-2000} SIZE=${SIZE:-20000} ALBUMS=${ALBUMS:-1} PCT=${PCT:-10}
THREADS=${THREADS:-20} SEED=${SEED:-7} EXTRA=${EXTRA:-} TMPFS_KB=${TMPFS_KB:-}
PER_ALBUM=$(( COUNT / ALBUMS ))

# A full disk needs a small file system of our own: run again inside a
# private mount namespace, where a tmpfs can be mounted without harm.
if [[ -n $TMPFS_KB && -z ${QZ_RELIABILITY_NS:-} ]]; then
  exec unshare -rm env QZ_RELIABILITY_NS=1 bash "$0" "$@"
fi

T=$(mktemp -d "${TMPDIR:-/tmp}/qzreliability.XXXXXX")
SIM_PID=
cleanup() {
  [[ -n $SIM_PID ]] && kill "$SIM_PID" 2>/dev/null
  wait 2>/dev/null
  [[ -n $TMPFS_KB ]] && umount "$T/out" 2>/dev/null
  rm -rf "$T"
}
trap cleanup EXIT

read -r -a FAULTS <<< "${FAULTS-500 503 429 reset-before reset-mid short slow redirect-same redirect-file redirect-dead empty cut-picture}"
FAULT_ARGS=()
if (( ${#FAULTS[@]} > 0 )); then
  SHARE=$(awk -v p="$PCT" -v n=${#FAULTS[@]} 'BEGIN { printf "%.3f", p / n }')
  for f in "${FAULTS[@]}"; do
    FAULT_ARGS+=(--fault "photo:$f=$SHARE" --fault "photos-list:$f=$SHARE")
  done
fi
for given in ${EXTRA//,/ }; do FAULT_ARGS+=(--fault "$given"); done
if [[ -n $TMPFS_KB ]]; then
  mkdir -p "$T/out"
  mount -t tmpfs -o "size=${TMPFS_KB}k" tmpfs "$T/out"
fi

GEN="$ALBUMS,$PER_ALBUM,$SIZE"
"$SIM_BIN/qzalbum-sim" --generate "$GEN" --seed "$SEED" --export "$T/corpus" > /dev/null
"$SIM_BIN/qzalbum-sim" --port 0 --generate "$GEN" --seed "$SEED" --slow-ms 300 "${FAULT_ARGS[@]}" \
  --stats > "$T/sim.out" 2> "$T/sim.err" &
SIM_PID=$!
for _ in $(seq 100); do [[ -s $T/sim.out ]] && break; sleep 0.05; done
PORT=$(head -1 "$T/sim.out")

start=$(date +%s.%N)
set +e
"$BIN/qzalbum" download 10001 --all --threads "$THREADS" --out "$T/out" \
  --service "127.0.0.1:$PORT" --api classic > "$T/qz.out" 2> "$T/qz.err"
rc=$?
set -e
end=$(date +%s.%N)
kill "$SIM_PID"; wait "$SIM_PID" 2>/dev/null || true; SIM_PID=

python3 - "$T" "$rc" "$start" "$end" <<'PY'
import hashlib, os, re, sys
t, rc, start, end = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
def files(root):
    for d, _, names in os.walk(root):
        for n in names:
            yield os.path.join(d, n)
corpus = {}
for p in files(os.path.join(t, "corpus")):
    rel = os.path.relpath(p, os.path.join(t, "corpus"))           # album/n.jpg
    corpus[hashlib.sha256(open(p, "rb").read()).hexdigest()] = rel
account = os.path.join(t, "out", "10001")
listing = os.path.join(account, "下载失败清单.txt")
listed = open(listing, encoding="utf-8").read() if os.path.exists(listing) else ""
err = open(os.path.join(t, "qz.err"), encoding="utf-8", errors="replace").read()
list_written = bool(listed)
if "the failure list could not be written" in err:
    listed += err  # printed instead, one line per failure
saved, differ, stray, seen = 0, 0, [], set()
for p in files(account):
    # The failure list, the download archive with its lock (.qzalbum.*), and
    # the albums' metadata files.
    if p == listing or os.path.basename(p).startswith(".qzalbum.") or \
            os.path.basename(p) == "相册信息.json":
        continue
    if not p.endswith(".JPG"):
        stray.append(p)
        continue
    h = hashlib.sha256(open(p, "rb").read()).hexdigest()
    if h in corpus and h not in seen:
        saved += 1
        seen.add(h)
    else:
        differ += 1
lost = [rel for h, rel in corpus.items() if h not in seen]
albums_listed = set(re.findall(r"albumid=([^\t&]+)\t", listed))
unlisted = [rel for rel in lost
            if "/" + rel not in listed and rel.split("/")[0] not in albums_listed]
m = re.search(r"photos: found (\d+), handled (\d+), failed (\d+), retries (\d+); albums failed (\d+)", err)
found, handled, failed, retries, albums_failed = (int(x) for x in m.groups()) if m else (0,) * 5
sim = open(os.path.join(t, "sim.err"), encoding="utf-8", errors="replace").read()
served = re.search(r"^photo (\d+)", sim, re.M)
print(f"photos in corpus     {len(corpus)}")
print(f"photo requests served {served.group(1) if served else '?'}")
print(f"saved byte for byte  {saved}")
print(f"retries              {retries}")
print(f"failed (listed)      {failed}")
print(f"albums failed (listed) {albums_failed}")
print(f"lost and listed      {len(lost) - len(unlisted)}")
print(f"disk full said       {'yes' if '磁盘已满' in err else 'no'}")
print(f"failure list file    {'written' if list_written else 'none (printed on stderr)' if listed else 'none'}")
print(f"files that differ    {differ}")
print(f"stray/temporary files {len(stray)}")
print(f"lost without listing {len(unlisted)}")
print(f"exit status          {rc} (1 when some failed)")
print(f"seconds              {end - start:.2f}")
print("fault counts (sim):")
for line in sim.splitlines():
    if line.startswith("fault"):
        print("  " + line)
ok = differ == 0 and not unlisted and not stray and saved + len(lost) == len(corpus)
sys.exit(0 if ok else 1)
PY
