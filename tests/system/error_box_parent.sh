#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An error box ends with its program: the probe shows the real box under
# Xvfb (SDL draws it in a forked copy of the program), is killed while the
# box is up, and the copy and its window must be gone within a few seconds.
# Usage: error_box_parent.sh PROBE.  Exit 0 passed, 1 failed, 77 skipped.
set -uo pipefail
probe=$(readlink -f "${1:?the error box probe}")
# shellcheck source=../e2e/xvfb_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xvfb_display.sh"

for tool in Xvfb xdpyinfo xwininfo; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: '$tool' is not installed"; exit 77; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/trassa-error-box-XXXXXX")
probe_pid=""
box_pid=""
cleanup() {
  local pid
  for pid in $probe_pid $box_pid; do kill -KILL "$pid" 2>/dev/null; done
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
# Whether a window titled as the probe is mapped.
box_window() { xwininfo -root -tree 2>/dev/null | grep -q '"error_box_probe"'; }
# Whether a process runs (a zombie has ended; whoever adopts it reaps it).
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

start_xvfb "$work/xvfb.log" || { echo "SKIPPED: no Xvfb display could be started"; exit 77; }
export DISPLAY=$display ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
"$probe" >"$work/probe.log" 2>&1 &
probe_pid=$!

# The box is up: the copy runs and its window is mapped.
for _ in $(seq 1 200); do
  box_pid=$(cat /proc/"$probe_pid"/task/*/children 2>/dev/null | tr -s ' ' '\n' | head -n 1)
  [ -n "$box_pid" ] && box_window && break
  running "$probe_pid" || fail "the probe ended before its box came up: $(cat "$work/probe.log")"
  sleep 0.1
done
[ -n "$box_pid" ] || fail "no box process"
box_window || fail "no box window"

kill -KILL "$probe_pid"
wait "$probe_pid" 2>/dev/null
probe_pid=""
for _ in $(seq 1 50); do
  running "$box_pid" || break
  sleep 0.1
done
running "$box_pid" && fail "the box (process $box_pid) outlived its program by 5 s"
box_window && fail "the box's window is still on the screen"
box_pid=""
echo "the box ended with its program"
