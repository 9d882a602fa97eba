#!/usr/bin/env bash
# Builds qzalbum_VERSION_amd64.deb from the build tree with cpack, checks it
# with lintian and appstreamcli, extracts it with dpkg -x into a scratch root
# and runs the programs from there: qzalbum --version, the window program
# (as far as a missing display lets it), and qzalbum albums against the
# packaged qzalbum-sim.
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d)
sim_pid=
finish() {
  [[ -n $sim_pid ]] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log") ||
  { cat "$scratch/cpack.log"; fail "cpack"; }
debs=("$scratch"/out/qzalbum_*_amd64.deb)
[[ -f ${debs[0]} ]] || fail "no qzalbum_VERSION_amd64.deb"
deb=${debs[0]}

lintian --fail-on error "$deb" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports an error"
appstreamcli validate --no-net "$source"/dist/*.metainfo.xml >/dev/null ||
  fail "appstreamcli validate"

# Dependencies computed by dpkg-shlibdeps name the libraries the programs use.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libcurl4 libpcre2-8-0 libc6 qt6-translations-l10n; do
  [[ $depends == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

root=$scratch/root
dpkg -x "$deb" "$root"
for file in usr/bin/qzalbum usr/bin/qzalbum-sim usr/share/applications/qzalbum.desktop \
  usr/share/icons/hicolor/scalable/apps/qzalbum.svg usr/share/icons/hicolor/64x64/apps/qzalbum.png \
  usr/share/metainfo/example.brenvik.qzalbum.metainfo.xml usr/share/doc/qzalbum/copyright \
  usr/share/man/man1/qzalbum.1.gz usr/share/man/man1/qzalbum-sim.1.gz \
  usr/share/bash-completion/completions/qzalbum usr/share/bash-completion/completions/qzalbum-sim; do
  [[ -f $root/$file ]] || fail "the package lacks /$file"
done

# The command line loads no Qt; without a subcommand the command starts the
# window program it ships (here it stops for want of a display).
[[ -x $root/usr/libexec/qzalbum/qzalbum-window ]] || fail "the package lacks the window program"
if readelf -d "$root/usr/bin/qzalbum" | grep -q 'NEEDED.*libQt6'; then
  fail "the qzalbum command links Qt"
fi
window=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$root/usr/bin/qzalbum" 2>&1) && fail "window without display"
[[ $window == *"no display to open the window on"* ]] || fail "the window program did not start: $window"

version=$("$root/usr/bin/qzalbum" --version) || fail "the packaged qzalbum --version failed"
[[ $version == "qzalbum $(dpkg-deb -f "$deb" Version)" ]] || fail "unexpected version: $version"

"$root/usr/bin/qzalbum-sim" --port 0 >"$scratch/port" &
sim_pid=$!
for _ in $(seq 100); do [[ -s $scratch/port ]] && break; sleep 0.05; done
port=$(head -n 1 "$scratch/port")
[[ $port =~ ^[0-9]+$ ]] || fail "the packaged qzalbum-sim printed no port"

albums=$("$root/usr/bin/qzalbum" albums 10001 --service "127.0.0.1:$port" --api classic) ||
  fail "the packaged qzalbum albums failed"
[[ $albums == *$'\t公开\t'*$'\t'5$'\t'* ]] || fail "unexpected album list: $albums"
echo "package $(basename "$deb") extracted and run: ok"
