#!/usr/bin/env bash
# Every Open and Save that fails names the file and the system's reason
# after the box's first line (it said "Saving data: could not open file!"
# or "Reading data: could not open file!" and no more), and a project
# whose input file is a pipe is not announced as a new scenario.  Planted
# here: a list naming a folder and one naming a device, a folder at the
# name of a pair's input file (the device is the system's own, aux), a
# folder the scenario was opened from that
# is renamed while it runs (when the user's part asks for it), a small
# full file system (where this user may mount one), and a folder and a
# pipe at the names of two projects' input files.
#   failures_say_why.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"

fresh_work_folder examples/estuary
mkdir sub moving dirinp.inp trazfol.inp
mkfifo trazfif.inp
cp "$source/examples/estuary"/* moving/
printf "15  'sub'\n" > folder.mdp
printf "15  'aux.inp'\n" > device.mdp
serve_requests "moving=mv moving moved"

scenario="$work.scn"
cp "$here/failures_say_why.scn" "$scenario"
full=no
if mkdir full && mount -t tmpfs -o size=64k traz_full_disk full 2>/dev/null; then
  full=yes
  trap 'umount "$work/full"; kill "$server" 2>/dev/null || true' EXIT
  dd if=/dev/zero of=full/filler bs=4k 2>/dev/null || true
  # The user's part saves there before the folder that moves.
  sed -i '/^# full disk here$/r '"$here/failures_say_why_full.scn" "$scenario"
else
  echo "no file system can be mounted here (mounting needs root): the full disk is not tried"
fi

wine "$driver" --program "$program" --source "$source" --work "$work" --prepared "$scenario"

[ -d dirinp.inp ] && [ -p trazfif.inp ] && [ -d trazfol.inp ] || fail "a folder or the pipe planted is gone"
for list in dirinp.mdp ééé*.mdp; do
  [ ! -e "$list" ] || fail "a list was saved without its input file: $list"
done
no_temporary_file_left
echo "passed: every failure named its file and its reason (full disk tried: $full)"
