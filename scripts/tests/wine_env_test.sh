#!/usr/bin/env bash
# scripts/wine-env with a stand-in for Xvfb (first in PATH):
# traz_xvfb_start ends an Xvfb that is alive but never gives its display
# and gives up by its deadline, and takes the display of one that does.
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

[ $failures -eq 0 ] || exit 1
echo passed
