#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the screenshots that the game's metadata shows (packaging/screenshots)
# from the running game: plays the whole chain under Xvfb on a 640 x 480
# screen with tests/e2e/full_race.sh, which shoots the levels every few tenths
# of a second, then keeps the launcher's window, one frame of each level and
# the records table, and the name card, help and about panels; in Russian,
# then in English ("-en" after the name).  Of each level's frames it keeps the one with the most
# colour on the road ahead of the motorcycle: a car, the bridge, a barrier or
# an explosion rather than bare asphalt.
#
# Usage: tools/screenshots.sh [BUILD_FOLDER]
# BUILD_FOLDER (build-test unless given, as ./test.sh leaves it) must hold
# the game folder and the records_dump test helper.  Commit the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-test}" && pwd)
out=packaging/screenshots
mkdir -p "$out"

[ -s "$build/levels.txt" ] || { echo "no levels.txt in $build (configure it first)" >&2; exit 1; }
read -r -a levels <"$build/levels.txt"

# The share of strongly coloured pixels on the road right of the motorcycle
# (asphalt, kerbs and markings are grey).
colour_ahead() {
  convert "$1" -crop 440x130+200+295 +repage -colorspace HSL -channel G -separate \
    -threshold 35% -format '%[fx:mean]' info:
}

# Each language in turn: Russian (no language asked for) under the names the
# metadata shows, English with "-en" after them.
for language in ru en; do
  suffix="" ask=(-u LANGUAGE)
  [ "$language" = ru ] || suffix="-$language" ask=(LANGUAGE="$language" TRASSA_E2E_GAME_NAME=Trassa)
  log=$(mktemp /tmp/trassa-screenshots-XXXXXX.log)
  env -u LC_ALL -u LC_MESSAGES "${ask[@]}" LANG=C.UTF-8 \
    TRASSA_LEVELS="${levels[*]}" TRASSA_E2E_KEEP=1 TRASSA_E2E_SHOTS=1 TRASSA_E2E_SCREEN=640x480 \
    bash tests/e2e/full_race.sh "$build/game" "$build/tests/e2e/records_dump" | tee "$log"
  work=$(sed -n 's/^kept for a look: //p' "$log" | tail -n 1)
  rm -f "$log"
  [ -d "$work" ] || { echo "no pictures: the race did not keep its work folder" >&2; exit 1; }
  for level in "${levels[@]}"; do
    best="" best_score=-1
    for shot in "$work/first_${level}"_at_*.png "$work/first_$level.png"; do
      [ -f "$shot" ] || continue
      [ "$(identify -format '%wx%h' "$shot")" = 640x480 ] || continue
      score=$(colour_ahead "$shot")
      if awk -v a="$score" -v b="$best_score" 'BEGIN { exit !(a > b) }'; then best=$shot best_score=$score; fi
    done
    [ -n "$best" ] || { echo "no frame of $level in $work" >&2; exit 1; }
    convert "$best" -strip "$out/$level$suffix.png"
    echo "$level: $(basename "$best") (colour ahead $best_score)"
  done
  convert "$work/launcher.png" -strip "$out/launcher$suffix.png"
  convert "$work/records_2.png" -strip "$out/records$suffix.png"
  convert "$work/first_name_card.png" -strip "$out/name_card$suffix.png"
  convert "$work/help.png" -strip "$out/help$suffix.png"
  convert "$work/about.png" -strip "$out/about$suffix.png"
  rm -rf "$work"
done
ls -l "$out"
