#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# run_fuzz.sh <fuzzer> <seed corpus> <work folder> <seconds>
# Fuzzes on a fresh copy of the seed corpus inside <work folder>; any crash,
# leak or undefined behaviour makes the fuzzer, and so this script, fail and
# leaves the reproducer in <work folder>/artifacts.
set -eu
fuzzer=$1 seeds=$2 work=$3 seconds=$4
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
cp -R "$seeds"/. "$work/corpus/"
cd "$work"
exec "$fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$work/artifacts/" -print_final_stats=1 "$work/corpus"
