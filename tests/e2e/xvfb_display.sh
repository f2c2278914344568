# SPDX-License-Identifier: GPL-3.0-or-later
# A display of the test's own, sourced by the tests that drive the game
# under a real X server.  The server picks its display number itself
# (-displayfd): it takes the first number whose sockets it can bind, which no
# other server can then take, and tells which one it took.  So tests started
# at the same time, here or by anyone else on the machine, never reach each
# other's server, as a probe of a number chosen beforehand could.
#
# start_xvfb LOG [SIZE]: starts Xvfb with its output in LOG (and the number
# it took in LOG.display) and a screen of SIZE (WIDTHxHEIGHT, 1024x768
# unless given), and waits until it answers.  On success sets xvfb_pid and
# display (":N") and returns 0; when it could not be started, leaves both
# empty and returns 1.  The server never resets, as a desktop session's
# does not (an X server resets when its last client leaves, and drops every
# connection that arrives meanwhile); with xvfb_resets=1 it does, as Xvfb
# does by default.
# stop_xvfb: ends the Xvfb started here, if any, and waits for it.

xvfb_pid=""
display=""
xvfb_resets=${xvfb_resets:-0}

start_xvfb() {
  local log=$1 size=${2:-1024x768} taken=$1.display n="" reset=-noreset
  [ "$xvfb_resets" = 1 ] && reset=""
  display=""
  : >"$taken" || return 1
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp $reset 3>"$taken" >"$log" 2>&1 &
  xvfb_pid=$!
  # The number arrives as one line once the server accepts connections.
  for _ in $(seq 1 100); do
    if IFS= read -r n <"$taken" && [[ "$n" =~ ^[0-9]+$ ]]; then break; fi
    n=""
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -n "$n" ] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
    display=":$n"
    return 0
  fi
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  return 1
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then kill -TERM "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
