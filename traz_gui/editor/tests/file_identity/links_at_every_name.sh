#!/usr/bin/env bash
# Nothing but the files the user chose is written or removed, whatever is
# planted at the names the program reads, writes and removes: links to
# files of someone else (not written for an hour), to a folder and to
# nothing, second names of such files, folders and pipes, at every name a
# scratch file left by a stopped machine could have beside the input, the
# list, the work file and the copy saved, and in the temporary folder; a
# link at the work file's name.  The user's part (links_at_every_name.scn)
# opens, saves and saves as in stand-alone mode and starts in project
# mode; here, everything under the work folder but the files the user
# chose is checked to be as planted (a plain File Open deleted the files
# the links led to: Wine shows a Linux link as the file it leads to, and
# the removal of leftovers removed that file).
#   links_at_every_name.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"

fresh_work_folder examples/estuary
mkdir store temp
for n in 0 1 2 3 4 5 6 7 8 9 w; do
  echo "a file of someone else ($n)" > "store/victim_$n.txt"
done
# A scratch file of a stopped machine's, with the program's mark for its
# name, that a link leads to from a leftover's name.
printf '\001TRAZ-GUI scratch file trazest.inp.~sav0badcafe\001half written\n' > store/trazest.inp.~sav0badcafe
touch -d '-1 hour' store/*
n=0
for base in trazest.inp trazest.mdp copy.mdp copy.inp particle.wrk temp/traz_gui; do
  # (In the temporary folder a link names the store one folder up.)
  up=; [ "$base" = temp/traz_gui ] && up=../
  ln -s "${up}store/victim_$n.txt" "$base.~sav0badcafe"
  ln "store/victim_$((n + 1)).txt" "$base.~sav0badcaf1"
  mkdir "$base.~sav0badcaf2"
  mkfifo "$base.~sav0badcaf3"
  ln -s "${up}store" "$base.~sav0badcaf4"
  ln -s "${up}nowhere" "$base.~sav0badcaf5"
  n=$(( (n + 2) % 10 ))
done
rm trazest.inp.~sav0badcafe
ln -s store/trazest.inp.~sav0badcafe trazest.inp.~sav0badcafe
ln -s store/victim_w.txt particle.wrk
touch -h -d '-1 hour' ./*.~sav* temp/*.~sav*

# Everything under the work folder as the host sees it, but the files the
# user chose and the requests of the user's part: each name with its
# kind, where a link leads, its number of names, and a file's sum.
listing() {
  local chosen=(trazest.inp copy.mdp copy.inp particle.wrk)
  local skip=() name
  for name in "${chosen[@]}"; do skip+=(! -path "./$name"); done
  { find . -mindepth 1 "${skip[@]}" -printf '%p %y %l %n\n'
    find . -mindepth 1 -type f "${skip[@]}" -exec md5sum {} +; } | sort
}
planted=$(listing)

user_part links_at_every_name.scn

[ -f particle.wrk ] && [ ! -L particle.wrk ] || fail "particle.wrk is not a file of the program's own"
if [ "$(listing)" != "$planted" ]; then
  diff <(echo "$planted") <(listing) || true
  fail "something planted was written or removed"
fi
echo "passed: everything planted is as it was"
