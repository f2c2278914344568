#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays the whole game as a new player would, under Xvfb with xdotool: the
# launcher from a fresh copy of the game folder, СТАРТ, a name with a Latin
# and a Cyrillic run, the card's СТАРТ, then in each level the finish
# shortcut "jum" with the throttle (Right) held until the level hands over,
# and at last the launcher again, whose records table must show the race.
# A second race from the launcher that level_3 started, played with the
# keyboard alone (not one pointer event), must then add its entry, the pair
# staying sorted by time; during it a second launcher is started and must
# leave the running race's files alone.  Each race leaves its replay beside
# the records, and `--check-replay` on each gives its entry's time.  The
# best row is then watched from the records panel to its end (the mark on
# screen, a pause by the watcher, F2, keys that must not drive), the launcher
# coming back with the panel open; the second row's race is watched and left
# with Esc in its second level; the records and their replays stay as they
# were.  Every window must carry the game's
# title (WM_NAME and _NET_WM_NAME, read with xprop), and F12 in the launcher
# and in the first level must save a screenshot of the right size.  The sound goes
# through SDL's disk driver into files, and SOUND_CHECK then hears the engine
# throughout each level and a burst at every crash (tests/e2e/sound_check.cpp).
#
# Usage: full_race.sh GAME_FOLDER RECORDS_DUMP [SOUND_CHECK]
#    or: full_race.sh --installed COMMAND WINDOW_CLASS GAME_FOLDER RECORDS_DUMP [SOUND_CHECK]
# The first form plays from a fresh copy of GAME_FOLDER, whose records pair
# lies beside the launcher.  The second plays an installed game in place:
# COMMAND starts the launcher in GAME_FOLDER, which the player cannot write,
# so the records must land in the per-user folder's "records" and the game
# folder must stay exactly as it was; the launcher's window must carry the
# class WINDOW_CLASS and an icon.  Without SOUND_CHECK the sound is not heard.
# With TRASSA_E2E_KEEP=1 the work folder (screenshots, logs) is kept; with
# TRASSA_E2E_SHOTS=1 the levels are also shot every few tenths of a second
# and the launcher with its help and about panels (tools/screenshots.sh
# picks from them); TRASSA_E2E_SCREEN sets the display's
# size (WIDTHxHEIGHT, 1024x768 unless given).
# TRASSA_LEVELS names the levels of a race in their order, as the build
# lists them ("level_1 level_2 level_3"; ctest sets it).
# Exit 0 passed, 1 failed (a program of the chain missing too), 77 skipped
# (a missing tool, named).
# Every wait has a deadline; every process started here, Xvfb and the
# programs of the chain included, is ended on the way out, also on failure.
set -uo pipefail
# shellcheck source=xvfb_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"
# shellcheck source=chain_helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/chain_helpers.sh"

installed=""
if [ "${1:-}" = --installed ]; then
  installed=${2:?the installed command}
  window_class=${3:?the class of the launcher window}
  shift 3
fi
game_src=${1:?game folder}
# Absolute: the script changes folders.
records_dump=$(readlink -f "${2:?records_dump program}")
sound_check=""
[ -n "${3:-}" ] && sound_check=$(readlink -f "$3")
read -r -a levels <<<"${TRASSA_LEVELS:-}"
# Each name has a Latin and a Cyrillic run.
first_name="Ivan Петров"
second_name="Анна Lee"

skip() { echo "SKIPPED: $*"; exit 77; }
fail() {
  echo "FAILED: $*" >&2
  [ -n "${work:-}" ] && our_processes >&2
  [ -n "${work:-}" ] && { keep_work=1; echo "kept for a look: $work" >&2; }
  exit 1
}

for tool in Xvfb xdotool xdpyinfo xprop import convert identify iconv setsid; do
  command -v "$tool" >/dev/null || skip "the tool '$tool' is not installed"
