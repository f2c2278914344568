#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The first level of the race (TRASSA_LEVELS, level_1 unless given) played
# on SDL's Wayland driver under a headless weston
# (1280 x 1024): it opens full screen and shows its picture letterboxed,
# Alt+Enter takes it into a window and back (kept in settings.ini), and with
# the throttle held and the finish shortcut typed it rides to the hand-off in
# the time 1000 ticks a second take (about 3.3 s; half the throttle's pace
# or a pace tied to the presents would take far longer), appends the clock
# and starts the next level.  Screenshots of every step stay in the work
# folder with TRASSA_E2E_KEEP=1.
#
# Usage: [TRASSA_LEVELS="level_1 level_2 ..."] wayland_level.sh GAME_FOLDER WESTON_KEYS_MODULE
# Exit 0 passed, 1 failed, 77 skipped (weston cannot be installed here).
set -uo pipefail
# shellcheck source=weston_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/weston_display.sh"

game_src=$(cd "${1:?game folder}" && pwd)
module=${2:-}
[ -n "$module" ] && [ -f "$module" ] && module=$(cd "$(dirname "$module")" && pwd)/$(basename "$module")
skip() { echo "SKIPPED: $*"; exit 77; }
fail() {
  echo "FAILED: $*" >&2
  [ -n "${work:-}" ] && { keep_work=1; echo "kept for a look: $work" >&2; tail -n 20 "$work/level.log" >&2; }
  exit 1
}
note() { echo "[$(date +%T.%N | cut -c1-12)] $*"; }

if ! command -v weston >/dev/null; then
  apt-cache show weston >/dev/null 2>&1 && fail "weston is not installed (tools/install_deps.sh test installs it)"
  skip "weston cannot be installed on this system"
fi
[ -n "$module" ] && [ -f "$module" ] ||
  fail "no weston_keys module (needs libweston-10-dev, which tools/install_deps.sh test installs; then reconfigure)"
for tool in weston-screenshooter convert setsid; do
  command -v "$tool" >/dev/null || fail "the tool '$tool' is not installed"
done
read -r -a levels <<<"${TRASSA_LEVELS:-level_1 level_2 level_3}"
first=${levels[0]}
next=${levels[1]:-game}
[ -x "$game_src/$first.dat" ] || fail "no $first.dat in $game_src"

work=$(mktemp -d -t trassa-wayland-XXXXXX) || { echo "FAILED: no work folder in ${TMPDIR:-/tmp}" >&2; exit 1; }
keep_work=${TRASSA_E2E_KEEP:-0}
level_pid=""
cleanup() {
  if [ -n "$level_pid" ]; then kill -KILL -- "-$level_pid" 2>/dev/null || true; fi
  stop_weston
  if [ "$keep_work" = 0 ]; then rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM

start_weston "$module" "$work" 1280x1024 || fail "weston did not start: $(tail -n 5 "$work/weston.log")"
unset DISPLAY SDL_VIDEODRIVER
export XDG_DATA_HOME=$work/xdg ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy
temp=$XDG_DATA_HOME/trassa/Temp
mkdir -p "$temp" && chmod -R 700 "$XDG_DATA_HOME/trassa"
printf 'Tester\r\n' >"$temp/buft.dat"
# The next level of the chain only notes when it was started.
printf '#!/bin/sh\ndate +%%s.%%N > "%s"\n' "$work/next-started" >"$temp/$next.exe"
chmod 700 "$temp/$next.exe"
settings=$XDG_DATA_HOME/trassa/settings.ini
mkdir -p "$work/shots"

# Takes a picture of the output into $work/shots/NAME.png.
shot() {
  local before
  before=$(ls "$work/shots" | grep -c '^wayland-screenshot')
  (cd "$work/shots" && weston-screenshooter) || fail "weston-screenshooter failed"
  local taken
  taken=$(ls -t "$work/shots"/wayland-screenshot-*.png 2>/dev/null | head -n 1)
  [ -n "$taken" ] && [ "$(ls "$work/shots" | grep -c '^wayland-screenshot')" -gt "$before" ] || fail "no screenshot"
  convert "$taken" -alpha off "$work/shots/$1.png" && rm -f "$taken"
}
# Mean brightness (0..1) of a rectangle of a picture.
mean() { convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean]' info:; }
is_black() { [ "$(mean "$1" "$2")" = 0 ]; }
not_black() { ! is_black "$@"; }
wait_setting() {
  for _ in $(seq 1 50); do
    grep -qx "window=$1" "$settings" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "settings.ini does not say window=$1: $(cat "$settings" 2>/dev/null)"
}

cp -r "$game_src" "$work/game"
cd "$work/game" || fail "no game folder copy"
note "$first on wayland"
setsid "./$first.dat" >"$work/level.log" 2>&1 &
level_pid=$!

# Full screen: the picture 1280 x 960 with black bars of 32 rows above and below.
shown=""
for _ in $(seq 1 60); do
  sleep 0.25
  shot fullscreen
  if not_black "$work/shots/fullscreen.png" 1280x960+0+32; then shown=1; break; fi
  kill -0 "$level_pid" 2>/dev/null || fail "$first ended"
done
[ -n "$shown" ] || fail "$first showed no picture"
# The shell's own fade of a new full-screen window is over by now.
sleep 1
shot fullscreen
is_black "$work/shots/fullscreen.png" 1280x32+0+0 || fail "no black bar above the full-screen picture"
is_black "$work/shots/fullscreen.png" 1280x32+0+992 || fail "no black bar below the full-screen picture"
note "shown full screen, letterboxed"

# Alt+Enter: a window (the shell's panel shows above it), kept; and back.
key 56 1; type_key 28; key 56 0
wait_setting window
sleep 0.5
shot window
not_black "$work/shots/window.png" 1280x24+0+0 || fail "the panel does not show beside the window"
key 56 1; type_key 28; key 56 0
wait_setting fullscreen
sleep 0.5
shot fullscreen-again
is_black "$work/shots/fullscreen-again.png" 1280x32+0+0 || fail "back in full screen, the panel still shows"
note "Alt+Enter: window and back"

# The throttle held and the shortcut typed: to the hand-off.
key 106 1
for code in 36 22 50; do type_key "$code"; done  # j u m
started=$(date +%s.%N)
for _ in $(seq 1 200); do
  [ -s "$work/next-started" ] && break
  sleep 0.1
done
[ -s "$work/next-started" ] || fail "$first did not hand on within 20 s of the shortcut"
key 106 0
seconds=$(awk -v a="$started" -v b="$(cat "$work/next-started")" 'BEGIN {printf "%.2f", b - a}')
note "the shortcut's race took $seconds s"
awk -v s="$seconds" 'BEGIN {exit !(s >= 2.8 && s <= 4.6)}' ||
  fail "the shortcut's race took $seconds s, not the 3.3 s of 1000 ticks a second with the throttle held"
lines=$(tr -d '\r' <"$temp/buft.dat" | wc -l)
[ "$lines" -ge 3 ] || fail "the clock was not appended to buft.dat: $(cat -v "$temp/buft.dat")"
for _ in $(seq 1 50); do kill -0 "$level_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$level_pid" 2>/dev/null && fail "$first did not end after its hand-off"
level_pid=""
note "PASSED"
