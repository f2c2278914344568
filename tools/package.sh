#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of the game: a Release build (with the Debian
# build flags) in build-package/ or the folder given, then CPack.  With
# lintian installed, prints lintian's report on the package and fails when it
# reports an error.  The last line printed is the package's path.
# Usage: tools/package.sh [BUILD_FOLDER]
# Install the result with `sudo apt install ./build-package/package/trassa_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install_deps.sh package
build=${1:-build-package}

# The hardening and optimisation flags of Debian's own packages, with every
# hardening feature on (position-independent, immediate binding).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
# Given on every configure: the environment's flags count only on the first.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTRASSA_TESTS=OFF -DTRASSA_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_C_FLAGS="$(flags CFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(flags CXXFLAGS) $(flags CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$build" -j"${TRASSA_JOBS:-$(nproc)}"
rm -f "$build"/package/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/package/*.deb)
if command -v lintian >/dev/null; then
  # Warnings are printed; an error fails the build of the package.  lintian
  # leaves a cache file in TMPDIR: it gets a folder of its own, removed after.
  lintian_tmp=$(mktemp -d -t trassa-lintian-XXXXXX)
  trap 'rm -rf "$lintian_tmp"' EXIT
  TMPDIR=$lintian_tmp lintian --tag-display-limit 0 "$deb" || { echo "lintian reports errors on $deb" >&2; exit 1; }
fi
echo "$deb"
