#!/usr/bin/env bash
# Puts a download table into bench/results.md: replaces what lies between
# the markers "<!-- download table -->" and "<!-- end download table -->"
# (adding them at the end when missing) with the table and a line saying
# when and how it was made.
#
# usage: results.sh RESULTS_MD TABLE_MD "how"
set -euo pipefail
md=$1 table=$2 how=$3
start='<!-- download table -->' end='<!-- end download table -->'
[[ -f $md ]] || : > "$md"
grep -qF "$start" "$md" || printf '\n%s\n%s\n' "$start" "$end" >> "$md"
body=$(mktemp)
trap 'rm -f "$body"' EXIT
{ echo "Made $how."; echo; cat "$table"; } > "$body"
perl -0pi -e 'BEGIN { local $/; open my $f, "<", shift @ARGV or die; $t = <$f> }
  s/\Q'"$start"'\E.*?\Q'"$end"'\E/'"$start"'\n$t'"$end"'/s' "$body" "$md"
