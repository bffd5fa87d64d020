#!/usr/bin/env bash
# Cancel in the middle of printing the map of a big grid, by a user
# (map_print_cancel.scn, run by the GUI driver over the model that
# make_ground_model wrote), and the project's print queue checked to have
# received nothing: no job request in its access log since the start, no
# job left, no PDF.
#   map_print_cancel.sh <traz_gui_driver.exe> <traz_gui.exe> <fixtures dir> <work dir> <pdf>
set -euo pipefail
driver=$1 program=$2 fixtures=$3 work=$4 pdf=$5
here=$(cd "$(dirname "$0")" && pwd)
log=$(dirname "$pdf")/log/access_log
jobs() { grep -cE '"POST /printers/[^"]*".* (Print-Job|Send-Document) ' "$log" 2>/dev/null || true; }
rm -f "$pdf"
before=$(jobs)
wine "$driver" --program "$program" --source "$fixtures" --work "$work" "$here/map_print_cancel.scn"
# A job that reached the queue would be there within these seconds.
sleep 3
after=$(jobs)
left=$(lpstat -o 2>/dev/null || true)
if [ "$after" != "$before" ] || [ -n "$left" ] || [ -e "$pdf" ]; then
  echo "the print queue received a job after Cancel: requests $before -> $after; jobs: ${left:-none};" \
       "$( [ -e "$pdf" ] && echo "a PDF was written" || echo "no PDF")" >&2
  exit 1
fi
echo "nothing reached the print queue"
