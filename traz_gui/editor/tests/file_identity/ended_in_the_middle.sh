#!/usr/bin/env bash
# No work or temporary file outlives a program ended in the middle of an
# Open or a Save, and what one left (a machine stopped then: a scratch file
# with the program's mark for its name) goes at the next Open, while the
# user's files stay as they were.  The user's parts:
# ended_during_open.scn ends the program while it writes the work file of
# a scenario of 30 MB, ended_during_save.scn while it writes a Save as of
# the big model of 1000 releases (in $TRAZ_BIG_MODEL); the folder is
# checked after each.  Then leftovers are planted beside the example, with
# files of the user's that only look like them (by their names, or by
# their names and age), and next_open_clears.scn opens the example.
#   ended_in_the_middle.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"

[ -f "${TRAZ_BIG_MODEL:-}/trazest.inp" ] || { echo "no big model in TRAZ_BIG_MODEL: skipped"; exit 77; }
fresh_work_folder examples/estuary
mkdir big
cp "$TRAZ_BIG_MODEL"/* big/
# A scenario of 30 MB, most of it comment lines, that takes a while to
# strip into the work file.
cp trazest.inp big.inp
head -c 30M < <(yes '; survey notes kept with the scenario, line after line of them, none of it read') >> big.inp
sums() { md5sum trazest.inp big.inp trazest.hyd big/trazest.inp; }
sums > ../sums.before

# A part runs again (three times at most) when the machine was so slow
# that the Open or the Save ended before the program: whatever it left is
# checked each time, and its files are removed for the next.
ended_in_the_middle() {  # scenario, files that only a finished run makes...
  local scenario=$1 attempt file finished
  shift
  for attempt in 1 2 3; do
    user_part "$scenario"
    no_temporary_file_left
    sums | cmp -s - ../sums.before || fail "the user's files changed"
    finished=""
    for file in "$@"; do
      [ -e "$file" ] && finished="$finished $file"
    done
    [ -n "$finished" ] || return 0
    echo "attempt $attempt of $scenario: the program ended after it had written$finished"
    rm -f "$@"
  done
  fail "$scenario never ended the program in the middle"
}

ended_in_the_middle ended_during_open.scn particle.wrk
ended_in_the_middle ended_during_save.scn big/copy.inp big/copy.mdp

# What a machine stopped in the middle of a save or an Open left an hour
# ago, files of the user's named like it, and one written a moment ago (by
# another computer's program at work in the folder, which this one's
# system may not show).
leftover() {  # name, content
  printf '\001TRAZ-GUI scratch file %s\001%s\n' "$1" "$2" > "$1"
}
leftover trazest.inp.~sav0badcafe "half a save"
leftover particle.wrk.~sav12345678 "half a work file"
echo "the user's" > trazest.inp.~saved
echo "the user's" > trazest.inp.~sav0BADCAFE
echo "the user's" > trazest.inp.~sav11111111
echo "the user's" > other.inp.~sav0badcafe
touch -d '1 hour ago' ./*.~sav*
leftover particle.wrk.~sav55555555 "being written"

user_part next_open_clears.scn
for left in trazest.inp.~sav0badcafe particle.wrk.~sav12345678; do
  [ ! -e "$left" ] || fail "$left was left after the next Open"
done
for kept in trazest.inp.~saved trazest.inp.~sav0BADCAFE trazest.inp.~sav11111111 other.inp.~sav0badcafe; do
  [ "$(cat "$kept")" = "the user's" ] || fail "the user's $kept was touched"
done
[ -e particle.wrk.~sav55555555 ] || fail "a file being written was removed"
sums | cmp -s - ../sums.before || fail "the user's files changed"
echo "passed: nothing was left by a program ended in the middle, and the next Open removed what was"
