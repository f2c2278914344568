#!/usr/bin/env bash
# The levels' pace on a display without a GPU: each level ridden for SECONDS
# (10 unless given) under Xvfb with Mesa's software renderer at 1280x1024 and
# at 1920x1080, and with SDL's dummy video driver for comparison; then one
# race with the finish shortcut on each display, whose wall times should
# agree.  bench/README.md explains the figures.
#
# Usage: bench/pace.sh BUILD_DIR [SECONDS]
#   BUILD_DIR holds bench/level_pace (a Release build with TRASSA_BENCH=ON).
# Prints one line per run.  Exit 0 when every run reported, 1 otherwise,
# 77 when Xvfb or /usr/bin/time is missing.
set -uo pipefail
# shellcheck source=../tests/e2e/xvfb_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/xvfb_display.sh"

build=${1:?build folder}
seconds=${2:-10}
pace=$build/bench/level_pace
[ -x "$pace" ] || { echo "no $pace (configure with TRASSA_BENCH=ON)" >&2; exit 1; }
for tool in Xvfb xdpyinfo /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: '$tool' is not installed"; exit 77; }
done

work=$(mktemp -d /tmp/trassa-pace-XXXXXX)
trap 'stop_xvfb; rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0
# Mesa's software renderer, as on a machine without a GPU.
export LIBGL_ALWAYS_SOFTWARE=1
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

for screen in 1280x1024x24 1920x1080x24; do
  start_xvfb 251 300 "$work/xvfb.log" "$screen" || { echo "no Xvfb display could be started"; exit 1; }
  for level in 1 2 3; do DISPLAY=$display run "xvfb-${screen%x24}" "$level" "$seconds"; done
  DISPLAY=$display run "xvfb-${screen%x24}" 1 race
  DISPLAY=$display run "xvfb-${screen%x24}" 1 full
  stop_xvfb
  xvfb_pid=""
done
for level in 1 2 3; do SDL_VIDEODRIVER=dummy run dummy "$level" "$seconds"; done
SDL_VIDEODRIVER=dummy run dummy 1 race
SDL_VIDEODRIVER=dummy run dummy 1 full
exit $status
