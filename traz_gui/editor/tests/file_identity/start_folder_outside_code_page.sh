#!/usr/bin/env bash
# Started in a folder whose name has letters outside the code page (a
# folder named in Chinese on a Western system), the program opens and
# saves its project as anywhere, by the folder's short name; started there
# stand-alone, it opens a scenario of that folder and saves it as a new
# pair there, and opens and saves a scenario of another folder chosen by
# its full name.  (Two "FATAL ERROR ... exiting application" boxes came
# before the main window, and the Open of a full name elsewhere was
# refused for the letters of the folder the dialog showed.)  Beside a
# second such folder lies a folder named as Wine's short name for it: the
# program started there says that it cannot work in that folder, and File
# Open of a bare name there says that it cannot name the folder (both
# opened and saved the other folder's scenario).  Nothing of either folder
# changes, by content and identity.  The user's part is written here for
# the work folder's name.
#   start_folder_outside_code_page.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"

fresh_work_folder examples/estuary
folder=中文
mkdir "$folder"
cp "$source/examples/estuary"/* "$folder/"
windows_work=$(winepath -w "$work" 2>/dev/null)
[ -n "$windows_work" ] || { echo "winepath gives no Windows name of the work folder: skipped"; exit 77; }
mkdir -p "beside/$folder"
cp "$source/examples/estuary"/* "beside/$folder/"
short=$(winepath -s "$windows_work\\beside\\$folder" 2>/dev/null | sed 's/.*\\//')
[ -n "$short" ] && [ "$short" != "$folder" ] || { echo "winepath gives no short name of $folder: skipped"; exit 77; }
mkdir "beside/$short"
cp "$source/examples/estuary"/* "beside/$short/"
beside() { find beside -printf '%p %y %i %s\n' | sort; find beside -type f -exec md5sum {} + | sort; }
beside_before=$(beside)

scenario="$work.scn"
cat > "$scenario" <<SCN
define title-typed
click /11
click 106/4
key home
type 106/4 "Copy: "
end
start-in $folder est
box "Opening existing scenario: trazest.inp!" OK
window-part "Particle tracking"
no-box
title-typed
menu 1004
no-box
menu 1008
exit 0
start-in $folder
window-part "Particle tracking"
no-box
menu 1003
file-dialog "Select an existing Quarnex-TRAZ master file or input file" "trazest.inp"
window-part "Particle tracking"
no-box
menu 1005
file-dialog "Save the current data" "copy.mdp"
no-box
menu 1003
file-dialog "Select an existing Quarnex-TRAZ master file or input file" "${windows_work//\\/\\\\}\\\\trazest.inp"
window-part "Particle tracking"
no-box
title-typed
menu 1004
no-box
compare trazest.inp traz_gui/editor/tests/fixtures/general_goldens/copy.inp
menu 1008
exit 0
start-in beside/$folder est
box-part "The folder the program was started in has a name with letters that this program's file names cannot hold.\\nThe program cannot return to it and goes on without it, in " OK
box "Creating a new scenario: trazest.inp!" OK
window-part "Particle tracking"
no-box
menu 1008
exit 0
start
window-part "Particle tracking"
menu 1003
file-dialog-type "Select an existing Quarnex-TRAZ master file or input file" "beside\\\\$folder"
file-dialog "Select an existing Quarnex-TRAZ master file or input file" "trazest.inp"
box "The folder's name holds letters that file names of this program cannot hold, and no short name leads to it.\\nPlease choose another folder." OK
file-dialog "Select an existing Quarnex-TRAZ master file or input file" cancel
window-part "Particle tracking"
no-box
menu 1008
exit 0
SCN
wine "$driver" --program "$program" --source "$source" --work "$work" --prepared "$scenario"
goldens=$source/traz_gui/editor/tests/fixtures/general_goldens
cmp -s "$folder/trazest.inp" "$goldens/copy.inp" || fail "the project in $folder was not saved"
cmp -s "$folder/copy.inp" "$goldens/copy.inp" && cmp -s "$folder/copy.mdp" "$goldens/copy.mdp" ||
  fail "the pair saved as in $folder is not the scenario"
[ "$(beside)" = "$beside_before" ] || { diff <(echo "$beside_before") <(beside) || true; fail "a file beside was written"; }
no_temporary_file_left
echo "passed: started in $folder, the program opened and saved its project and a scenario elsewhere;" \
     "it took no folder named as its short name for it"
