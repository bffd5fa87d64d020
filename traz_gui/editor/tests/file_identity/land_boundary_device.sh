#!/usr/bin/env bash
# A land boundary chosen in a map window that is no file of lines: a link
# to /dev/zero (an endless line, which grew the program past 2.5 GB) and a
# pipe.  The work folder is planted here; the user's part is
# land_boundary_device.scn.
#   land_boundary_device.sh <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
set -euo pipefail
source "$(dirname "$0")/work_folder.sh"

fresh_work_folder traz_gui/editor/tests/fixtures/map_land_boundary
ln -s /dev/zero zero.ldb
mkfifo pipe.ldb

user_part land_boundary_device.scn
