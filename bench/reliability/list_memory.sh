#!/usr/bin/env bash
# Peak memory of one large list answer in today's dialect. A small server of
# our own (Python, 127.0.0.1) answers the album list with one album, and its
# photo list with ONE page of ENTRIES photos (each padded to ENTRY_BYTES),
# or, with ANNOUNCE_MB set, announces a page of that many MB. `qzalbum
# photos` reads it; prints the answer's size, the peak resident set
# (/usr/bin/time), the photos listed, the exit status, the reason of a
# refusal and the seconds. KEEP=1 keeps the temporary folder.
#
# Env (defaults): ENTRIES=15000 ENTRY_BYTES=1000 ANNOUNCE_MB= BIN=build/bin
#   ENTRIES=15000 ENTRY_BYTES=1000   a page of some 15 MB: under the bound, read
#   ANNOUNCE_MB=200                  a 200 MB page: refused at its length
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BIN=${BIN:-$ROOT/build/bin}
ENTRIES=${ENTRIES:-15000} ENTRY_BYTES=${ENTRY_BYTES:-1000} ANNOUNCE_MB=${ANNOUNCE_MB:-}
T=$(mktemp -d "${TMPDIR:-/tmp}/qzlistmem.XXXXXX")
SERVER_PID=
cleanup() { [[ -n $SERVER_PID ]] && kill "$SERVER_PID" 2>/dev/null; wait 2>/dev/null; [[ -n ${KEEP:-} ]] && echo "kept $T" || rm -rf "$T"; }
trap cleanup EXIT

python3 - "$T/port" "$ENTRIES" "$ENTRY_BYTES" "${ANNOUNCE_MB:-0}" > "$T/server.log" 2>&1 <<'PY' &
import http.server, json, sys
port_file, entries, entry_bytes, announce_mb = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
albums = json.dumps({"code": 0, "data": {"albumsInUser": 1, "albumListModeSort": [
    {"id": "b1", "name": "big", "total": entries, "priv": 1, "allowAccess": 1}]}}).encode()
def photo(i):
    e = {"lloc": "k%06d" % i, "name": "p%06d" % i, "raw_upload": 1,
         "raw": "http:\\/\\/127.0.0.1:9\\/psb?\\/p%06d\\/r.jpg" % i, "desc": ""}
    e["desc"] = "d" * max(0, entry_bytes - len(json.dumps(e)))
    return e
page = ("_Callback(" + json.dumps({"code": 0, "data": {"totalInAlbum": entries, "totalInPage": entries,
        "photoList": [photo(i) for i in range(entries)]}}) + ");").encode()
class H(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def log_message(self, *a): pass
    def do_GET(self):
        photos = "cgi_list_photo" in self.path
        if photos and "pageStart=0&" not in self.path:
            body = json.dumps({"code": 0, "data": {"totalInAlbum": entries, "photoList": []}}).encode()
        else:
            body = page if photos else albums
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        if photos and announce_mb:
            self.send_header("Content-Length", str(announce_mb * 1000000))
            self.end_headers()
            try:
                chunk = b" " * (1 << 20)
                for _ in range(announce_mb): self.wfile.write(chunk)
            except OSError: pass
            return
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        if photos and "pageStart=0&" in self.path: print("page bytes", len(body), flush=True)
s = http.server.ThreadingHTTPServer(("127.0.0.1", 0), H)
open(port_file, "w").write(str(s.server_address[1]))
s.serve_forever()
PY
SERVER_PID=$!
for _ in $(seq 200); do [[ -s $T/port ]] && break; sleep 0.05; done
PORT=$(cat "$T/port")
echo "uin=o0000010002; p_skey=k; skey=@k" > "$T/cookies"

start=$(date +%s.%N)
set +e
/usr/bin/time -f "%M" -o "$T/rss" env QZALBUM_API= "$BIN/qzalbum" photos 10001 --album b1 \
  --cookies "$T/cookies" --service "127.0.0.1:$PORT" > "$T/listed" 2> "$T/qz.err"
rc=$?
set -e
end=$(date +%s.%N)
if [[ -n $ANNOUNCE_MB ]]; then echo "answer               $ANNOUNCE_MB MB announced"
else echo "answer               $(awk '/page bytes/ { print $3 }' "$T/server.log") bytes, $ENTRIES entries"; fi
echo "peak RSS MiB         $(( $(tail -1 "$T/rss") / 1024 ))"
echo "photos listed        $(wc -l < "$T/listed")"
echo "exit status          $rc"
grep -h "larger than any" "$T/qz.err" "$T/out/10001/"*.txt 2>/dev/null | head -2 || true
awk -v s="$start" -v e="$end" 'BEGIN { printf "seconds              %.1f\n", e - s }'
