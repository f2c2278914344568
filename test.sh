#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything with AddressSanitizer + UndefinedBehaviorSanitizer and runs
# every test through ctest (unit suites, the end-to-end run under Xvfb and the
# short fuzzing runs), then the random and golden-race suites once more built
# with clang against libc++.  Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
tools/install_deps.sh test

jobs=$(nproc)
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRASSA_SANITIZE=ON >/dev/null
cmake --build build-test -j"$jobs"

if [ -f fuzz/CMakeLists.txt ]; then
  # libFuzzer needs clang; the fuzz targets get a build folder of their own.
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTRASSA_FUZZ=ON -DTRASSA_TESTS=OFF -DTRASSA_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j"$jobs" --target trassa_fuzz_all
fi

# A seed must mean the same race whatever C++ library the game is built
# with: the random generator's and the golden races' suites are built once
# more with clang and libc++ (GoogleTest too, from its sources) and must give
# the same numbers and hashes.  Only those two suites are built.
CC=clang CXX=clang++ cmake -S . -B build-libcxx -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DCMAKE_EXE_LINKER_FLAGS=-stdlib=libc++ \
  -DTRASSA_GTEST_SOURCE=/usr/src/googletest -DTRASSA_BENCH=OFF >/dev/null
cmake --build build-libcxx -j"$jobs" --target game_tests levels_tests

status=0
ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 600 || status=$?
if [ -f fuzz/CMakeLists.txt ]; then
  ctest --test-dir build-fuzz -L fuzz --output-on-failure -j"$jobs" --timeout 600 || status=$?
fi
ctest --test-dir build-libcxx -R '^(RandomTest|Golden)\.' --no-tests=error --output-on-failure -j"$jobs" --timeout 600 || status=$?
exit $status
