#!/usr/bin/env bash
# scripts/wine-env with stand-ins for Xvfb, wine and wineserver (first in
# PATH): traz_xvfb_start ends an Xvfb that is alive but never gives its
# display and gives up by its deadline, and takes the display of one that
# does; traz_wine_desktops makes each desktop's prefix from the build
# tree's (again when that one was made anew), starts a server for each and
# writes the resource file that hands them out; the screenshot prefix is
# made once and copied for the desktop of the test that wants it.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
source "$top/scripts/wine-env"
export PATH="$tmp/bin:$PATH"

# An Xvfb that stays up and never writes its display number.
cat > "$tmp/bin/Xvfb" <<'FAKE'
#!/bin/bash
echo $$ >> "$XVFB_STARTED"
exec sleep 600
FAKE
chmod +x "$tmp/bin/Xvfb"
export XVFB_STARTED=$tmp/xvfb-started
began=$SECONDS
if traz_xvfb_start 23400 3 2>"$tmp/err"; then
  fail "traz_xvfb_start took a display from an Xvfb that gave none"
fi
[ $((SECONDS - began)) -le 20 ] || fail "traz_xvfb_start gave up after $((SECONDS - began)) s, its deadline was 3 s"
grep -q "no virtual display" "$tmp/err" || fail "traz_xvfb_start said nothing: $(cat "$tmp/err")"
while read -r pid; do
  kill -0 "$pid" 2>/dev/null && { fail "the silent Xvfb $pid was left running"; kill -KILL "$pid"; }
done < "$XVFB_STARTED"

# One that gives its display at once.
cat > "$tmp/bin/Xvfb" <<'FAKE'
#!/bin/bash
echo "${1#:}" >&3
exec sleep 600
FAKE
if traz_xvfb_start 23400 3; then
  [ "$display" = ":23400" ] || fail "the display taken is '$display', not :23400"
  traz_xvfb_end "$traz_xvfb_pid"
  kill -0 "$traz_xvfb_pid" 2>/dev/null && fail "traz_xvfb_end left the Xvfb running"
else
  fail "traz_xvfb_start took no display from an Xvfb that gave one"
fi

# Desktops: wine and wineserver log what they are asked, and no server
# runs before.
for tool in wine wineserver; do
  printf '#!/bin/sh\necho "%s $WINEPREFIX $*" >> "%s/calls"\n[ "$1" != -k0 ]\n' "$tool" "$tmp" > "$tmp/bin/$tool"
  chmod +x "$tmp/bin/$tool"
done
export WINEPREFIX=$tmp/build/wineprefix
mkdir -p "$WINEPREFIX/drive_c"
echo base > "$WINEPREFIX/drive_c/file"
touch "$WINEPREFIX/.traz-ready"
traz_wine_desktops 3 "$tmp/desktops.json" || fail "traz_wine_desktops failed"
for d in d1 d2; do
  [ "$(cat "$WINEPREFIX-$d/drive_c/file" 2>/dev/null)" = base ] || fail "desktop $d has no copy of the prefix"
  grep -q "^wineserver $WINEPREFIX-$d -p" "$tmp/calls" || fail "no server started for desktop $d"
done
[ -e "$WINEPREFIX-d3" ] && fail "a fourth desktop was made"
python3 - "$tmp/desktops.json" <<'PY' || fail "the resource file is not the one of three desktops: $(cat "$tmp/desktops.json")"
import json, sys
desks = json.load(open(sys.argv[1]))
assert desks["version"] == {"major": 1, "minor": 0}
assert desks["local"] == [{"desktop": [{"id": "d0", "slots": 1}, {"id": "d1", "slots": 1}, {"id": "d2", "slots": 1}]}]
PY
# The prefix made anew: the desktops' copies are made again; kept otherwise.
echo kept > "$WINEPREFIX-d2/drive_c/mark"
sleep 1
echo new > "$WINEPREFIX/drive_c/file"
touch "$WINEPREFIX/.traz-ready"
traz_wine_desktops 2 "$tmp/desktops.json" || fail "traz_wine_desktops failed the second time"
[ "$(cat "$WINEPREFIX-d1/drive_c/file")" = new ] || fail "desktop d1 kept the old prefix's copy"
touch -d '1 minute ago' "$WINEPREFIX/.traz-ready"
traz_wine_desktops 3 "$tmp/desktops.json" || fail "traz_wine_desktops failed the third time"
[ -f "$WINEPREFIX-d2/drive_c/mark" ] || fail "desktop d2 was copied again"
# traz_wine_stop ends every desktop's server.
: > "$tmp/calls"
traz_wine_stop
for p in "$WINEPREFIX" "$WINEPREFIX-d1" "$WINEPREFIX-d2"; do
  grep -q "^wineserver $p -k" "$tmp/calls" || fail "traz_wine_stop left the server of $p"
done

