#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The launcher's window under a real X server (Xvfb, input through xdotool):
# it asks for no decorations even with no window manager running yet;
# a press on ОБ ИГРЕ that leaves the button and is released outside opens
# nothing; a press that leaves and comes back shows the pressed look again,
# and its release opens the credits.  Headless tests cannot see this part:
# where the pointer is while a press is held comes from the X server here.
#
# Usage: held_press_x11.sh GAME_FOLDER
# Exit 0 passed, 1 failed (a missing program too), 77 skipped (a missing tool, named).
set -uo pipefail
# shellcheck source=../e2e/xvfb_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xvfb_display.sh"

game_src=${1:?game folder}

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; keep=1; [ -n "${work:-}" ] && echo "kept for a look: $work" >&2; exit 1; }

for tool in Xvfb xdotool xdpyinfo import compare; do
  command -v "$tool" >/dev/null || skip "the tool '$tool' is not installed"
done
[ -x "$game_src/game" ] || fail "no launcher in $game_src"

work=$(mktemp -d -t trassa-held-XXXXXX) || { echo "FAILED: no work folder in ${TMPDIR:-/tmp}" >&2; exit 1; }
keep=0
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
  stop_xvfb
  [ "$keep" = 0 ] && rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work/xvfb.log" || skip "no Xvfb display could be started"
export DISPLAY=$display

mkdir -p "$work/game" "$work/xdg"
cp "$game_src/game" "$work/game/" || fail "cannot copy the launcher"
: >"$work/game/ressc.dat"
: >"$work/game/resna.dat"
export XDG_DATA_HOME=$work/xdg ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER
(cd "$work/game" && exec ./game >"$work/game.log" 2>&1) &
game_pid=$!
disown "$game_pid"  # its end at cleanup is no news

window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the launcher ended: $(tail -n 5 "$work/game.log")"
  sleep 0.1
done
[ -n "$window" ] || fail "no launcher window"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y of the window
sleep 0.5

# The skin is the only title bar, also for a window manager started later:
# the window asks for no decorations whether or not one runs now.
if command -v xprop >/dev/null; then
  hints=$(xprop -id "$window" _MOTIF_WM_HINTS 2>/dev/null)
  case "$hints" in
    *"= 0x2, 0x0, 0x0"*) ;;
    *) fail "the window does not ask for no decorations: $hints" ;;
  esac
fi

# Client places: ОБ ИГРЕ is 192, 256, 185 × 41; below the menu lies only the
# background; the credits panel, when open, covers 118, 63 .. 445, 389.
button_x=$((X + 284)) button_y=$((Y + 276))
away_x=$((X + 284)) away_y=$((Y + 410))
crop_button="185x41+$((X + 192))+$((Y + 256))"
crop_panel="60x40+$((X + 130))+$((Y + 80))"
shot() { import -window root -crop "$2" +repage "$work/$1.png" 2>/dev/null || fail "no screenshot $1"; }
differ() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" != 0 ]; }
# Room for the launcher to repaint after each pointer step (a loaded machine
# may need more than a frame or two).
settle() { sleep 0.8; }

xdotool mousemove "$away_x" "$away_y"; settle
shot panel_before "$crop_panel"
shot normal "$crop_button"

# Press, leave, release outside: no click.
xdotool mousemove "$button_x" "$button_y"; settle
xdotool mousedown 1; settle
shot pressed "$crop_button"
xdotool mousemove "$away_x" "$away_y"; settle
xdotool mouseup 1; settle
differ pressed normal || fail "the press did not show the pressed look"
shot panel_after_outside "$crop_panel"
differ panel_after_outside panel_before && fail "a release outside the button opened the credits"

# Press, leave, return, release: the pressed look comes back, then one click.
xdotool mousemove "$button_x" "$button_y"; settle
xdotool mousedown 1; settle
xdotool mousemove "$away_x" "$away_y"; settle
shot left "$crop_button"
xdotool mousemove "$button_x" "$button_y"; settle
shot returned "$crop_button"
differ left normal && fail "the held button that the pointer left does not look normal"
differ returned pressed && fail "the pointer came back over the held button but it does not look pressed"
xdotool mouseup 1; settle
shot panel_after_return "$crop_panel"
differ panel_after_return panel_before || fail "the release over the button did not open the credits"
echo "passed"
