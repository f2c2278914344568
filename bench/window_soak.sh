#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Level starts on a loaded machine: starts the three level programs in turn
# STARTS times (AT_ONCE of them running at a time) on one Xvfb display while
# LOAD busy processes keep every core occupied, and counts the starts that
# got their window on the screen.  A start counts as a window when the
# program's window is mapped (xdotool finds it by the program's pid); as a
# failure when the program ends first, says "Display mode cannot be changed"
# or shows nothing within TIMEOUT seconds.  Each program is ended as soon as
# it is decided.  bench/README.md explains the figures.
#
# The X server resets whenever its last client leaves, as Xvfb does by
# default, so the starts also meet the moments in which it drops every new
# connection; with TRASSA_SOAK_NORESET=1 it never resets.
#
# Usage: bench/window_soak.sh BUILD_DIR [STARTS] [LOAD] [AT_ONCE] [TIMEOUT]
#   BUILD_DIR holds game/ (the programs); STARTS 500, LOAD 30, AT_ONCE 4 and
#   TIMEOUT 30 unless given.
# Prints one line per failure (with the program's last words, kept in the
# work folder when TRASSA_SOAK_KEEP=1) and at the end
# "windows W of S starts (F failed), load L".  Exit 0 when every start got its
# window, 1 otherwise, 77 when a tool is missing.
set -uo pipefail
# shellcheck source=../tests/e2e/xvfb_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/xvfb_display.sh"

build=$(cd "${1:?build folder}" && pwd)
starts=${2:-500}
load=${3:-30}
at_once=${4:-4}
timeout=${5:-30}
[ -x "$build/game/level_1.dat" ] || { echo "no $build/game/level_1.dat" >&2; exit 1; }
for tool in Xvfb xdpyinfo xdotool setsid; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: '$tool' is not installed"; exit 77; }
done

work=$(mktemp -d "/tmp/trassa-soak-XXXXXX")
busy=()
cleanup() {
  local pid
  for pid in "${busy[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  stop_xvfb
  if [ "${TRASSA_SOAK_KEEP:-0}" = 1 ]; then echo "kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM
export ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1
unset SDL_VIDEODRIVER WAYLAND_DISPLAY
xvfb_resets=1
[ "${TRASSA_SOAK_NORESET:-0}" = 1 ] && xvfb_resets=0
start_xvfb "$work/xvfb.log" 1280x1024 || { echo "no Xvfb display could be started"; exit 1; }
export DISPLAY=$display
cp -r "$build/game" "$work/game"

# The load: plain busy loops, as many as asked, at the programs' own priority.
for _ in $(seq 1 "$load"); do
  (while :; do :; done) &
  busy+=($!)
done

# One start in slot SLOT (its own per-user folder, so the race lock of one
# start never stands in another's way): prints "window" or "failed WHY".
one_start() {
  local slot=$1 program=$2 log=$3 home=$work/home-$1 pid deadline result=""
  rm -rf "$home"
  mkdir -p "$home/trassa/Temp"
  chmod -R 700 "$home/trassa"
  printf 'Soak\r\n1\r\n10\r\n10' >"$home/trassa/Temp/buft.dat"
  (cd "$work/game" && XDG_DATA_HOME=$home exec setsid "./$program" >"$log" 2>&1) &
  pid=$!
  deadline=$((SECONDS + timeout))
  while [ -z "$result" ]; do
    if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
      result=window
    elif grep -q "Display mode cannot be changed" "$log" 2>/dev/null; then
      result="failed: mode error"
    elif ! kill -0 "$pid" 2>/dev/null; then
      result="failed: ended without a window"
    elif [ $SECONDS -ge $deadline ]; then
      result="failed: no window in ${timeout} s"
    else
      sleep 0.05
    fi
  done
  # The whole session goes: the level and an error box it may have forked.
  kill -KILL -- "-$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  echo "$result"
}

run_slot() {
  local slot=$1 n program log result
  for n in $(seq "$slot" "$at_once" "$starts"); do
    program=level_$(((n - 1) % 3 + 1)).dat
    log=$work/start-$n.log
    result=$(one_start "$slot" "$program" "$log")
    if [ "$result" = window ]; then
      echo "window" >>"$work/results-$slot"
      rm -f "$log"
    else
      echo "$result" >>"$work/results-$slot"
      echo "start $n ($program): $result; $(tail -n 3 "$log" | tr '\n' ' ')"
    fi
  done
}

began=$SECONDS
slots=()
for slot in $(seq 1 "$at_once"); do
  run_slot "$slot" &
  slots+=($!)
done
wait "${slots[@]}"
cat "$work"/results-* >"$work/results" 2>/dev/null
windows=$(grep -c '^window$' "$work/results")
total=$(wc -l <"$work/results")
resets=resetting; [ "$xvfb_resets" = 1 ] || resets="never resetting"
echo "windows $windows of $total starts ($((total - windows)) failed), load $load, $at_once at once, $resets server," \
  "$((SECONDS - began)) s, load average $(cut -d' ' -f1 /proc/loadavg)"
[ "$windows" -eq "$starts" ]
