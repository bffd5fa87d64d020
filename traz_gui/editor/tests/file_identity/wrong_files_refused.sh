#!/usr/bin/env bash
# Files that are no scenario chosen in Open are refused at once, and no
# work file is left: one of 400 MB that begins as a scenario (it took most
# of a minute and half a gigabyte, wrote a copy of itself as the work
# file and said it was read only in part), and a smaller one whose first
# line is no scenario's; scenarios with text that would not be read, after
# a NUL on its line or after a Ctrl-Z, are refused too.  The files are made
# here; the user's part is wrong_files_refused.scn.
#   wrong_files_refused.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"

fresh_work_folder examples/estuary
cp trazest.inp big.inp
truncate -s 400M big.inp
{ echo "Notes of the survey, not a scenario"; cat trazest.inp; } > notes.inp
# A last row with a number after a NUL, and a row after a Ctrl-Z.
{ head -n 147 trazest.inp; printf '   0 23  0  0  0.000  0.000  0.000  0.000  0.000  0.000\0 7\r\n'; } > zero.inp
{ cat trazest.inp; printf '\032   0  1  0  0  0.000  0.000  0.000  0.000  0.000  0.000\r\n'; } > ctrlz.inp

user_part wrong_files_refused.scn

no_temporary_file_left
echo "passed: the files were refused at once"
