#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start time and peak memory of the four programs under Xvfb with Mesa's
# software renderer: for each level program and for the launcher, RUNS
# starts (5 unless given) from process start to the first frame with content
# on the screen (bench/first_frame_probe), each program kept running for 1.5 s
# after that and its peak memory taken from /usr/bin/time -v.  Prints every
# run and the medians.  bench/README.md explains the figures.
#
# Usage: bench/start_time.sh BUILD_DIR [RUNS] [SCREEN]
#   BUILD_DIR holds game/ (the programs) and bench/first_frame_probe;
#   SCREEN is Xvfb's WIDTHxHEIGHT, 1280x1024 unless given.
# Exit 0 when every start showed content in time, 1 otherwise, 77 when a
# tool is missing.
set -uo pipefail
# shellcheck source=bench_setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/bench_setup.sh"

build=$(cd "${1:?build folder}" && pwd)
runs=${2:-5}
screen=${3:-1280x1024}
probe=$build/bench/first_frame_probe
bench_setup "$probe" start
levels_text=$(build_levels "$build") || exit 1
read -r -a levels <<<"$levels_text"
unset SDL_VIDEODRIVER
start_xvfb "$work/xvfb.log" "$screen" || { echo "no Xvfb display could be started"; exit 1; }
export DISPLAY=$display
cp -r "$build/game" "$work/game"
status=0

median() { sort -n | awk '{v[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

echo "screen $screen, $runs starts each"
for program in "${levels[@]/%/.dat}" game; do
  : >"$work/ms.txt"
  : >"$work/mb.txt"
  for run in $(seq 1 "$runs"); do
    # A fresh per-user folder; levels 2 and 3 find the hand-over file that
    # the level before them leaves.
    export XDG_DATA_HOME=$work/xdg-$program-$run
    mkdir -p "$XDG_DATA_HOME/trassa/Temp"
    chmod -R 700 "$XDG_DATA_HOME/trassa"
    printf 'Bench\r\n1\r\n10\r\n10' >"$XDG_DATA_HOME/trassa/Temp/buft.dat"
    line=$(cd "$work/game" && "$probe" 5000 1500 /usr/bin/time -v -o "$work/time.txt" "./$program" 2>/dev/null)
    ms=${line#first_frame_ms=}
    mb=$(awk -F': ' '/Maximum resident set size/ {printf "%.1f", $2 / 1024}' "$work/time.txt" 2>/dev/null)
    echo "$program run $run: first frame ${ms} ms, peak ${mb:-?} MB"
    if [ "$ms" = timeout ] || [ -z "$ms" ]; then status=1; else echo "$ms" >>"$work/ms.txt"; fi
    [ -n "$mb" ] && echo "$mb" >>"$work/mb.txt"
    sleep 0.3
  done
  echo "$program median: first frame $(median <"$work/ms.txt") ms, peak $(median <"$work/mb.txt") MB"
done
exit $status
