#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything with AddressSanitizer + UndefinedBehaviorSanitizer and runs
# every test through ctest (unit suites, the end-to-end run under Xvfb and the
# short fuzzing runs), then the random and golden-race suites once more built
# with clang against libc++, and at last the package tests once more from a
# copy of this checkout that only its owner may enter, under a path with a
# space.  Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
tools/install_deps.sh test

jobs=$(nproc)
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRASSA_SANITIZE=ON >/dev/null
cmake --build build-test -j"$jobs"

# libFuzzer needs clang; the fuzz targets get a build folder of their own.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTRASSA_FUZZ=ON -DTRASSA_TESTS=OFF -DTRASSA_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target trassa_fuzz_all

# A seed must mean the same race whatever C++ library the game is built
# with: the random generator's and the golden races' suites are built once
# more with clang and libc++ (GoogleTest too, from its sources) and must give
# the same numbers and hashes.  Only those two suites are built.
CC=clang CXX=clang++ cmake -S . -B build-libcxx -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
  -DTRASSA_GTEST_SOURCE=/usr/src/googletest -DTRASSA_BENCH=OFF >/dev/null
cmake --build build-libcxx -j"$jobs" --target game_tests levels_tests

status=0
# The unit suites first, then the end-to-end tests (the real programs under
# Xvfb) a few at once beside nothing else; the package tests run below,
# from a private copy of the checkout.
ctest --test-dir build-test -LE 'package|e2e' --output-on-failure -j"$jobs" --timeout 600 || status=$?
ctest --test-dir build-test -L e2e -LE package --output-on-failure -j"$jobs" --timeout 600 || status=$?
ctest --test-dir build-fuzz -L fuzz --output-on-failure -j"$jobs" --timeout 600 || status=$?
ctest --test-dir build-libcxx -R '^(RandomTest|Golden)\.' --no-tests=error --output-on-failure -j"$jobs" --timeout 600 || status=$?

# The tests must pass wherever the game is cloned.  The package tests, which
# play the installed game as another account when run as root, run only
# from a copy of this checkout (its committed and uncommitted files, as they
# are now) in a folder of mode 0700, as mktemp makes it, below a name with a
# space; a Release build there, of what those tests need only.
private=$(mktemp -d -t trassa-private-XXXXXX)
trap 'rm -rf "$private"' EXIT
copy="$private/a checkout"
mkdir "$copy"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -C "$copy" -xf -
else
  tar --exclude=./build --exclude='./build-*' -cf - . | tar -C "$copy" -xf -
fi
cmake -S "$copy" -B "$copy/build" -DCMAKE_BUILD_TYPE=Release -DTRASSA_BENCH=OFF >/dev/null
cmake --build "$copy/build" -j"$jobs" --target package_tests_programs
ctest --test-dir "$copy/build" -L package --no-tests=error --output-on-failure --timeout 900 || status=$?
exit $status
