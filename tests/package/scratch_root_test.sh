#!/usr/bin/env bash
# Builds the two packages, qzalbum_VERSION_amd64.deb and
# qzalbum-sim_VERSION_amd64.deb, from the build tree with cpack, checks them
# with lintian and appstreamcli, extracts both with dpkg -x into a scratch
# root and runs the programs from there: qzalbum --version, the window program
# (as far as a missing display lets it), and qzalbum albums against the
# packaged qzalbum-sim; their manual pages render without a warning.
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
declare -A deb
for package in qzalbum qzalbum-sim; do
  found=("$scratch"/out/"$package"_*_amd64.deb)
  [[ -f ${found[0]} ]] || fail "no ${package}_VERSION_amd64.deb"
  deb[$package]=${found[0]}
done
[[ $(ls "$scratch"/out/*.deb | wc -l) == 2 ]] || fail "cpack made other packages: $(ls "$scratch"/out)"

lintian --fail-on error,warning "${deb[@]}" 2>&1 | grep -v 'root privileges' || true
lintian --fail-on error,warning "${deb[@]}" >/dev/null 2>&1 || fail "lintian reports an error or a warning"
appstreamcli validate --no-net "$source"/dist/*.metainfo.xml >/dev/null ||
  fail "appstreamcli validate"

# Each package's dependencies, computed by dpkg-shlibdeps from its own
# programs, name the libraries these use and none the other program needs:
# package, what Depends holds, what it must not hold.
while read -r package needs shuns; do
  depends=$(dpkg-deb -f "${deb[$package]}" Depends)
  for library in ${needs//,/ }; do
    [[ $depends == *"$library"* ]] || fail "$package: Depends lacks $library: $depends"
  done
  for library in ${shuns//,/ }; do
    [[ $depends != *"$library"* ]] || fail "$package: Depends holds $library: $depends"
  done
done <<'TABLE'
qzalbum     libqt6widgets6,libcurl4,libpcre2-8-0,libjpeg62-turbo,libc6,qt6-translations-l10n  libcpp-httplib,libqrencode
qzalbum-sim libcpp-httplib,libjpeg62-turbo,libqrencode,libc6                    libqt6,libcurl,qt6-translations-l10n
TABLE

# Each file in its own package, and only there.
declare -A contents
for package in qzalbum qzalbum-sim; do
  contents[$package]=$(dpkg-deb -c "${deb[$package]}" | awk '{print $6}')
done
while read -r package file; do
  for other in qzalbum qzalbum-sim; do
    if grep -qxF "./$file" <<<"${contents[$other]}"; then
      [[ $other == "$package" ]] || fail "$other holds /$file, which belongs to $package"
    elif [[ $other == "$package" ]]; then
      fail "$package lacks /$file"
    fi
  done
done <<'TABLE'
qzalbum     usr/bin/qzalbum
qzalbum     usr/libexec/qzalbum/qzalbum-window
qzalbum     usr/share/applications/qzalbum.desktop
qzalbum     usr/share/icons/hicolor/scalable/apps/qzalbum.svg
qzalbum     usr/share/icons/hicolor/64x64/apps/qzalbum.png
qzalbum     usr/share/metainfo/example.brenvik.qzalbum.metainfo.xml
qzalbum     usr/share/doc/qzalbum/copyright
qzalbum     usr/share/doc/qzalbum/changelog.gz
qzalbum     usr/share/man/man1/qzalbum.1.gz
qzalbum     usr/share/bash-completion/completions/qzalbum
qzalbum-sim usr/bin/qzalbum-sim
qzalbum-sim usr/share/doc/qzalbum-sim/copyright
qzalbum-sim usr/share/doc/qzalbum-sim/changelog.gz
qzalbum-sim usr/share/man/man1/qzalbum-sim.1.gz
qzalbum-sim usr/share/bash-completion/completions/qzalbum-sim
TABLE

root=$scratch/root
for package in qzalbum qzalbum-sim; do dpkg -x "${deb[$package]}" "$root"; done

# The desktop entry: desktop-file-validate has nothing to say (it exits 0 on
# its hints, two main categories among them), and menus find it by keywords.
desktop=$root/usr/share/applications/qzalbum.desktop
validated=$(desktop-file-validate "$desktop" 2>&1) || true
[[ -z $validated ]] || fail "desktop-file-validate: $validated"
grep -q '^Keywords=.' "$desktop" || fail "the desktop entry has no Keywords"

# The manual pages as man shows them, with every groff warning turned on.
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -k -ww -man -Tutf8 -z 2>&1) ||
    fail "groff failed on $(basename "$page"): $warnings"
  [[ -z $warnings ]] || fail "$(basename "$page") renders with warnings:"$'\n'"$warnings"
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
[[ $version == "qzalbum $(dpkg-deb -f "${deb[qzalbum]}" Version)" ]] || fail "unexpected version: $version"

"$root/usr/bin/qzalbum-sim" --port 0 >"$scratch/port" &
sim_pid=$!
for _ in $(seq 100); do [[ -s $scratch/port ]] && break; sleep 0.05; done
port=$(head -n 1 "$scratch/port")
[[ $port =~ ^[0-9]+$ ]] || fail "the packaged qzalbum-sim printed no port"

albums=$("$root/usr/bin/qzalbum" albums 10001 --service "127.0.0.1:$port" --api classic) ||
  fail "the packaged qzalbum albums failed"
[[ $albums == *$'\t公开\t'*$'\t'5$'\t'* ]] || fail "unexpected album list: $albums"
echo "packages $(basename "${deb[qzalbum]}") and $(basename "${deb[qzalbum-sim]}") extracted and run: ok"