done
[ ${#levels[@]} -gt 0 ] || fail "TRASSA_LEVELS names no levels"
for f in game "${levels[@]/%/.dat}" ressc.dat resna.dat; do
  [ -e "$game_src/$f" ] || fail "the game folder $game_src has no $f"
done
[ -x "$records_dump" ] || fail "no records_dump at $records_dump"
[ -z "$sound_check" ] || [ -x "$sound_check" ] || fail "no sound_check at $sound_check"
if [ -n "$installed" ]; then
  [ -x "$installed" ] || fail "no installed command at $installed"
fi

# The whole run ends well inside ctest's timeout, so that it is this script,
# not a kill from outside, that ends what it started.
budget_end=$((SECONDS + 480))
within_budget() { [ $SECONDS -lt $budget_end ] || fail "over the run's time budget of 480 s${1:+ ($1)}"; }

work=$(mktemp -d -t trassa-e2e-XXXXXX) || { echo "FAILED: no work folder in ${TMPDIR:-/tmp}" >&2; exit 1; }
keep_work=${TRASSA_E2E_KEEP:-0}
chain_group=""
# Where the programs run from: a copy in the work folder, or the installed one.
game_dir=$work/game
[ -n "$installed" ] && game_dir=$(cd "$game_src" && pwd)

# Every process of ours: the launcher's process group (the levels and the
# launcher they start again stay in it), and anything whose program lies in
# the work folder, found by its id.
cleanup() {
  xdotool keyup Right >/dev/null 2>&1 || true
  end_our_processes
  stop_xvfb
  if [ "$keep_work" = 0 ]; then rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM

# --- a display of our own -------------------------------------------------
start_xvfb "$work/xvfb.log" "${TRASSA_E2E_SCREEN:-1024x768}" || skip "no Xvfb display could be started"
export DISPLAY=$display
note "display $DISPLAY"

# --- a fresh game folder and a fresh system folder -------------------------
export XDG_DATA_HOME=$work/xdg
mkdir -p "$XDG_DATA_HOME"
temp=$XDG_DATA_HOME/trassa/Temp
if [ -n "$installed" ]; then
  # A new player of an installed game.
  export HOME=$work/home
  mkdir -p "$HOME"
  records_dir=$XDG_DATA_HOME/trassa/records
  [ -w "$game_dir" ] && fail "the installed game folder $game_dir can be written by this player"
  [ -s "$game_dir/ressc.dat" ] || [ -s "$game_dir/resna.dat" ] && fail "the shipped records pair is not empty"
  game_before=$(ls -la --time-style=full-iso "$game_dir")
else
  cp -r "$game_src" "$work/game" || fail "cannot copy the game folder"
  : >"$work/game/ressc.dat"
  : >"$work/game/resna.dat"
  records_dir=$game_dir
fi
# Screenshots (F12) go to a pictures folder of the test's own.
export XDG_CONFIG_HOME=$work/config
pictures=$work/pictures
mkdir -p "$XDG_CONFIG_HOME"
printf 'XDG_PICTURES_DIR="%s"\n' "$pictures" >"$XDG_CONFIG_HOME/user-dirs.dirs"
# Leaks reported at exit by the X11 and D-Bus client libraries are not the
# game's; every other sanitizer finding still ends a program.
export ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER
# Every program writes what it played, and SDL's disk driver its output,
# into one folder (platform/audio/speaker.h).
export SDL_AUDIODRIVER=disk
export TRASSA_SOUND_TRACE=$work/sound
mkdir -p "$TRASSA_SOUND_TRACE"

shot() { import -window root "$work/$1.png" 2>/dev/null; }

click() {  # window x y, in the window's own coordinates
  xdotool mousemove --window "$1" "$2" "$3" && sleep 0.15 && xdotool click 1 && sleep 0.3
}
keys() {  # key names, pressed one after another on the focused window
  xdotool key --delay 150 "$@" && sleep 0.3
}

# F12 on the focused window: within a deadline the game's pictures folder
# holds one more PNG, of the given size.
screenshot() {  # what, WIDTHxHEIGHT
  local folder="$pictures/$game_name" before after newest size
  before=$(ls "$folder" 2>/dev/null | wc -l)
  xdotool key F12
  for _ in $(seq 1 50); do
    after=$(ls "$folder" 2>/dev/null | wc -l)
    [ "$after" -gt "$before" ] && break
    sleep 0.1
  done
  [ "$after" -gt "$before" ] || fail "F12 in $1 saved no screenshot in $folder"
  newest=$(ls -t "$folder" | head -n 1)
  size=$(identify -format '%wx%h' "$folder/$newest") || fail "$1: the screenshot $newest is no picture"
  [ "$size" = "$2" ] || fail "$1: the screenshot is $size, not $2"
  note "$1: F12 saved $newest, $size"
}

# The game's name as the windows' titles and the screenshots' folder spell
# it in the language the race runs in (TRASSA_E2E_GAME_NAME; Russian unless
# given).
game_name=${TRASSA_E2E_GAME_NAME:-Трасса}

# The window's title as the desktop shows it, both of its properties.
check_title() {  # window, title
  local p value
  for p in WM_NAME _NET_WM_NAME; do
    value=$(LC_ALL=C.UTF-8 xprop -id "$1" "$p")
    [ "${value#*= }" = "\"$2\"" ] || fail "window $1: $value, expected the title \"$2\""
  done
}

# --- the launcher -----------------------------------------------------------
if [ -n "$installed" ]; then
  # From elsewhere, as a menu entry starts it: the command finds the folder.
  cd "$work" || fail "no work folder"
  setsid "$installed" >"$work/game.log" 2>&1 &
else
  cd "$work/game" || fail "no game folder copy"
  setsid ./game >"$work/game.log" 2>&1 &
fi
launcher_pid=$!
chain_group=$launcher_pid
launcher_window=$(window_of "$launcher_pid" 20) || fail "the launcher showed no window (see $work/game.log)"
note "launcher window $launcher_window"
check_title "$launcher_window" "$game_name"
sleep 0.5
screenshot "the launcher" 562x452
sleep 0.5
import -window "$launcher_window" "$work/launcher.png" 2>/dev/null
if [ "${TRASSA_E2E_SHOTS:-0}" = 1 ]; then
  # The help and about panels too, each closed by its cross again.
  click "$launcher_window" 284 220
  import -window "$launcher_window" "$work/help.png" 2>/dev/null
  click "$launcher_window" 497 84
  click "$launcher_window" 284 276
  sleep 4  # the credits scroll up into view
  import -window "$launcher_window" "$work/about.png" 2>/dev/null
  click "$launcher_window" 433 74
fi
if [ -n "$installed" ]; then
  # The desktop ties the window to its menu entry by the class.
  class=$(xprop -id "$launcher_window" WM_CLASS)
  [ "$class" = "WM_CLASS(STRING) = \"$window_class\", \"$window_class\"" ] ||
    fail "the launcher's window class is '$class', the menu entry's is '$window_class'"
  xprop -id "$launcher_window" _NET_WM_ICON | grep -q 'Icon (64 x 64)' || fail "the launcher's window carries no 64 x 64 icon"
  note "launcher window class $window_class, with its icon"
fi

# A second launcher while a race runs: its start-up clean-up must leave the
# race's files in Temp alone (the race holds the player's race lock), so the
# race still finishes.  The second launcher is then ended.
second_launcher_during_race() {  # the running level's window
  local level_window=$1 before after pid
  before=$(ls -A "$temp" | sort | tr '\n' ' ')
  if [ -n "$installed" ]; then
    setsid "$installed" >>"$work/game.log" 2>&1 &
  else
    setsid ./game >>"$work/game.log" 2>&1 &
  fi
  pid=$!
  window_of "$pid" 20 >/dev/null || fail "the second launcher showed no window"
  sleep 0.5
  shot second_launcher
  after=$(ls -A "$temp" | sort | tr '\n' ' ')
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 1 50); do running "$pid" || break; sleep 0.1; done
  running "$pid" && kill -KILL "$pid" 2>/dev/null
  # The level runs only while its window is active: give it the focus back.
  xdotool windowfocus "$level_window" 2>/dev/null
  sleep 0.3
  [ "$before" = "$after" ] || fail "a second launcher changed the running race's files: '$before' became '$after'"
  note "a second launcher left the race's files alone: $after"
}

# The launcher a race's last level (or Esc) started again: sets
# launcher_pid and launcher_window, or fails with $1.
launcher_back() {
  launcher_pid=$(process_of "$game_dir/game" 30) || fail "$1"
  launcher_window=$(window_of "$launcher_pid" 20) || fail "$1 (no window)"
}

# One race from the open launcher ($launcher_pid, $launcher_window) with the
# name $1, by the mouse or (with "keys" as $3) by the keyboard alone;
# afterwards both name the launcher that level_3 started.
race() {
  local name=$1 tag=$2 by=${3:-mouse} level pid win deadline retyped typed
  sleep 0.5
  if [ "$by" = keys ]; then
    sleep 0.5
    keys Down Return                          # the menu's first entry, СТАРТ: the name card
  else
    click "$launcher_window" 284 108          # СТАРТ: the name card
  fi
  # The card opens with the last race's name, selected: typing replaces it.
  # A delay between keys lets the programs see the keyboard map that xdotool
  # changes for the Cyrillic letters.
  xdotool type --delay 150 "$name"
  sleep 0.3
  shot "${tag}_name_card"
  if [ "$by" = keys ]; then
    keys Return                               # Return in the name starts the race
  else
    click "$launcher_window" 286 294          # the card's СТАРТ
  fi

  for _ in $(seq 1 50); do [ -s "$temp/buft.dat" ] && break; sleep 0.1; done
  [ -f "$temp/buft.dat" ] || fail "$tag: no buft.dat in $temp after the start"
  typed=$(iconv -f CP1251 -t UTF-8 "$temp/buft.dat" | tr -d '\r\n')
  [ "$typed" = "$name" ] || fail "$tag: buft.dat holds the name '$typed', typed was '$name'"
  note "$tag: buft.dat holds '$typed'"
  # It ends once the click handler has returned; a loaded machine may take a
  # few seconds over a sanitized program's exit.
  for _ in $(seq 1 300); do running "$launcher_pid" || break; sleep 0.1; done
  running "$launcher_pid" && fail "$tag: the launcher did not end within 30 s of the start"

  for level in "${levels[@]}"; do
    pid=$(process_of "$temp/$level.exe" 60) || fail "$tag: $level did not start"
    win=$(window_of "$pid" 30) || fail "$tag: $level showed no window"
    note "$tag: $level runs as $pid, window $win"
    check_title "$win" "$game_name — ${level#level_}"
    # In the second race, while the second level runs.
    [ "$tag" = second ] && [ "$level" = "${levels[1]:-}" ] && second_launcher_during_race "$win"
    [ "$by" = keys ] || xdotool mousemove 512 384
    sleep 1
    shot "${tag}_${level}"
    [ "$tag" = first ] && [ "$level" = "${levels[0]}" ] && screenshot "$level" 640x480
    xdotool keyup Right
    xdotool type --delay 120 jum
    xdotool keydown Right
    deadline=$((SECONDS + 90))
    retyped=$((SECONDS + 45))
    while running "$pid"; do
      within_budget "$tag: $level"
      if [ $SECONDS -ge $deadline ]; then
        shot "${tag}_${level}_stuck"
        fail "$tag: $level did not hand over within 90 s (see ${tag}_${level}_stuck.png)"
      fi
      # The last level shoots its barriers down.
      [ "$level" = "${levels[-1]}" ] && xdotool key space
      # A shortcut lost in the window's start-up is typed once more.
      if [ $SECONDS -ge $retyped ]; then xdotool type --delay 120 jum; retyped=$((SECONDS + 1000)); fi
      [ "${TRASSA_E2E_SHOTS:-0}" = 1 ] && shot "${tag}_${level}_at_$SECONDS.$RANDOM"
      sleep 0.3
    done
    xdotool keyup Right
    note "$tag: $level handed over"
  done

  launcher_back "$tag: ${levels[-1]} did not start the launcher again"
  note "$tag: launcher back as $launcher_pid"
  check_title "$launcher_window" "$game_name"
}

# The records panel on screen, as a screenshot of the launcher's window; by
# the mouse, or by the keyboard with "keys" as $2.
open_records() {
  sleep 1
  if [ "${2:-mouse}" = keys ]; then
    keys Down Down Return                     # РЕЗУЛЬТАТЫ
  else
    click "$launcher_window" 284 164          # РЕЗУЛЬТАТЫ
  fi
  sleep 0.5
  import -window "$launcher_window" "$work/$1.png" || fail "no screenshot of the records"
}
close_records() { click "$launcher_window" 282 363; }  # the panel's ОТМЕНА

# Distinct colours in a grid cell of a records screenshot.  The grid lies at
# 8, 64 of the records panel (117, 56), inside a 2-pixel frame; columns of
# 42, 155 and 102 and rows of 20 pixels with 1-pixel lines.  Text gives many
# colours (smoothed glyphs); an empty cell, selected or not, one.
cell_colours() {  # screenshot, column (1 name, 2 time), row
  local x=$((117 + 8 + 2 + 2)) w=151
  [ "$2" = 2 ] && { x=$((x + 156)); w=98; }
  x=$((x + 43))
  local y=$((56 + 64 + 2 + $3 * 21 + 2))
  convert "$work/$1.png" -crop "${w}x16+$x+$y" +repage -format '%k' info:
}

# Rows 0 .. $2 - 1 show a name and a time, row $2 is blank.
check_grid() {
  local shot=$1 filled=$2 row c
  for ((row = 0; row < filled; row++)); do
    for c in 1 2; do
      [ "$(cell_colours "$shot" $c $row)" -gt 4 ] || fail "$shot.png: row $((row + 1)) column $c is blank"
    done
  done
  c=$(cell_colours "$shot" 1 "$filled")
  [ "$c" -le 2 ] || fail "$shot.png: row $((filled + 1)) is not blank ($c colours)"
  note "$shot.png: $filled filled rows, then a blank one"
}


# --- first race: one entry ---------------------------------------------------------
race "$first_name" first
open_records records_1
check_grid records_1 1
list=$(entries)
note "records in $records_dir: $(echo $list)"
[ "$(printf '%s\n' "$list" | grep -c .)" = 1 ] || fail "after the first race expected one entry, found: $list"
[ "$(name_of "$list" 1)" = "$first_name" ] || fail "the entry's name is '$(name_of "$list" 1)', typed was '$first_name'"
first_score=$(score_of "$list" 1)
score_ok "$first_score" || fail "the entry's score line '$first_score' is not MMSSTT"
close_records

# --- the first race's sound: every program of it has ended by now ----------
if [ -n "$sound_check" ]; then
  "$sound_check" "$TRASSA_SOUND_TRACE" || fail "the race's sound (traces and output in $TRASSA_SOUND_TRACE)"
  note "the first race's sound is as it should be"
fi

# --- second race from the launcher level_3 started: two entries, sorted -----------
race "$second_name" second keys
open_records records_2 keys
check_grid records_2 2
list=$(entries)
note "records in $records_dir: $(echo $list)"
[ "$(printf '%s\n' "$list" | grep -c .)" = 2 ] || fail "after the second race expected two entries, found: $list"
s1=$(score_of "$list" 1)
s2=$(score_of "$list" 2)
score_ok "$s1" && score_ok "$s2" || fail "score lines '$s1', '$s2' are not MMSSTT"
[ "$s1" -le "$s2" ] || fail "the records are not sorted: $s1 before $s2"
names="$(name_of "$list" 1)|$(name_of "$list" 2)"
case "$names" in
  "$first_name|$second_name" | "$second_name|$first_name") ;;
  *) fail "the entries' names are $names" ;;
