#!/usr/bin/env bash
# Save and Open write only the files the user chose, and Save keeps each
# file what it was.  The work folder is made here with what a Windows
# program cannot make under Wine: symbolic links planted at the temporary
# names an earlier Save used and at the work file's name, each naming a
# file of someone else; an input reached through a link into another
# folder, one with a second (hard) name, and one of mode 600.  The user's
# part (file_identity.scn, run by the GUI driver) opens, edits and saves
# them and compares what the files hold; the links, the names and the
# modes are checked here after it.
#   file_identity.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"

fresh_work_folder examples/estuary
mkdir store
for victim in victim_input victim_list victim_pair victim_work; do
  cp "$here/victim.txt" "$victim.txt"
done
ln -s victim_input.txt trazest.inp.~sav
ln -s victim_list.txt copy.mdp.~sav
ln -s victim_pair.txt copy.inp.~sav
ln -s victim_work.txt particle.wrk
cp trazest.inp store/linked.inp
ln -s store/linked.inp linked.inp
cp trazest.inp hard.inp
ln hard.inp store/hard_other.inp
cp trazest.inp private.inp
chmod 600 private.inp

user_part file_identity.scn

for planted in trazest.inp.~sav:victim_input.txt copy.mdp.~sav:victim_list.txt copy.inp.~sav:victim_pair.txt; do
  [ "$(readlink "${planted%%:*}")" = "${planted#*:}" ] || fail "the link ${planted%%:*} is no longer the one planted"
done
[ -f particle.wrk ] && [ ! -L particle.wrk ] || fail "particle.wrk is not a file of the program's own"
[ "$(readlink linked.inp)" = store/linked.inp ] || fail "linked.inp is no longer a link to store/linked.inp"
[ hard.inp -ef store/hard_other.inp ] || fail "hard.inp and store/hard_other.inp are no longer one file"
[ "$(stat -c %a private.inp)" = 600 ] || fail "private.inp has mode $(stat -c %a private.inp), not 600"
no_temporary_file_left
echo "passed: the links, names and modes are as planted"
