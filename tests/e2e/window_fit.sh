#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window mode's window with a window manager's frame around it (openbox
# under Xvfb on a 1280 x 1024 desktop): 1280 x 960 with its frame would not
# fit, so the window is 640 x 480, and the frame lies wholly on the desktop,
# whether the level starts in the window (the frame asked of the window
# manager before the window shows) or switches to it with Alt+Enter (the
# window fitted once its frame shows), and again after a switch back.
#
# Usage: window_fit.sh GAME_FOLDER
# Exit 0 passed, 1 failed (a missing program too), 77 skipped (a missing tool, named).
set -uo pipefail
# shellcheck source=xvfb_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"
# shellcheck source=level_window.sh
source "$(dirname "${BASH_SOURCE[0]}")/level_window.sh"

game_src=$(cd "${1:?game folder}" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
fail() {
  echo "FAILED: $*" >&2
  [ -n "${work:-}" ] && { keep_work=1; echo "kept for a look: $work" >&2; tail -n 20 "$work/level.log" >&2; }
  exit 1
}
note() { echo "[$(date +%T)] $*"; }

for tool in Xvfb openbox xdotool xdpyinfo xprop xwininfo setsid; do
  command -v "$tool" >/dev/null || skip "the tool '$tool' is not installed"
done
[ -x "$game_src/level_1.dat" ] || fail "no level_1.dat in $game_src"

work=$(mktemp -d -t trassa-fit-XXXXXX) || { echo "FAILED: no work folder in ${TMPDIR:-/tmp}" >&2; exit 1; }
keep_work=${TRASSA_E2E_KEEP:-0}
wm_pid=""
cleanup() {
  if [ -n "$level_pid" ]; then kill -KILL -- "-$level_pid" 2>/dev/null || true; fi
  if [ -n "$wm_pid" ]; then kill -TERM "$wm_pid" 2>/dev/null || true; wait "$wm_pid" 2>/dev/null || true; fi
  stop_xvfb
  if [ "$keep_work" = 0 ]; then rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM

start_xvfb "$work/xvfb.log" 1280x1024 || skip "no Xvfb display could be started"
export DISPLAY=$display
# A window manager of the test's own, with its default settings.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/xdg ASAN_OPTIONS=detect_leaks=0
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/trassa"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start (see $work/openbox.log)"
unset SDL_VIDEODRIVER
settings=$XDG_DATA_HOME/trassa/settings.ini
cd "$work" || fail "no work folder"


# The client area (x y width height) and the frame (left right top bottom).
client() {
  xwininfo -id "$window" 2>/dev/null |
    awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} /Width:/ {w = $NF} /Height:/ {h = $NF}
         END {print x, y, w, h}'
}
frame() { xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ','; }

# Waits until the window is 640 x 480 inside a frame that lies wholly on
# the 1280 x 1024 desktop.
expect_fit() {
  local x y w h l r t b
  for _ in $(seq 1 50); do
    read -r x y w h <<<"$(client)"
    read -r l r t b <<<"$(frame)"
    if [ -n "${b:-}" ] && [ "$w" = 640 ] && [ "$h" = 480 ] && [ "$t" -gt 0 ] && [ $((x - l)) -ge 0 ] &&
      [ $((y - t)) -ge 0 ] && [ $((x + w + r)) -le 1280 ] && [ $((y + h + b)) -le 1024 ]; then
      note "$1: ${w}x$h at $x,$y in a frame of $l $r $t $b"
      return 0
    fi
    sleep 0.1
  done
  fail "$1: the window is ${w:-?}x${h:-?} at ${x:-?},${y:-?} in a frame of '${l:-} ${r:-} ${t:-} ${b:-}'"
}
expect_full_screen() {
  local x y w h
  for _ in $(seq 1 50); do
    read -r x y w h <<<"$(client)"
    [ "$w" = 1280 ] && [ "$h" = 1024 ] && return 0
    sleep 0.1
  done
  fail "$1: the window is ${w:-?}x${h:-?}, not the whole desktop"
}
press_switch() {
  xdotool key --window "$window" alt+Return
  sleep 0.5
}

# --- a level that starts in the window ---------------------------------------
printf 'window=window\n' >"$settings"
start_level "$game_src/level_1.dat" "$work/level.log"
expect_fit "started in the window"
stop_level

# --- full screen, then Alt+Enter, back, and again -----------------------------
printf 'window=fullscreen\n' >"$settings"
start_level "$game_src/level_1.dat" "$work/level.log"
expect_full_screen "at the start"
press_switch
expect_fit "after Alt+Enter"
press_switch
expect_full_screen "after the second Alt+Enter"
press_switch
expect_fit "after the third Alt+Enter"
stop_level
echo "PASSED: the window mode's window and its frame fit the desktop"
