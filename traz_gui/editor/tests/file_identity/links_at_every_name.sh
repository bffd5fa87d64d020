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
# At the names Save as picks and derives, where nothing the user opened
# is noted, are planted links to files of another folder, second names of
# such files, a folder and a pipe, and a link put in place of a file of the
# user's while Save as asks to replace it; in a folder without the project's
# input file, a link is put at its name after the start.  Save as and the
# first Save of the new project's scenario wrote the scenario and the list
# into the files the links led to; now Save as replaces each such name by
# the program's own file, and the first Save refuses.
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
mkdir outside newproject
for n in 1 2 3 4 5 6; do
  echo "a file of someone else in another folder ($n)" > "outside/victim$n.txt"
done
touch -d '-1 hour' outside/*
ln -s outside/victim1.txt run2.inp
ln -s outside/victim2.txt run3.mdp
ln outside/victim3.txt run4.mdp
ln outside/victim4.txt run4.inp
mkdir run5.inp
mkfifo run6.inp
echo "a file of the user's" > run7.inp
cp "$source/examples/estuary"/* newproject/
rm newproject/trazest.inp
serve_requests "swap=ln -sfn outside/victim5.txt run7.inp" \
               "newlink=ln -s ../outside/victim6.txt newproject/trazest.inp"

# Everything under the work folder as the host sees it, but the files the
# user chose and the requests of the user's part: each name with its
# kind, where a link leads, its number of names, and a file's sum; the
# files of the other folder by their identity (a second name replaced
# takes one name from them) and their sum.
listing() {
  local chosen=(trazest.inp copy.mdp copy.inp particle.wrk run2.mdp run2.inp run3.mdp run3.inp run4.mdp run4.inp
                run7.mdp run7.inp newproject/trazest.inp requests requests/swap requests/swap/done
                requests/newlink requests/newlink/done)
  local skip=() name
  for name in "${chosen[@]}"; do skip+=(! -path "./$name"); done
  { find . -mindepth 1 "${skip[@]}" ! -path './outside/*' -printf '%p %y %l %n\n'
    find outside -printf '%p %y %i\n'
    find . -mindepth 1 -type f "${skip[@]}" -exec md5sum {} +; } | sort
}
planted=$(listing)

user_part links_at_every_name.scn

[ -f particle.wrk ] && [ ! -L particle.wrk ] || fail "particle.wrk is not a file of the program's own"
for name in run2.mdp run2.inp run3.mdp run3.inp run4.mdp run4.inp run7.mdp run7.inp newproject/trazest.inp \
            outside/victim3.txt outside/victim4.txt; do
  [ -f "$name" ] && [ ! -L "$name" ] && [ "$(stat -c %h "$name")" = 1 ] ||
    fail "$name is not a file of one name: Save as wrote through what was planted"
done
if [ "$(listing)" != "$planted" ]; then
  diff <(echo "$planted") <(listing) || true
  fail "something planted was written or removed"
fi
echo "passed: everything planted is as it was"
