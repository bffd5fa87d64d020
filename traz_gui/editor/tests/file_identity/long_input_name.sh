#!/usr/bin/env bash
# A list file naming an input file whose name with its folder is 257
# characters long, more than the scenario keeps of an input file's name:
# Open refuses it with a box, and no later Save writes the list's own
# input file l.inp (another scenario's file here) in its place.  The
# folders are made here to the length the work folder leaves; the user's
# part is long_input_name.scn; the files are checked here after it.
#   long_input_name.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"

fresh_work_folder examples/estuary
# The program names the work folder as Wine does: Z: and the Unix path.
folder="Z:$(pwd)"
first=$(printf 'd%.0s' $(seq 100))
rest=$((257 - ${#folder} - 1 - ${#first} - 1 - 1 - 5))
[ "$rest" -gt 0 ] && [ "$rest" -lt 256 ] || { echo "the work folder $folder leaves no room for the test"; exit 77; }
second=$(printf 'e%.0s' $(seq "$rest"))
mkdir -p "$first/$second"
cp trazest.inp "$first/$second/x.inp"
[ $((${#folder} + 1 + ${#first} + 1 + ${#second} + 1 + 5)) -eq 257 ] || { echo "the input's full name is not 257 long"; exit 1; }
printf "15  '%s'\r\n16  'l.out' \r\n" "$first/$second/x.inp" > l.mdp
cp "$here/victim.txt" l.inp
cp l.mdp l.mdp.planted
cp "$first/$second/x.inp" x.inp.planted

user_part long_input_name.scn

cmp -s l.inp "$here/victim.txt" || fail "l.inp, a file the user did not choose, was written"
cmp -s l.mdp l.mdp.planted || fail "l.mdp was written"
cmp -s "$first/$second/x.inp" x.inp.planted || fail "the input file was written"
echo "passed: the list was refused and no file was written"
