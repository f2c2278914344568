#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Alt+Enter in a level under Xvfb (1280 x 1024, no window manager): the
# window goes from the desktop's size to 1280 x 960 and back, the picture is
# letterboxed in both (and in a window resized by hand), and the choice is
# kept in settings.ini, so the next start opens in the window.  Screenshots
# of every step stay in the work folder with TRASSA_E2E_KEEP=1.
#
# Usage: window_switch.sh GAME_FOLDER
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

for tool in Xvfb xdotool xdpyinfo import convert setsid; do
  command -v "$tool" >/dev/null || skip "the tool '$tool' is not installed"
done
[ -x "$game_src/level_1.dat" ] || fail "no level_1.dat in $game_src"

work=$(mktemp -d -t trassa-switch-XXXXXX) || { echo "FAILED: no work folder in ${TMPDIR:-/tmp}" >&2; exit 1; }
keep_work=${TRASSA_E2E_KEEP:-0}
cleanup() {
  if [ -n "$level_pid" ]; then kill -KILL -- "-$level_pid" 2>/dev/null || true; fi
  stop_xvfb
  if [ "$keep_work" = 0 ]; then rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM

start_xvfb "$work/xvfb.log" 1280x1024 || skip "no Xvfb display could be started"
export DISPLAY=$display
export XDG_DATA_HOME=$work/xdg ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER
settings=$XDG_DATA_HOME/trassa/settings.ini
cd "$work" || fail "no work folder"

# level_1 in a process group of its own ($level_pid, $window); the race runs.
run_level() {
  start_level "$game_src/level_1.dat" "$work/level.log"
  sleep 1
}

# Waits until the window has the size WxH at X,Y.
expect_geometry() {
  local want="$1" got=""
  for _ in $(seq 1 50); do
    got=$(xdotool getwindowgeometry "$window" 2>/dev/null |
      awk '/Position/ {split($2, p, ","); pos = p[1] "," p[2]} /Geometry/ {size = $2} END {print size "@" pos}')
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "$2: the window is $got, not $want"
}

# Mean brightness (0..1) of a rectangle of a screenshot.
mean() { convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:; }
is_black() { [ "$(mean "$1" "$2")" = 0 ]; }
has_picture() { awk -v m="$(mean "$1" "$2")" 'BEGIN {exit !(m > 0.05)}'; }

# The letterboxed picture in a screenshot of the root: PICTURE (WxH+X+Y)
# shows the race, every BAR is black.  The picture follows the window's
# change at the next present, so a few screenshots may be needed.
letterboxed() {
  local shot=$1 picture=$2 bar
  shift 2
  has_picture "$shot" "$picture" || { why="no picture in $picture"; return 1; }
  for bar in "$@"; do is_black "$shot" "$bar" || { why="the bar $bar is not black"; return 1; }; done
}
expect_letterbox() {
  local shot=$work/$1.png why=""
  shift
  for _ in $(seq 1 30); do
    import -window root "$shot" 2>/dev/null || fail "$shot: no screenshot"
    letterboxed "$shot" "$@" && { note "$shot: picture $1, black bars ${*:2}"; return 0; }
    sleep 0.2
  done
  fail "$shot: $why"
}

# The settings file holds the line KEY=VALUE (it is written beside the
# race, so within a moment).
expect_line() {
  for _ in $(seq 1 50); do
    grep -qx "$1" "$settings" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "settings.ini does not keep $1: $(cat "$settings" 2>&1)"
}
expect_setting() { expect_line "window=$1"; }

press_switch() {
  xdotool key --window "$window" alt+Return
}

# --- full screen at the first start ---------------------------------------
run_level
note "level_1 runs as $level_pid, window $window"
expect_geometry "1280x1024@0,0" "at the start"
expect_letterbox full_screen 1280x960+0+32 1280x32+0+0 1280x32+0+992

# --- Alt+Enter: the window ---------------------------------------------------
press_switch
expect_geometry "1280x960@0,32" "after Alt+Enter"
expect_letterbox window 1280x960+0+32
expect_setting window

# Resized by hand: letterboxed at the largest whole multiple that fits.
xdotool windowsize "$window" 1000 700
expect_geometry "1000x700@0,32" "after the resize"
expect_letterbox resized 640x480+180+142 180x700+0+32 180x700+820+32 1000x110+0+32 1000x110+0+622

# --- the next start opens in the window; Alt+Enter goes back -----------------
stop_level
run_level
expect_geometry "1280x960@0,32" "at the next start"
press_switch
expect_geometry "1280x1024@0,0" "after the second Alt+Enter"
expect_letterbox full_screen_again 1280x960+0+32 1280x32+0+0 1280x32+0+992
expect_setting fullscreen

# --- F2 and Alt+Enter pressed alternately and fast ----------------------------
# Each change is a read-change-write of the file under its lock, made by the
# level's settings writer, so neither undoes the other: the last of each is
# what the file keeps.
expect_line mute=0
keys=()
for _ in $(seq 1 9); do keys+=(F2 alt+Return); done
xdotool key --window "$window" --delay 20 "${keys[@]}"
expect_line mute=1
expect_line window=window
stop_level
echo "PASSED: Alt+Enter switches between full screen and the window, letterboxed, and the choice is kept, also beside F2"
