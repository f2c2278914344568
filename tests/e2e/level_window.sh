# SPDX-License-Identifier: GPL-3.0-or-later
# A level program under the test's display, sourced by the tests that drive
# a level's window.  The test defines fail().
#
# start_level PROGRAM LOG: starts PROGRAM in a process group of its own,
# its output appended to LOG, and waits for its visible window: sets
# level_pid and window, or fails.
# stop_level: ends the level and its group, and waits for it.

level_pid=""
window=""

start_level() {
  setsid "$1" >>"$2" 2>&1 &
  level_pid=$!
  window=""
  for _ in $(seq 1 150); do
    window=$(xdotool search --onlyvisible --pid "$level_pid" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "$(basename "$1") showed no window"
}

stop_level() {
  kill -KILL -- "-$level_pid" 2>/dev/null
  wait "$level_pid" 2>/dev/null
  level_pid=""
}