esac
printf '%s\n' "$list" | grep -q "^$first_score"$'\t'"$first_name\$" || fail "the first race's entry changed: $list"
# --- the replays: one for each race, checked, then watched --------------------
replays_dir=$records_dir/replays
replays=$(cd "$replays_dir" 2>/dev/null && ls) || fail "no replays folder beside the records in $records_dir"
[ "$(printf '%s\n' "$replays" | grep -c '^[0-9]\{10\}\.replay$')" = 2 ] || fail "expected a replay of each race, found: $replays"
for f in $replays; do
  # From the replays' folder, by a name relative to it (the installed
  # command changes into the game folder).
  if [ -n "$installed" ]; then
    out=$(cd "$replays_dir" && "$installed" --check-replay "$f" 2>&1) || fail "--check-replay $f: $out"
  else
    out=$(cd "$replays_dir" && "$game_dir/game" --check-replay "$f" 2>&1) || fail "--check-replay $f: $out"
  fi
  recorded=$(sed -n 's/^recorded *//p' <<<"$out" | tr -d :)
  reproduced=$(sed -n 's/^reproduced *//p' <<<"$out" | tr -d :)
  [ -n "$recorded" ] && [ "$recorded" = "$reproduced" ] || fail "--check-replay $f printed '$out'"
  printf '%s\n' "$list" | grep -q "^$recorded"$'\t' || fail "--check-replay $f gives $recorded, no time of the table: $list"
  note "--check-replay $f: $recorded, a time of the table"
