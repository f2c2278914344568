# SPDX-License-Identifier: GPL-3.0-or-later
# A display of the test's own, sourced by the tests that drive the game
# under a real X server.  Each test names its own range of display numbers,
# so tests running at the same time do not reach for the same one.
#
# start_xvfb FIRST LAST LOG [SIZE]: starts Xvfb on the first free number from
# FIRST to LAST, with its output in LOG and a screen of SIZE (WIDTHxHEIGHT,
# 1024x768 unless given), and waits until it answers.  On success
# sets xvfb_pid and display (":N") and returns 0; when none could be
# started, leaves both empty and returns 1.  The display is the one our own
# server holds: when a program elsewhere starts a server on the same number
# at the same moment, one of the two takes the number (its lock file holds
# its pid) and the other ends; a display taken that way is somebody else's,
# who may end it at any time, and the next number is tried.  The server
# never resets, as a desktop session's does not (an X server resets when
# its last client leaves and drops the connections that arrive meanwhile);
# with xvfb_resets=1 it does, as Xvfb does by default.
# stop_xvfb: ends the Xvfb started here, if any, and waits for it.

xvfb_pid=""
display=""
xvfb_resets=${xvfb_resets:-0}

start_xvfb() {
  local first=$1 last=$2 log=$3 size=${4:-1024x768} n reset=-noreset
  [ "$xvfb_resets" = 1 ] && reset=""
  display=""
  for n in $(seq "$first" "$last"); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp $reset >"$log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 50); do
      if [ "$({ tr -d ' \n' <"/tmp/.X$n-lock"; } 2>/dev/null)" = "$xvfb_pid" ] &&
        DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        display=":$n"
        break
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    [ -n "$display" ] && return 0
    kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; xvfb_pid=""
  done
  return 1
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
