#!/usr/bin/env bash
# Save with the user's temporary folder full and room on the scenario's own
# disk: the scenario is written (a file written in place waited in a
# scratch file of the temporary folder, and Save said "could not open
# file!").  The temporary folder is made a small file system, filled, here;
# where no file system can be mounted the test is skipped.  The user's
# part is full_temp_folder.scn.
#   full_temp_folder.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"

fresh_work_folder examples/estuary
# The program's own temporary folder (the user's part names it in TEMP and
# TMP), so that no other program of the Wine prefix meets it full.
temp=$work/temp
mkdir "$temp"
if ! mount -t tmpfs -o size=64k traz_full_temp "$temp" 2>/dev/null; then
  echo "no file system can be mounted on the temporary folder here (mounting needs root): skipped"
  exit 77
fi
trap 'umount "$temp"' EXIT
dd if=/dev/zero of="$temp/filler" bs=4k 2>/dev/null || true
if echo x > "$temp/probe" 2>/dev/null && [ -s "$temp/probe" ]; then
  fail "the temporary folder is not full"
fi

user_part full_temp_folder.scn

no_temporary_file_left
echo "passed: the scenario was saved with the temporary folder full"
