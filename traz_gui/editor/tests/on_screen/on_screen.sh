#!/usr/bin/env bash
# One GUI-driver scenario on a virtual X display, in the mode scripts/start
# runs the program there: no window manager, Wine drawing the frames and
# placing the windows itself (traz_wine_virtual_display).  What the
# scenario checks of the screen (the caption's boxes, its screenshots) is
# what a user of scripts/start sees; the screenshots stay in the work
# directory.
#   on_screen.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <build dir> <work dir> <scenario>
set -euo pipefail
driver=$1 program=$2 source=$3 build=$4 work=$5 scenario=$6
source "$source/scripts/wine-env"
traz_wine_virtual_display "$build" 280
wine "$driver" --program "$program" --source "$source" --work "$work" "$scenario" </dev/null 2>/dev/null |
  tr -d '\r'
