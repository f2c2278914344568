#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The levels' pace on a display without a GPU: each level ridden for SECONDS
# (10 unless given) under Xvfb with Mesa's software renderer at 1280x1024 and
# at 3840x2160, once more at 1280x1024 while every core but one is kept busy
# by other work, under a headless weston (SDL's Wayland driver) and with
# SDL's dummy video driver for comparison; then on each display one race of
# the first level with the finish shortcut and one of the whole 1200 m,
# whose wall times should agree.  The sound plays through SDL's disk driver
# into /dev/null, paced like a sound card.  The display server's CPU is
# reported beside ours.  bench/README.md explains the figures.
#
# Usage: bench/pace.sh BUILD_DIR [SECONDS] [ONLY]
#   BUILD_DIR holds bench/level_pace (a Release build with TRASSA_BENCH=ON)
#   and tools/wayland/weston_keys.so (built where libweston-10-dev is);
#   ONLY, when given, runs one group: xvfb-1280x1024, xvfb-3840x2160, loaded,
#   wayland or dummy.
# Prints one line per run.  Exit 0 when every run reported, 1 otherwise,
# 77 when Xvfb or /usr/bin/time is missing.
set -uo pipefail
# shellcheck source=bench_setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/bench_setup.sh"
# shellcheck source=../tests/e2e/weston_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/weston_display.sh"

build=${1:?build folder}
seconds=${2:-10}
only=${3:-}
pace=$build/bench/level_pace
bench_setup "$pace" pace
levels_text=$(build_levels "$build") || exit 1
read -r -a levels <<<"$levels_text"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
status=0
busy_pids=()

wanted() { [ -z "$only" ] || [ "$only" = "$1" ]; }

# run LABEL ARGS...: one run of level_pace under /usr/bin/time -v.
run() {
  local label=$1 line peak
  shift
  line=$(/usr/bin/time -v -o "$work/time.txt" "$pace" "$@" 2>"$work/stderr.txt" | tail -n 1)
  peak=$(awk -F': ' '/Maximum resident set size/ {printf "%.1f", $2 / 1024}' "$work/time.txt")
  if [ -z "$line" ]; then
    echo "$label: no report (see below)"; tail -n 5 "$work/stderr.txt"; status=1
  else
    echo "$label level=$1 $line time_v_peak_mb=$peak"
  fi
}

# Every core but one busy with plain arithmetic, at the game's own priority,
# each loop in a session of its own as another program's work would be.
start_busy() {
  local n
  for n in $(seq 2 "$(nproc)"); do
    setsid sh -c 'while :; do :; done' &
    busy_pids+=($!)
  done
}
stop_busy() {
  [ ${#busy_pids[@]} -eq 0 ] && return
  kill "${busy_pids[@]}" 2>/dev/null
  wait "${busy_pids[@]}" 2>/dev/null
  busy_pids=()
}
trap 'stop_busy; stop_xvfb; stop_weston; rm -rf "$work"' EXIT

# xvfb_runs LABEL SCREEN RACES: every level, and with RACES=1 the two races.
xvfb_runs() {
  local label=$1 screen=$2 races=$3 level
  start_xvfb "$work/xvfb.log" "$screen" || { echo "no Xvfb display could be started"; exit 1; }
  for level in "${levels[@]}"; do DISPLAY=$display PACE_SERVER_PID=$xvfb_pid run "$label" "$level" "$seconds"; done
  if [ "$races" = 1 ]; then
    DISPLAY=$display PACE_SERVER_PID=$xvfb_pid run "$label" "${levels[0]}" race
    DISPLAY=$display PACE_SERVER_PID=$xvfb_pid run "$label" "${levels[0]}" full
  fi
  stop_xvfb
  xvfb_pid=""
}

wanted xvfb-1280x1024 && xvfb_runs xvfb-1280x1024 1280x1024 1
wanted xvfb-3840x2160 && xvfb_runs xvfb-3840x2160 3840x2160 1
if wanted loaded; then
  start_busy
  echo "loaded: $(( $(nproc) - 1 )) busy loops, load $(cut -d' ' -f1 /proc/loadavg) before"
  xvfb_runs "loaded-$(( $(nproc) - 1 ))-busy" 1280x1024 0
  stop_busy
fi
if wanted wayland; then
  module=$(cd "$build" && pwd)/tools/wayland/weston_keys.so
  if ! command -v weston >/dev/null || [ ! -f "$module" ]; then
    echo "wayland: skipped (no weston, or no $module: tools/install_deps.sh test, then reconfigure)"
  elif ! start_weston "$module" "$work/weston" 1280x1024; then
    echo "wayland: weston did not start"; tail -n 5 "$work/weston/weston.log"; status=1
  else
    for level in "${levels[@]}"; do
      SDL_VIDEODRIVER=wayland PACE_SERVER_PID=$weston_pid run wayland-1280x1024 "$level" "$seconds"
    done
    SDL_VIDEODRIVER=wayland PACE_SERVER_PID=$weston_pid run wayland-1280x1024 "${levels[0]}" race
    stop_weston
  fi
fi
if wanted dummy; then
  for level in "${levels[@]}"; do SDL_VIDEODRIVER=dummy run dummy "$level" "$seconds"; done
  SDL_VIDEODRIVER=dummy run dummy "${levels[0]}" race
  SDL_VIDEODRIVER=dummy run dummy "${levels[0]}" full
fi
exit $status
