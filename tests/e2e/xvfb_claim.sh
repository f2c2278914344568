#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# start_xvfb keeps only a display that its own server holds.  Here another
# program's server comes up on the number start_xvfb picked just before its
# own, which then ends as Xvfb does when it finds the number taken, while
# the other server answers on that number: start_xvfb must not hand out
# that display (its owner may end it at any moment, and every program of
# the test would lose its screen) but take the next free number with a
# server of its own.
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb or xdpyinfo).
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=xvfb_display.sh
source "$here/xvfb_display.sh"

for tool in Xvfb xdpyinfo; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: '$tool' is not installed"; exit 77; }
done
real_xvfb=$(command -v Xvfb)
work=$(mktemp -d "${TMPDIR:-/tmp}/trassa-xvfb-claim-XXXXXX")
other_pid=""
cleanup() {
  stop_xvfb
  if [ -n "$other_pid" ]; then kill "$other_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# The stand-in for Xvfb, first on PATH.  Its first start plays the race: the
# other program's server starts on the same number, and the stand-in ends a
# little later as a server that lost the number.  Later starts are Xvfb.
mkdir "$work/bin"
cat >"$work/bin/Xvfb" <<EOF
#!/bin/sh
if [ ! -e "$work/raced" ]; then
  : >"$work/raced"
  "$real_xvfb" "\$@" >"$work/other.log" 2>&1 &
  echo \$! >"$work/other.pid"
  sleep 2
  echo "Server is already active for display" >&2
  exit 1
fi
exec "$real_xvfb" "\$@"
EOF
chmod +x "$work/bin/Xvfb"

PATH=$work/bin:$PATH start_xvfb 471 480 "$work/xvfb.log" || fail "no display was started"
[ -s "$work/other.pid" ] || fail "the race was not played (no other server)"
other_pid=$(cat "$work/other.pid")
n=${display#:}
[ "$(tr -d ' \n' <"/tmp/.X$n-lock")" = "$xvfb_pid" ] || fail "display $display is held by another server, not by ours ($xvfb_pid)"
kill -0 "$xvfb_pid" 2>/dev/null || fail "our server $xvfb_pid has ended"
DISPLAY=$display xdpyinfo >/dev/null 2>&1 || fail "display $display does not answer"
echo "display $display, the other server (pid $other_pid) kept its own number"
