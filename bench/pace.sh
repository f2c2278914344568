#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The levels' pace on a display without a GPU: each level ridden for SECONDS
# (10 unless given) under Xvfb with Mesa's software renderer at 1280x1024 and
# at 1920x1080, and with SDL's dummy video driver for comparison; then on
# each display one race of the first level with the finish shortcut and one of the
# whole 1200 m, whose wall times should agree.  bench/README.md explains the
# figures.
#
# Usage: bench/pace.sh BUILD_DIR [SECONDS]
#   BUILD_DIR holds bench/level_pace (a Release build with TRASSA_BENCH=ON).
# Prints one line per run.  Exit 0 when every run reported, 1 otherwise,
# 77 when Xvfb or /usr/bin/time is missing.
set -uo pipefail
# shellcheck source=bench_setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/bench_setup.sh"

build=${1:?build folder}
seconds=${2:-10}
pace=$build/bench/level_pace
bench_setup "$pace" pace
levels_text=$(build_levels "$build") || exit 1
read -r -a levels <<<"$levels_text"
status=0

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

for screen in 1280x1024 1920x1080; do
  start_xvfb "$work/xvfb.log" "$screen" || { echo "no Xvfb display could be started"; exit 1; }
  for level in "${levels[@]}"; do DISPLAY=$display run "xvfb-$screen" "$level" "$seconds"; done
  DISPLAY=$display run "xvfb-$screen" "${levels[0]}" race
  DISPLAY=$display run "xvfb-$screen" "${levels[0]}" full
  stop_xvfb
  xvfb_pid=""
done
for level in "${levels[@]}"; do SDL_VIDEODRIVER=dummy run dummy "$level" "$seconds"; done
SDL_VIDEODRIVER=dummy run dummy "${levels[0]}" race
SDL_VIDEODRIVER=dummy run dummy "${levels[0]}" full
exit $status
