#!/usr/bin/env bash
# Builds everything with AddressSanitizer + UndefinedBehaviorSanitizer and runs
# every test through ctest (unit suites, the end-to-end run under Xvfb and the
# short fuzzing runs).  Exits non-zero on any failure.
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

status=0
ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 600 || status=$?
if [ -f fuzz/CMakeLists.txt ]; then
  ctest --test-dir build-fuzz -L fuzz --output-on-failure -j"$jobs" --timeout 600 || status=$?
fi
exit $status
