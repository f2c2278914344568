#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays the three race programs one after another under Xvfb, as a player who
# types the finish shortcut ("jum") and holds the throttle would, and leaves
# screenshots to look at.  Not part of ctest: it is driven by wall-clock
# sleeps.  Usage: play_chain_xvfb.sh GAME_FOLDER [DISPLAY_NUMBER]
#   GAME_FOLDER holds level_1.dat .. level_3.dat (e.g. build-hud/game).
# Prints where the screenshots are and what the chain left behind.
set -euo pipefail

game=$(cd "$1" && pwd)
display=:${2:-41}
work=$(mktemp -d /tmp/play-chain-XXXXXX)
mkdir -p "$work/home/trassa/Temp" "$work/launcher" "$work/shots"
chmod 700 "$work/home/trassa" "$work/home/trassa/Temp"
temp=$work/home/trassa/Temp

# What the launcher leaves for a race: the name, its folder, the program
# copies and the plain records pair; a stand-in launcher that notes its start.
printf 'Tester\r\n' >"$temp/buft.dat"
printf '%s\r\n' "$work/launcher" >"$temp/curd.dat"
: >"$temp/ressc.dat"
: >"$temp/resna.dat"
cp "$game/level_2.dat" "$temp/level_2.exe"
cp "$game/level_3.dat" "$temp/level_3.exe"
printf '#!/bin/sh\necho started >>"%s/launcher_started"\n' "$work" >"$work/launcher/game"
chmod +x "$work/launcher/game"

Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=$display XDG_DATA_HOME=$work/home

shot() { import -window root "$work/shots/$1.png"; }

# Keeps a level running until its process ends: the throttle held, and the
# pause key pressed whenever the screen stands still (after a game over).
drive() {
  local pid=$1 name=$2 n=0 previous=""
  xdotool keydown Right
  while kill -0 "$pid" 2>/dev/null && [ $n -lt 300 ]; do
    n=$((n + 1))
    shot "${name}_$n" 2>/dev/null || break
    if [ -n "$previous" ] &&
      [ "$(compare -metric AE "$previous" "$work/shots/${name}_$n.png" null: 2>&1)" = "0" ]; then
      xdotool key p
    fi
    previous=$work/shots/${name}_$n.png
    sleep 0.4
  done
  xdotool keyup Right
}

level_pid() { pgrep -n -f "$temp/$1" || true; }

cd "$work/launcher"
"$game/level_1.dat" >"$work/level_1.log" 2>&1 &
pid=$!
sleep 2
shot level_1_start
xdotool key p; sleep 0.5; shot level_1_paused; xdotool key p
xdotool key ctrl+f j u m
drive "$pid" level_1

sleep 1
pid=$(level_pid level_2.exe)
[ -n "$pid" ] && { shot level_2_start; xdotool key j u m; drive "$pid" level_2; }

sleep 1
pid=$(level_pid level_3.exe)
if [ -n "$pid" ]; then
  shot level_3_start
  xdotool key ctrl+f
  for i in $(seq 1 40); do xdotool key space; sleep 0.2; shot "level_3_shooting_$i"; done
  xdotool key j u m
  drive "$pid" level_3
fi

echo "screenshots: $work/shots"
echo "buft.dat: $(od -c "$temp/buft.dat" | head -3)"
echo "records beside the launcher:"; ls -l "$work/launcher"
[ -f "$work/launcher_started" ] && echo "launcher started" || echo "launcher NOT started"
