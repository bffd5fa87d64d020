# Sourced by the scripts of this folder, each run as
#   SCRIPT <traz_gui_driver.exe> <traz_gui.exe> <source dir> <work dir>
# It names the arguments; fresh_work_folder makes the work folder afresh
# with the files of a fixture folder (relative to the source dir) and goes
# into it; user_part runs a scenario of this folder there with the GUI
# driver, in the folder as the script planted it; the checks after it end
# the script with fail, and no_temporary_file_left looks for what a save
# left behind.  serve_requests does a file operation of another user
# between two steps of the user's part: the part asks with the driver's
# "mkdir requests/NAME" and waits with "expect-file requests/NAME/done
# present".
driver=$1 program=$2 source=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)

fresh_work_folder() {  # fixture folder
  rm -rf "$work"
  mkdir -p "$work"
  cp "$source/$1"/* "$work/"
  cd "$work"
}

user_part() {  # scenario
  wine "$driver" --program "$program" --source "$source" --work "$work" --prepared "$here/$1"
}

fail() {
  echo "FAILED: $*"
  exit 1
}

no_temporary_file_left() {
  local left
  left=$(find . -name '*.~sav?*')
  [ -z "$left" ] || fail "temporary files left: $left"
}

serve_requests() {  # NAME=COMMAND ... (each run once, in the work folder)
  (
    while :; do
      for request in "$@"; do
        local name=${request%%=*}
        if [ -d "requests/$name" ] && [ ! -e "requests/$name/done" ]; then
          eval "${request#*=}"
          touch "requests/$name/done"
        fi
      done
      sleep 0.05
    done
  ) &
  server=$!
  trap 'kill "$server" 2>/dev/null || true' EXIT
}
