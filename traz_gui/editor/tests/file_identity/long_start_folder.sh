#!/usr/bin/env bash
# The program started in a folder whose full Windows name has 256
# characters starts, opens and saves as anywhere (it ended at once with
# "FATAL ERROR within last chance error handler"); started in one of 258,
# it says with a box that it cannot keep its start folder and where it goes
# on (a file dialog in the folder ended the program), and then opens and
# saves as anywhere.  The folders' names are fitted here to the work
# folder's own, and the user's part is written for them.
#   long_start_folder.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"

fresh_work_folder examples/estuary
cp trazest.inp second.inp
windows_work=$(winepath -w "$work" 2>/dev/null)
[ -n "$windows_work" ] || { echo "winepath gives no Windows name of the work folder: skipped"; exit 77; }
# A folder of the work folder whose full Windows name has $1 characters.
folder_of_length() {
  local room=$(($1 - ${#windows_work} - 1))
  if [ "$room" -lt 1 ] || [ "$room" -gt 255 ]; then
    echo "the work folder's name of ${#windows_work} characters leaves no folder of $1: skipped" >&2
    exit 77
  fi
  printf "%${room}s" "" | tr ' ' "$2"
}
fits=$(folder_of_length 256 s)
longer=$(folder_of_length 258 t)
mkdir "$fits" "$longer"

scenario="$work.scn"
# In the scenario's quoted texts a backslash is written twice.
quoted_work=${windows_work//\\/\\\\}
cat > "$scenario" <<SCN
define open-and-save
window-part "Particle tracking"
menu 1003
file-dialog "Select an existing Quarnex-TRAZ master file or input file" "$quoted_work\\\\\$1"
window-part "Particle tracking"
no-box
click /11
click 106/4
key home
type 106/4 "Copy: "
menu 1004
no-box
compare \$1 traz_gui/editor/tests/fixtures/general_goldens/copy.inp
menu 1008
no-box
exit 0
end
start-in $fits
open-and-save trazest.inp
start-in $longer
box-part "The folder the program was started in has a name of more than 256 characters.\\nThe program cannot return to it and goes on without it, in " OK
open-and-save second.inp
SCN
wine "$driver" --program "$program" --source "$source" --work "$work" --prepared "$scenario"
no_temporary_file_left
echo "passed: started in folders of 256 and 258 characters, the program opened and saved"
