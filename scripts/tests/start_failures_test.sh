#!/usr/bin/env bash
# scripts/start-failures: which failed tests of a ctest run count as a Wine
# process that could not start (run once more by scripts/test) and which
# stay failures.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/run.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="Windows" tests="7">
  <testcase name="passed" classname="passed" time="3.1" status="run"><system-out>passed: a.scn</system-out></testcase>
  <testcase name="driver_cannot_start" classname="x" time="0.4" status="fail"><failure message=""/><system-out>cannot start Z:\bin\traz_gui.exe (error 2)</system-out></testcase>
  <testcase name="loader" classname="x" time="0.2" status="fail"><failure message=""/><system-out>wine: could not load kernel32.dll, status c0000135</system-out></testcase>
  <testcase name="silent_at_once" classname="x" time="0.0879" status="fail"><failure message=""/><system-out></system-out></testcase>
  <testcase name="silent_after_a_while" classname="x" time="4.2" status="fail"><failure message=""/><system-out>
</system-out></testcase>
  <testcase name="check_failed_at_once" classname="x" time="0.3" status="fail"><failure message=""/><system-out>FAILED at a.scn:3: no-box</system-out></testcase>
  <testcase name="silent_timeout" classname="x" time="0.5" status="fail"><failure message=""/><system-out></system-out></testcase>
</testsuite>
XML
cat > "$tmp/run.log" <<'LOG'
7/7 Test #7: silent_timeout ...................***Timeout   0.50 sec
LOG
got=$("$top/scripts/start-failures" "$tmp/run.xml" "$tmp/run.log")
want=$(printf '%s\n' \
  $'start\tdriver_cannot_start\tcannot start Z:\\bin\\traz_gui.exe (error 2)' \
  $'start\tloader\twine: could not load kernel32.dll, status c0000135' \
  $'start\tsilent_at_once\tthe process ended after 0.09 s without a word' \
  $'fail\tsilent_after_a_while' \
  $'fail\tcheck_failed_at_once' \
  $'fail\tsilent_timeout')
if [ "$got" != "$want" ]; then
  echo "FAILED: start-failures gave"
  echo "$got"
  echo "expected"
  echo "$want"
  exit 1
fi
passed=$("$top/scripts/start-failures" --passed "$tmp/run.xml" passed silent_at_once)
[ "$passed" = passed ] || { echo "FAILED: --passed gave '$passed'"; exit 1; }
echo "start-failures: every case as expected"
