#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the virtual-controller race (controller_race_test) on an X server of
# its own, so the level window, SDL's event queue and the level's loop are
# the real ones.  With a screenshot path as a second argument, a picture of
# the window is taken a few seconds in (for a look by hand).
#
# Usage: controller_race.sh TEST_PROGRAM [SCREENSHOT.png]
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb).
set -uo pipefail
# shellcheck source=xvfb_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"

program=${1:?test program}
screenshot=${2:-}

command -v Xvfb >/dev/null && command -v xdpyinfo >/dev/null || { echo "SKIPPED: no Xvfb"; exit 77; }
work=$(mktemp -d -t trassa-pad-XXXXXX) || { echo "FAILED: no work folder in ${TMPDIR:-/tmp}" >&2; exit 1; }
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb "$work/xvfb.log" || { echo "SKIPPED: no Xvfb display could be started"; exit 77; }
export DISPLAY=$display
unset SDL_VIDEODRIVER
# Mesa and the X client libraries keep buffers to the end of the process.
export ASAN_OPTIONS=detect_leaks=0
if [ -n "$screenshot" ]; then
  (sleep 4; import -window root "$screenshot") &
fi
"$program"