# The screenshot prefix, wanted first by a test of desktop d1 (its Wine
# through scripts/desktop/wine, as CTest runs it): made once, as the first
# prefix, and copied for the desktop; a test of d0 then takes the first.
printf '#!/bin/sh\nmkdir -p "$WINEPREFIX/drive_c"\necho "wineboot $WINEPREFIX $*" >> "%s/calls"\n' "$tmp" > "$tmp/bin/wineboot"
printf '#!/bin/sh\necho "$2"\n' > "$tmp/bin/winepath"
chmod +x "$tmp/bin/wineboot" "$tmp/bin/winepath"
: > "$tmp/calls"
shots=$tmp/build/wineprefix-shots
# (a script of its own, which stops at the first command that fails, as
# the screenshot tests' scripts do)
PATH="$top/scripts/desktop:$PATH" CTEST_RESOURCE_GROUP_0_DESKTOP="id:d1,slots:1" \
  bash -c 'set -euo pipefail; source "$1/scripts/wine-env"; traz_wine_init "$2/build" shots; echo "$WINEPREFIX" > "$2/taken"' \
  - "$top" "$tmp" || fail "the screenshot prefix could not be made for a test of desktop d1"
[ "$(cat "$tmp/taken")" = "$shots-d1" ] || fail "a test of desktop d1 takes the screenshot prefix $(cat "$tmp/taken")"
[ -f "$shots/.traz-ready" ] && [ -f "$shots-d1/.traz-ready" ] ||
  fail "no screenshot prefix, or no copy for desktop d1: $(ls "$tmp/build")"
grep -q 'X11 Driver' "$shots/traz.reg" || fail "the screenshot prefix was made without its window-frame settings"
[ "$(grep -c '^wineboot' "$tmp/calls")" = 1 ] || fail "the screenshot prefix was made $(grep -c '^wineboot' "$tmp/calls") times"
(
  export CTEST_RESOURCE_GROUP_0_DESKTOP="id:d0,slots:1"
  traz_wine_init "$tmp/build" shots
  echo "$WINEPREFIX" > "$tmp/taken"
)
[ "$(cat "$tmp/taken")" = "$shots" ] || fail "a test of desktop d0 takes the screenshot prefix $(cat "$tmp/taken")"
[ "$(grep -c '^wineboot' "$tmp/calls")" = 1 ] || fail "the screenshot prefix was made again"

# A prefix copied when the disk is full: the copy fails, and it is neither
# left behind nor stamped ready; the next copy is made whole.  The same
# for a prefix that wineboot could not make.
mkdir -p "$tmp/src/drive_c" "$tmp/failbin"
touch "$tmp/src/drive_c/file" "$tmp/src/.traz-ready"
printf '#!/bin/sh\nmkdir -p "$3"\nexit 1\n' > "$tmp/failbin/cp"
printf '#!/bin/sh\nmkdir -p "$WINEPREFIX/drive_c"\nexit 1\n' > "$tmp/failbin/wineboot"
chmod +x "$tmp/failbin/cp" "$tmp/failbin/wineboot"
if PATH="$tmp/failbin:$PATH" traz_wine_copy "$tmp/src" "$tmp/dst" "$tmp/src/.traz-ready" 2>/dev/null; then
  fail "a copy that failed was reported made"
fi
[ ! -e "$tmp/dst" ] || fail "a copy that failed was left behind"
traz_wine_copy "$tmp/src" "$tmp/dst" "$tmp/src/.traz-ready" || fail "the prefix could not be copied again"
[ -f "$tmp/dst/.traz-ready" ] && [ -f "$tmp/dst/drive_c/file" ] || fail "the copy made again is not whole"
if (PATH="$tmp/failbin:$PATH" WINEPREFIX="$tmp/unmade" traz_wine_make headless 2>/dev/null); then
  fail "a prefix that wineboot could not make was reported made"
fi
[ ! -e "$tmp/unmade" ] || fail "a prefix that wineboot could not make was left behind"

# traz_wine_quiet: Wine's own noise goes, the program's lines and Wine's
# other messages stay, on the streams they came on, with the exit status.
cat > "$tmp/bin/noisy" <<'FAKE'
#!/bin/bash
echo "wine: Read access denied for device L\"\\??\\Z:\\\", FS volume label and serial are not available." >&2
echo "out line"
echo "wine: could not load kernel32.dll" >&2
echo "wine: Read access denied for device L\"\\??\\D:\\\", FS volume label and serial are not available." >&2
echo "err line" >&2
exit 3
FAKE
chmod +x "$tmp/bin/noisy"
traz_wine_quiet noisy >"$tmp/out" 2>"$tmp/err"
status=$?
sleep 0.2  # the filter's last lines
[ $status -eq 3 ] || fail "traz_wine_quiet gave status $status, the command's was 3"
[ "$(cat "$tmp/out")" = "out line" ] || fail "traz_wine_quiet changed the output: $(cat "$tmp/out")"
[ "$(cat "$tmp/err")" = "$(printf 'wine: could not load kernel32.dll\nerr line')" ] ||
  fail "traz_wine_quiet gave the error output: $(cat "$tmp/err")"

[ $failures -eq 0 ] || exit 1
echo passed
