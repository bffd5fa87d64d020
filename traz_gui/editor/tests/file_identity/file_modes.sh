#!/usr/bin/env bash
# Save keeps what makes a file the file it was where Wine does not show it
# to a Windows program, and saves into a folder that takes no new files.
# The work folder is planted here with what a Windows program cannot make:
# inputs of modes with the group's write bit, the execute bits and the
# set-id and sticky bits, one of another owner, one of another group, one
# with a user extended attribute; and a folder made immutable (no file can
# be made or removed in it, even by root) that holds a writable list and
# input file.  The user's part (file_modes.scn, run by the GUI driver)
# opens, edits and saves the inputs in place and saves a scenario as the
# pair in the immutable folder; the modes, owners, groups, attributes and
# the files' identities are checked here after it.
#   file_modes.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"
if [ "$(id -u)" != 0 ]; then
  echo "files of another owner and an immutable folder are planted by root only: skipped"
  exit 77
fi

# The immutable folder must be writable again before the work folder can
# go, whatever way the test ends.
unlock() { [ -d "$work/locked" ] && chattr -i "$work/locked" 2>/dev/null || true; }
unlock
fresh_work_folder examples/estuary
mkdir locked
modes="664 775 2664 1644 4644 600 660 640 620 666"
for mode in $modes; do
  cp trazest.inp "mode$mode.inp"
  chmod "$mode" "mode$mode.inp"
done
cp trazest.inp owned.inp
chown 65534 owned.inp
chmod 666 owned.inp
cp trazest.inp grouped.inp
chgrp 65534 grouped.inp
chmod 664 grouped.inp
cp trazest.inp attributed.inp
python3 -c 'import os, sys; os.setxattr(sys.argv[1], "user.origin", b"estuary survey")' attributed.inp
cp "$here/victim.txt" locked/copy.mdp
cp "$here/victim.txt" locked/copy.inp
chmod 664 locked/copy.mdp locked/copy.inp
inputs="$(for m in $modes; do echo -n "mode$m.inp "; done)owned.inp grouped.inp attributed.inp"
identity() { stat -c '%n %i %a %u %g' "$@"; }
before=$(identity $inputs locked/copy.mdp locked/copy.inp)
trap unlock EXIT
if ! chattr +i locked 2>/dev/null || touch locked/probe 2>/dev/null; then
  rm -f locked/probe
  echo "no folder can be made immutable here (chattr +i needs root on a file system that has it): skipped"
  exit 77
fi

user_part file_modes.scn

after=$(identity $inputs locked/copy.mdp locked/copy.inp)
[ "$after" = "$before" ] || fail "files changed their identity, mode, owner or group:
$(diff <(echo "$before") <(echo "$after") || true)"
origin=$(python3 -c 'import os, sys; print(os.getxattr(sys.argv[1], "user.origin").decode())' attributed.inp) ||
  fail "attributed.inp lost its extended attribute"
[ "$origin" = "estuary survey" ] || fail "attributed.inp has the attribute \"$origin\""
[ "$(ls -A locked | tr '\n' ' ')" = "copy.inp copy.mdp " ] || fail "the immutable folder holds $(ls -A locked)"
no_temporary_file_left
echo "passed: each file kept its identity, mode, owner, group and attribute"