done
pair_before=$(cat "$records_dir/ressc.dat" "$records_dir/resna.dat" | od -An -tx1)

# Watches the race of a row of the records panel (0 the best): clicks it,
# and follows the levels; with "esc" as $3 leaves in the level named $4.
watch() {
  local row=$1 tag=$2 leave=${3:-} leave_in=${4:-} level pid win watch_file crop
  open_records "${tag}_records"
  click "$launcher_window" 200 $((56 + 64 + 2 + row * 21 + 10))
  for level in "${levels[@]}"; do
    pid=$(process_of "$temp/$level.exe" 60) || fail "$tag: $level did not start"
    [ -s "$temp/watch.dat" ] || fail "$tag: $level runs without the watch file"
    # What the screen shows instead (an error box, say) is kept for a look.
    win=$(window_of "$pid" 30) || { shot "${tag}_${level}_no_window"; fail "$tag: $level showed no window (see ${tag}_${level}_no_window.png)"; }
    note "$tag: $level plays the replay as $pid"
    xdotool mousemove 512 384
    sleep 0.7
    shot "${tag}_${level}"
    # The mark in the picture's corner (the picture lies centred on the
    # screen): white letters with a black shadow, over the sky that has
    # neither.
    for colour in white black; do
      crop=$(convert "$work/${tag}_${level}.png" -crop 200x22+192+144 +repage -fill gray50 +opaque "$colour" \
        -fill white -opaque "$colour" -fill black -opaque gray50 -format '%[fx:round(mean*w*h)]' info:)
      [ "$crop" -gt 20 ] || fail "$tag: $level shows no replay mark, $crop $colour pixels (${tag}_${level}.png)"
    done
    if [ "$leave" = esc ] && [ "$level" = "$leave_in" ]; then
      keys Escape
      for _ in $(seq 1 100); do running "$pid" || break; sleep 0.1; done
      running "$pid" && fail "$tag: Esc did not end the watched $level"
      note "$tag: left with Esc in $level"
      break
    fi
    if [ "$level" = "${levels[0]}" ]; then
      # The watcher holds the replay and lets it go; his keys do not drive.
      keys p
      shot "${tag}_held"
      keys p
      # F2 mutes and unmutes while watching, as in a race.
      keys F2
      for _ in $(seq 1 30); do grep -qx 'mute=1' "$XDG_DATA_HOME/trassa/settings.ini" && break; sleep 0.1; done
      grep -qx 'mute=1' "$XDG_DATA_HOME/trassa/settings.ini" || fail "$tag: F2 did not mute the watched $level"
      keys F2
      for _ in $(seq 1 30); do grep -qx 'mute=0' "$XDG_DATA_HOME/trassa/settings.ini" && break; sleep 0.1; done
      grep -qx 'mute=0' "$XDG_DATA_HOME/trassa/settings.ini" || fail "$tag: F2 did not unmute the watched $level"
      xdotool keydown Up
    fi
    deadline=$((SECONDS + 90))
    while running "$pid"; do
      within_budget "$tag: $level"
      [ $SECONDS -lt $deadline ] || fail "$tag: the watched $level did not end within 90 s"
      [ "${TRASSA_E2E_SHOTS:-0}" = 1 ] && shot "${tag}_${level}_at_$SECONDS.$RANDOM"
      sleep 0.3
    done
    xdotool keyup Up
    note "$tag: $level ended"
  done
  launcher_back "$tag: no launcher after the watched race"
  sleep 1
  import -window "$launcher_window" "$work/${tag}_back.png" || fail "no screenshot of the launcher"
  # Back with the records panel open, as it was left.
  check_grid "${tag}_back" 2
  [ "$(cat "$records_dir/ressc.dat" "$records_dir/resna.dat" | od -An -tx1)" = "$pair_before" ] ||
    fail "$tag: watching changed the records"
  [ "$(cd "$replays_dir" && ls)" = "$replays" ] || fail "$tag: watching changed the replays: $(ls "$replays_dir")"
  [ -e "$temp/watch.dat" ] && fail "$tag: the launcher left the watch file in Temp"
  note "$tag: the launcher is back with the records panel, the records as they were"
  close_records
}
# TRASSA_E2E_WATCH_BEST=0 leaves out the watch of the best row to its end
# (a run in another language, which the watch left with Esc already shows).
[ "${TRASSA_E2E_WATCH_BEST:-1}" = 0 ] || watch 0 watch_best
watch 1 watch_left esc "${levels[1]:-${levels[0]}}"

if [ -z "$installed" ]; then
  # A game folder the player can write keeps its records, and only there.
  [ -e "$XDG_DATA_HOME/trassa/records" ] && fail "a records folder was made in the per-user folder"
else
  [ "$(ls -la --time-style=full-iso "$game_dir")" = "$game_before" ] || fail "the installed game folder changed"
  leftovers=$(ls "$records_dir" | grep -v -x -e ressc.dat -e resna.dat -e records.lock -e replays)
  [ -z "$leftovers" ] || fail "the records folder holds more than the pair, its lock file and the replays: $leftovers"
  [ "$(stat -c %a "$records_dir/records.lock")" = 600 ] || fail "the records' lock file opens to others"
fi
note "passed: two races, records $(echo $list)"
[ "$keep_work" = 0 ] || echo "kept for a look: $work"
exit 0
