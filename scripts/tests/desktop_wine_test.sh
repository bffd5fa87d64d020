#!/usr/bin/env bash
# scripts/desktop/wine: which prefix a test's Wine runs in, for each desktop
# CTest may hand out, and that the real wine or wineserver (a stand-in
# here, found later in PATH) is what runs.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin" "$tmp/wineprefix" "$tmp/wineprefix-d1" "$tmp/wineprefix-shots-d1"
touch "$tmp/wineprefix/.traz-ready" "$tmp/wineprefix-d1/.traz-ready" "$tmp/wineprefix-shots-d1/.traz-ready"
for tool in wine wineserver; do
  printf '#!/bin/sh\necho "%s $WINEPREFIX $*"\n' "$tool" > "$tmp/bin/$tool"
  chmod +x "$tmp/bin/$tool"
done
# Wine's own noise, which a test's wine keeps out of what it prints.
echo "echo 'wine: Read access denied for device L\"\\\\??\\\\Z:\\\\\", FS volume label and serial are not available.' >&2" >> "$tmp/bin/wine"
failures=0
# desktop given | prefix given | called as | expected output (or "fails")
while IFS='|' read -r group prefix tool expected; do
  got=$(env ${group:+CTEST_RESOURCE_GROUP_0_DESKTOP=$group} WINEPREFIX="$tmp/$prefix" \
        PATH="$top/scripts/desktop:$tmp/bin:$PATH" "$top/scripts/desktop/$tool" a.exe 'b c' 2>&1) || got="fails: $got"
  want=${expected//@/$tmp}
  case "$want" in
    fails*) [[ "$got" == fails:*"start the desktops first"* ]] && continue ;;
    *) [ "$got" = "$want" ] && continue ;;
  esac
  echo "FAILED: desktop '${group:-none}', prefix $prefix, $tool: got '$got', expected '$want'"
  failures=$((failures + 1))
done <<'CASES'
|wineprefix|wine|wine @/wineprefix a.exe b c
id:d0,slots:1|wineprefix|wine|wine @/wineprefix a.exe b c
id:d1,slots:1|wineprefix|wine|wine @/wineprefix-d1 a.exe b c
id:d1,slots:1|wineprefix|wineserver|wineserver @/wineprefix-d1 a.exe b c
id:d1,slots:1|wineprefix-shots-d1|wine|wine @/wineprefix-shots-d1 a.exe b c
id:d2,slots:1|wineprefix|wine|fails
CASES
[ $failures -eq 0 ] || exit 1
echo "passed"
