#!/usr/bin/env bash
# No work or temporary file outlives a program ended in the middle of an
# Open or a Save, and what one left (a machine stopped then) goes at the
# next Open, while the user's files stay as they were.  The user's parts:
# ended_during_open.scn ends the program the moment it has begun the
# work file of a big scenario, ended_during_save.scn the moment it has
# begun a Save as; the folder is checked after each.  Then leftovers are
# planted beside the example, with files of the user's that only look
# like them, and next_open_clears.scn opens the example.
#   ended_in_the_middle.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"

fresh_work_folder examples/estuary
# A scenario of 30 MB, most of it comment lines, that takes a while to
# strip into the work file.
cp trazest.inp big.inp
head -c 30M < <(yes '; survey notes kept with the scenario, line after line of them, none of it read') >> big.inp
sums() { md5sum trazest.inp big.inp trazest.hyd; }
sums > ../sums.before

user_part ended_during_open.scn
no_temporary_file_left
[ ! -e particle.wrk ] || fail "the Open ended in the middle left particle.wrk"
sums | cmp -s - ../sums.before || fail "the user's files changed"

user_part ended_during_save.scn
no_temporary_file_left
sums | cmp -s - ../sums.before || fail "the user's files changed"

# What a machine stopped in the middle of a save or an Open leaves, and
# files of the user's named like it.
echo "half a save" > trazest.inp.~sav0badcafe
echo "half a work file" > particle.wrk.~sav12345678
echo "the user's" > trazest.inp.~saved
echo "the user's" > trazest.inp.~sav0BADCAFE
echo "the user's" > other.inp.~sav0badcafe

user_part next_open_clears.scn
for left in trazest.inp.~sav0badcafe particle.wrk.~sav12345678; do
  [ ! -e "$left" ] || fail "$left was left after the next Open"
done
for kept in trazest.inp.~saved trazest.inp.~sav0BADCAFE other.inp.~sav0badcafe; do
  [ "$(cat "$kept")" = "the user's" ] || fail "the user's $kept was touched"
done
sums | cmp -s - ../sums.before || fail "the user's files changed"
echo "passed: nothing was left by a program ended in the middle, and the next Open removed what was"
