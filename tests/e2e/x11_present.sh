#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the X11 presenter's picture test (x11_present_test) on an X server of
# its own, large enough for a 4x picture.
#
# Usage: x11_present.sh TEST_PROGRAM
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb).
set -uo pipefail
# shellcheck source=xvfb_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"

program=${1:?test program}
command -v Xvfb >/dev/null && command -v xdpyinfo >/dev/null || { echo "SKIPPED: no Xvfb"; exit 77; }
work=$(mktemp -d -t trassa-present-XXXXXX) || { echo "FAILED: no work folder in ${TMPDIR:-/tmp}" >&2; exit 1; }
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb "$work/xvfb.log" 3840x2160 || { echo "SKIPPED: no Xvfb display could be started"; exit 77; }
export DISPLAY=$display
unset SDL_VIDEODRIVER
export ASAN_OPTIONS=detect_leaks=0
"$program"
