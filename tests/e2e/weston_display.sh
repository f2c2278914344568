# SPDX-License-Identifier: GPL-3.0-or-later
# A headless Wayland compositor of the caller's own, sourced by the test and
# the benchmark that run the game on SDL's Wayland driver: Debian's weston
# with its headless backend (rendering with GL, as desktops do; Mesa's
# software renderer without a GPU), a seat whose keyboard is driven through
# a FIFO (the weston_keys module, tools/wayland), and its debug protocols on,
# so weston-screenshooter may take pictures of the output.
#
# start_weston MODULE FOLDER [SIZE]: starts weston with a socket and a runtime
# folder (mode 0700) in FOLDER, an output of SIZE (WIDTHxHEIGHT, 1280x1024
# unless given), and waits until it answers.  On success sets weston_pid,
# weston_keys (the FIFO) and exports XDG_RUNTIME_DIR and WAYLAND_DISPLAY;
# returns 1 when it did not start (its log is FOLDER/weston.log).
# stop_weston: ends the weston started here, if any, and waits for it.
# key CODE STATE: presses (1) or releases (0) a Linux key code.
# type_key CODE: presses and releases it.

weston_pid=""
weston_keys=""

start_weston() {
  local module=$1 folder=$2 size=${3:-1280x1024}
  mkdir -p "$folder/runtime" && chmod 700 "$folder/runtime" || return 1
  weston_keys=$folder/keys.fifo
  rm -f "$weston_keys"
  mkfifo "$weston_keys" || return 1
  export XDG_RUNTIME_DIR=$folder/runtime
  export WAYLAND_DISPLAY=trassa-$$
  TRASSA_WESTON_KEYS=$weston_keys weston --backend=headless-backend.so --use-gl --width="${size%x*}" \
    --height="${size#*x}" --idle-time=0 --socket="$WAYLAND_DISPLAY" --modules="$module" --debug \
    >"$folder/weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 1 100); do
    [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && grep -q "weston_keys: a seat" "$folder/weston.log" && return 0
    kill -0 "$weston_pid" 2>/dev/null || break
    sleep 0.1
  done
  stop_weston
  return 1
}

stop_weston() {
  if [ -n "$weston_pid" ]; then kill -TERM "$weston_pid" 2>/dev/null || true; wait "$weston_pid" 2>/dev/null || true; fi
  weston_pid=""
}

key() { echo "$1 $2" >"$weston_keys"; }
type_key() { key "$1" 1; key "$1" 0; }
