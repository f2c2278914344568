#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The launcher on a large desktop: on a 1920 x 1080 desktop it is 562 x 452
# as drawn, on a 3840 x 2160 one 1124 x 904, every pixel a 2 x 2 square of
# the same picture, centred; and a click at the doubled place of СТАРТ
# opens the name card there, as the click at the plain place does at 1080.
#
# Usage: launcher_scale.sh GAME_FOLDER
# Exit 0 passed, 1 failed (a missing program too), 77 skipped (a missing tool, named).
set -uo pipefail
# shellcheck source=xvfb_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"

game_src=$(cd "${1:?game folder}" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
fail() {
  echo "FAILED: $*" >&2
  [ -n "${work:-}" ] && { keep=1; echo "kept for a look: $work" >&2; }
  exit 1
}
note() { echo "[$(date +%T)] $*"; }

for tool in Xvfb xdotool xdpyinfo xwininfo import convert compare; do
  command -v "$tool" >/dev/null || skip "the tool '$tool' is not installed"
done
[ -x "$game_src/game" ] || fail "no launcher in $game_src"

work=$(mktemp -d -t trassa-scale-XXXXXX) || { echo "FAILED: no work folder in ${TMPDIR:-/tmp}" >&2; exit 1; }
keep=${TRASSA_E2E_KEEP:-0}
game_pid=""
stop_game() {
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; fi
  game_pid=""
}
cleanup() {
  stop_game
  stop_xvfb
  [ "$keep" = 0 ] && rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/game" "$work/xdg"
cp "$game_src/game" "$work/game/" || fail "cannot copy the launcher"
: >"$work/game/ressc.dat"
: >"$work/game/resna.dat"
export XDG_DATA_HOME=$work/xdg ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER

# On a desktop of the given size: the launcher's window (size and place)
# and two screenshots of it, at the start and after a click at the place of
# СТАРТ times the factor.
launcher_on() {  # size, factor, tag
  local size=$1 factor=$2 tag=$3 window="" geometry
  start_xvfb "$work/xvfb-$tag.log" "$size" || skip "no Xvfb display could be started"
  export DISPLAY=$display
  (cd "$work/game" && exec ./game >>"$work/game.log" 2>&1) &
  game_pid=$!
  for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "$tag: no launcher window"
  sleep 1
  geometry=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
                                          /Width:/ {w = $NF} /Height:/ {h = $NF} END {print w "x" h "+" x "+" y}')
  echo "$geometry" >"$work/$tag.geometry"
  import -window "$window" "$work/$tag.png" || fail "$tag: no screenshot"
  xdotool mousemove --window "$window" $((284 * factor)) $((108 * factor)) && sleep 0.2 && xdotool click 1
  sleep 1
  # The name field's caret blinks (530 ms on, 530 off): three shots a
  # third of a blink apart hold it shown and hidden whatever the phase.
  for n in 1 2 3; do
    import -window "$window" "$work/$tag-card-$n.png" || fail "$tag: no screenshot of the card"
    sleep 0.18
  done
  stop_game
  stop_xvfb
}

launcher_on 1920x1080 1 plain
launcher_on 3840x2160 2 large
[ "$(cat "$work/plain.geometry")" = "562x452+679+314" ] || fail "at 1080 lines the window is $(cat "$work/plain.geometry")"
[ "$(cat "$work/large.geometry")" = "1124x904+1358+628" ] || fail "at 2160 lines the window is $(cat "$work/large.geometry")"
note "windows: $(cat "$work/plain.geometry") at 1080 lines, $(cat "$work/large.geometry") at 2160"
# Pixels of the second picture unlike the first doubled.
differing_doubled() {
  convert "$1" -scale 200% "$work/doubled.png"
  compare -metric AE "$work/doubled.png" "$2" null: 2>&1
}
differing=$(differing_doubled "$work/plain.png" "$work/large.png")
[ "$differing" = 0 ] || fail "large.png is not plain.png doubled: $differing pixels differ"
# The card: some shot at 2160 lines is a shot at 1080 doubled (the caret
# in the same phase), to the pixel.
fewest=""
for p in 1 2 3; do
  for l in 1 2 3; do
    differing=$(differing_doubled "$work/plain-card-$p.png" "$work/large-card-$l.png")
    [ -z "$fewest" ] || [ "$differing" -lt "$fewest" ] 2>/dev/null && fewest=$differing
  done
done
[ "$fewest" = 0 ] || fail "no shot of the card at 2160 lines is one at 1080 doubled: $fewest pixels differ at the fewest"
# The card is open in both.
[ "$(compare -metric AE "$work/plain.png" "$work/plain-card-1.png" null: 2>&1)" != 0 ] || fail "the click opened nothing"
echo "PASSED: the launcher is doubled on a 2160-line desktop, pixel for pixel, and the pointer finds its buttons"
