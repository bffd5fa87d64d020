#!/usr/bin/env bash
# Save writes the scenario's own files whatever became of another folder:
# the folder the program was started in is renamed while it runs, and the
# folder of a land boundary chosen in the map window (which the dialog
# left current) is removed.  Each Save said "could not open file!" and
# then showed an "ERROR:" box with a source path, and so did Exit > Yes.
# The folders are renamed and removed here when the user's part
# (unrelated_folder_gone.scn) asks for it.
#   unrelated_folder_gone.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"

fresh_work_folder examples/estuary
mkdir start boundary
cp "$source/traz_gui/editor/tests/fixtures/map_land_boundary/coast.ldb" boundary/
cp trazest.inp second.inp
serve_requests "start=mv start renamed" "boundary=rm -r boundary"

user_part unrelated_folder_gone.scn

no_temporary_file_left
echo "passed: the saves wrote the scenario with its start and land-boundary folders gone"
