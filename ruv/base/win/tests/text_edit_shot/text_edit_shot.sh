#!/usr/bin/env bash
# Screenshot of two text edits: runs the program on a virtual X display in
# the build tree's X11 Wine prefix, writes the whole screen to a PNG with
# ImageMagick and checks the colours of the points the program named
# (borders, background, the selection's inverse video, the caret).
#   text_edit_shot.sh <program.exe> <build dir> <out.png>
set -euo pipefail

exe=$1 build=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../../../.." && pwd)
source "$top/scripts/wine-env"

traz_wine_virtual_display "$build"

points=$(mktemp)
rm -f "$out" "$points"
# The program stays until the script removes the points file (its lifetime
# of 240 s, within the test's time, is a safety net only): on a loaded
# machine Wine's start and the pictures take their time, and a picture
# taken after the program ended shows an empty black screen.
timeout 260 wine "$exe" 240 "$(winepath -w "$points")" >/dev/null 2>"$out.stderr" </dev/null &
app=$!
while [ ! -s "$points" ] && kill -0 "$app" 2>/dev/null; do
  sleep 0.25
done
# The loop hides the caret while it hands a message to the caret's window,
# so a picture taken at that moment shows none, and Wine puts what the
# program drew on the display a moment after it drew it: take pictures
# until every point holds, while the program still runs, for at most 60 s
# (a loaded machine may need many).
check() {
  bad=0
  while read -r x y rgb name; do
    got=$(convert "$out" -format "%[hex:p{$x,$y}]" info: | cut -c1-6 | tr 'A-F' 'a-f')
    if [ "$got" = "$rgb" ]; then
      echo "ok   $name ($x,$y) $got"
    else
      echo "BAD  $name ($x,$y) $got, expected $rgb"
      bad=1
    fi
  done < "$points"
  return $bad
}
bad=1
report=""
tries=0
until=$(( SECONDS + 60 ))
while [ -s "$points" ] && kill -0 "$app" 2>/dev/null && [ $SECONDS -lt $until ]; do
  tries=$((tries + 1))
  import -display "$display" -window root "$out"
  if [ -s "$out" ] && report=$(check); then
    bad=0
    break
  fi
  sleep 0.5
done
[ $bad -eq 0 ] || report="$report
the points did not hold in $tries pictures"
named=no
[ -s "$points" ] && named=yes
rm -f "$points"
wait "$app" || true
traz_wine_start_errors "$out.stderr"

[ -s "$out" ] || { echo "no picture written"; exit 1; }
[ $named = yes ] || { echo "the program named no points"; exit 1; }
echo "$report"
exit $bad
