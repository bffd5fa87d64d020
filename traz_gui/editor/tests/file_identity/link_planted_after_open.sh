#!/usr/bin/env bash
# Someone who may write to the scenario's folder puts a link in place of
# the input file, and then of the list file, after the user opened them:
# the user's next Save refuses with a box and writes nothing through the
# link (it overwrote whatever file the link named); Save as the same name
# replaces the link by the scenario's file, and one that fails (a folder
# at the input file's name) leaves the name refused.  The links and the
# folder are planted here when the user's part
# (link_planted_after_open.scn) asks for them.
#   link_planted_after_open.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"

fresh_work_folder examples/estuary
for victim in victim_input victim_list; do
  cp "$here/victim.txt" "$victim.txt"
done
serve_requests "input=ln -sfn victim_input.txt trazest.inp" "list=ln -sfn victim_list.txt copy.mdp" \
               "folder=rm copy.inp && mkdir copy.inp" "nofolder=rmdir copy.inp"

user_part link_planted_after_open.scn

for name in trazest.inp copy.mdp; do
  [ -f "$name" ] && [ ! -L "$name" ] || fail "$name is not the scenario's own file: Save as did not replace the link"
done
cmp -s victim_input.txt "$here/victim.txt" || fail "victim_input.txt was written"
cmp -s victim_list.txt "$here/victim.txt" || fail "victim_list.txt was written"
no_temporary_file_left
echo "passed: no save wrote through a link planted after the open, Save as replaced it"
