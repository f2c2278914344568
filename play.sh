#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the game (Release) and starts it from its game folder.
set -euo pipefail
cd "$(dirname "$0")"
tools/install_deps.sh play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTRASSA_TESTS=OFF -DTRASSA_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)"
cd build/game
if [ -x ./game ]; then
  exec ./game
elif [ -x ./level_1.dat ]; then
  exec ./level_1.dat
else
  echo "Built; no program to start yet."
fi
