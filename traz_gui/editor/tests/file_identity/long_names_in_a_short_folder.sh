#!/usr/bin/env bash
# A name of 243 characters and more, which the save dialog takes in a
# folder of a short name, is saved, saved again and opened again (the
# temporary file's name, the name and 13 characters more, had more than
# the 255 a name may have, and Save said "could not open file!").  The
# build tree's folders have names too long for such a name: the scenario
# is saved in a folder of /tmp whose Windows name has 11 characters, made
# and removed here; the user's part is written for its name.
#   long_names_in_a_short_folder.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"

short=$(mktemp -d /tmp/tXXX)
trap 'rm -rf "$short"' EXIT
windows_short=$(winepath -w "$short" 2>/dev/null)
# The dialog takes a name with its folder, a separator and the extension
# it may add in 259 characters.
room=$((259 - ${#windows_short} - 1 - 4))
if [ -z "$windows_short" ] || [ "$room" -lt 243 ]; then
  echo "no folder of /tmp has a Windows name short enough here ($windows_short): skipped"
  exit 77
fi
cp "$source/examples/estuary"/* "$short/"
name=$(printf "%$((room - 4))s" "" | tr ' ' n)
mkdir -p "$work"
scenario="$work/long_names.scn"
cat > "$scenario" <<SCN
start
window-part "Particle tracking"
menu 1003
file-dialog "Select an existing Quarnex-TRAZ master file or input file" "trazest.inp"
window-part "Particle tracking"
no-box
menu 1005
file-dialog "Save the current data" "$name.mdp"
no-box
compare "$name.inp" examples/estuary/trazest.inp
click /11
click 106/4
key home
type 106/4 "Copy: "
menu 1004
no-box
compare "$name.inp" traz_gui/editor/tests/fixtures/general_goldens/copy.inp
menu 1003
file-dialog "Select an existing Quarnex-TRAZ master file or input file" "$name.mdp"
window-part "Particle tracking"
no-box
expect-menu 1004 enabled
menu 1008
no-box
exit 0
SCN
wine "$driver" --program "$program" --source "$source" --work "$short" --prepared "$scenario"
cd "$short"
[ "$(sed -n 1p "$name.mdp" | tr -d '\r')" = "15  '$name.inp'" ] || fail "the list does not name its input file"
no_temporary_file_left
echo "passed: a name of ${#name} characters and its extension was saved, saved again and opened"
