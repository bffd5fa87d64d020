#!/usr/bin/env bash
# Open reads the lines it wrote to the work file, not whatever the name
# particle.wrk holds when it reads: another program at work in the folder
# (swap_on_read.c, started here) puts another scenario into particle.wrk the
# moment a reader first reads it, and so between the program's writing and
# any read back.  The user's part (work_file_swapped.scn) opens and saves
# the scenario, which must be the user's own; this script checks after it
# that the other program never had a read to answer.
#   work_file_swapped.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"

fresh_work_folder examples/estuary
mkdir other
cc -O2 -o other/swap_on_read "$here/swap_on_read.c"
# Another scenario, as a work file holds it: without comments and blanks.
sed -e "s/^'Example estuary: dye and a second tracer'/'Another program'\\''s scenario'/" -e 's/;.*$//' \
    -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' trazest.inp | grep -v '^$' > other/scenario.wrk
other/swap_on_read . particle.wrk other/scenario.wrk other/ready 2>other/errors &
watcher=$!
trap 'kill "$watcher" 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -f other/ready ] && break; kill -0 "$watcher" 2>/dev/null || break; sleep 0.1; done
if [ ! -f other/ready ]; then
  echo "no other program can hold the reads of a folder here (fanotify needs root): skipped"
  cat other/errors
  exit 77
fi

user_part work_file_swapped.scn

kill "$watcher"
wait "$watcher" 2>/dev/null || true
[ ! -f particle.wrk.swapped ] || fail "the program read particle.wrk back"
echo "passed: the scenario read was the user's, and particle.wrk was never read back"
