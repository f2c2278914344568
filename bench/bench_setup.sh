# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts that run the game under Xvfb.
# shellcheck source=../tests/e2e/xvfb_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/xvfb_display.sh"

# bench_setup PROGRAM TAG: exits unless PROGRAM (a benchmark program of the
# build) is there (1) and Xvfb, xdpyinfo and /usr/bin/time are (77); makes
# the work folder $work (removed on exit, with the Xvfb started here) and
# sets up Mesa's software renderer, as on a machine without a GPU.
# build_levels BUILD_DIR: the build's levels, as its levels.txt lists them.
build_levels() {
  [ -s "$1/levels.txt" ] || { echo "no levels.txt in $1 (configure it first)" >&2; exit 1; }
  cat "$1/levels.txt"
}

bench_setup() {
  [ -x "$1" ] || { echo "no $1 (configure with TRASSA_BENCH=ON)" >&2; exit 1; }
  local tool
  for tool in Xvfb xdpyinfo /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: '$tool' is not installed"; exit 77; }
  done
  work=$(mktemp -d "/tmp/trassa-$2-XXXXXX")
  trap 'stop_xvfb; rm -rf "$work"' EXIT
  export ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1
}
