#!/usr/bin/env bash
# Plays the whole game as a new player would, under Xvfb with xdotool: the
# launcher from a fresh copy of the game folder, СТАРТ, a name with a Latin
# and a Cyrillic run, the card's СТАРТ, then in each level the finish
# shortcut "jum" with the throttle (Right) held until the level hands over,
# and at last the launcher again, whose records table must show the race.
# A second race from the launcher that level_3 started must then add its
# entry, the pair staying sorted by time; during it a second launcher is
# started and must leave the running race's files alone.
#
# Usage: full_race.sh GAME_FOLDER RECORDS_DUMP
# With TRASSA_E2E_KEEP=1 the work folder (screenshots, logs) is kept.
# Exit 0 passed, 1 failed, 77 skipped (a missing program or tool, named).
# Every wait has a deadline; every process started here, Xvfb and the
# programs of the chain included, is ended on the way out, also on failure.
set -uo pipefail
# shellcheck source=xvfb_display.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb_display.sh"

game_src=${1:?game folder}
records_dump=${2:?records_dump program}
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
note() { echo "[$(date +%T)] $*"; }
# Whether a process runs.  A program that ended stays a zombie until it is
# reaped, and a launcher or level whose parent ended first is reaped by
# whatever adopts it, which may take its time: a zombie has ended.
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}
# What of ours still runs, for a failure's report.
our_processes() {
  local p exe
  echo "processes from $work:"
  for p in /proc/[0-9]*; do
    exe=$(readlink "$p/exe" 2>/dev/null) || continue
    case "$exe" in "$work"/*) echo "  ${p#/proc/} $exe $(awk '{print $3}' "$p/stat" 2>/dev/null)" ;; esac
  done
  [ -f "$work/game.log" ] && { echo "programs' output:"; tail -n 20 "$work/game.log"; }
}

for tool in Xvfb xdotool xdpyinfo import convert iconv setsid; do
  command -v "$tool" >/dev/null || skip "the tool '$tool' is not installed"
done
for f in game level_1.dat level_2.dat level_3.dat ressc.dat resna.dat; do
  [ -e "$game_src/$f" ] || skip "the game folder $game_src has no $f (a link of the program chain is not built)"
done
[ -x "$records_dump" ] || skip "no records_dump at $records_dump"

# The whole run ends well inside ctest's timeout, so that it is this script,
# not a kill from outside, that ends what it started.
budget_end=$((SECONDS + 330))
within_budget() { [ $SECONDS -lt $budget_end ] || fail "over the run's time budget of 330 s${1:+ ($1)}"; }

work=$(mktemp -d /tmp/trassa-e2e-XXXXXX)
keep_work=${TRASSA_E2E_KEEP:-0}
chain_group=""

# Every process of ours: the launcher's process group (the levels and the
# launcher they start again stay in it), and anything whose program lies in
# the work folder, found by its id.
cleanup() {
  xdotool keyup Right >/dev/null 2>&1 || true
  if [ -n "$chain_group" ]; then kill -TERM -- "-$chain_group" 2>/dev/null || true; fi
  local p exe
  for p in /proc/[0-9]*; do
    exe=$(readlink "$p/exe" 2>/dev/null) || continue
    case "$exe" in "$work"/*) kill -KILL "${p#/proc/}" 2>/dev/null || true ;; esac
  done
  if [ -n "$chain_group" ]; then sleep 0.3; kill -KILL -- "-$chain_group" 2>/dev/null || true; fi
  stop_xvfb
  if [ "$keep_work" = 0 ]; then rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM

# --- a display of our own -------------------------------------------------
start_xvfb 90 160 "$work/xvfb.log" || skip "no Xvfb display could be started"
export DISPLAY=$display
note "display $DISPLAY"

# --- a fresh game folder and a fresh system folder -------------------------
cp -r "$game_src" "$work/game" || fail "cannot copy the game folder"
: >"$work/game/ressc.dat"
: >"$work/game/resna.dat"
export XDG_DATA_HOME=$work/xdg
mkdir -p "$XDG_DATA_HOME"
temp=$XDG_DATA_HOME/trassa/Temp
# Leaks reported at exit by the X11 and D-Bus client libraries are not the
# game's; every other sanitizer finding still ends a program.
export ASAN_OPTIONS=detect_leaks=0
unset SDL_VIDEODRIVER

shot() { import -window root "$work/$1.png" 2>/dev/null; }

# The id of the visible window of a process, within a deadline.
window_of() {
  local pid=$1 seconds=$2 end=$((SECONDS + $2)) w
  while [ $SECONDS -lt $end ]; do
    within_budget "waiting for a window"
    w=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    running "$pid" || return 1
    sleep 0.2
  done
  return 1
}

# The process started from an exact program path, within a deadline.
process_of() {
  local program=$1 end=$((SECONDS + $2)) p exe
  while [ $SECONDS -lt $end ]; do
    within_budget "waiting for $program"
    for p in /proc/[0-9]*; do
      exe=$(readlink "$p/exe" 2>/dev/null) || continue
      [ "$exe" = "$program" ] && running "${p#/proc/}" && { echo "${p#/proc/}"; return 0; }
    done
    sleep 0.2
  done
  return 1
}

click() {  # window x y, in the window's own coordinates
  xdotool mousemove --window "$1" "$2" "$3" && sleep 0.15 && xdotool click 1 && sleep 0.3
}

# --- the launcher -----------------------------------------------------------
cd "$work/game" || fail "no game folder copy"
setsid ./game >"$work/game.log" 2>&1 &
launcher_pid=$!
chain_group=$launcher_pid
launcher_window=$(window_of "$launcher_pid" 20) || fail "the launcher showed no window (see $work/game.log)"
note "launcher window $launcher_window"

# A second launcher while a race runs: its start-up clean-up must leave the
# race's files in Temp alone (the race holds the player's race lock), so the
# race still finishes.  The second launcher is then ended.
second_launcher_during_race() {  # the running level's window
  local level_window=$1 before after pid
  before=$(ls -A "$temp" | sort | tr '\n' ' ')
  setsid ./game >>"$work/game.log" 2>&1 &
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

# One race from the open launcher ($launcher_pid, $launcher_window) with the
# name $1; afterwards both name the launcher that level_3 started.
race() {
  local name=$1 tag=$2 n pid win deadline retyped typed
  sleep 0.5
  click "$launcher_window" 284 108            # СТАРТ: the name card
  # The card keeps a name typed earlier in the same run; this launcher is
  # new for every race, so the edit is empty.
  # A delay between keys lets the programs see the keyboard map that xdotool
  # changes for the Cyrillic letters.
  xdotool type --delay 150 "$name"
  sleep 0.3
  shot "${tag}_name_card"
  click "$launcher_window" 286 294            # the card's СТАРТ

  for _ in $(seq 1 50); do [ -s "$temp/buft.dat" ] && break; sleep 0.1; done
  [ -f "$temp/buft.dat" ] || fail "$tag: no buft.dat in $temp after the start"
  typed=$(iconv -f CP1251 -t UTF-8 "$temp/buft.dat" | tr -d '\r\n')
  [ "$typed" = "$name" ] || fail "$tag: buft.dat holds the name '$typed', typed was '$name'"
  note "$tag: buft.dat holds '$typed'"
  # It ends once the click handler has returned; a loaded machine may take a
  # few seconds over a sanitized program's exit.
  for _ in $(seq 1 300); do running "$launcher_pid" || break; sleep 0.1; done
  running "$launcher_pid" && fail "$tag: the launcher did not end within 30 s of the start"

  for n in 1 2 3; do
    pid=$(process_of "$temp/level_$n.exe" 60) || fail "$tag: level_$n did not start"
    win=$(window_of "$pid" 30) || fail "$tag: level_$n showed no window"
    note "$tag: level_$n runs as $pid, window $win"
    [ "$tag" = second ] && [ $n = 2 ] && second_launcher_during_race "$win"
    xdotool mousemove 512 384
    sleep 1
    shot "${tag}_level_${n}"
    xdotool keyup Right
    xdotool type --delay 120 jum
    xdotool keydown Right
    deadline=$((SECONDS + 90))
    retyped=$((SECONDS + 45))
    while running "$pid"; do
      within_budget "$tag: level_$n"
      if [ $SECONDS -ge $deadline ]; then
        shot "${tag}_level_${n}_stuck"
        fail "$tag: level_$n did not hand over within 90 s (see ${tag}_level_${n}_stuck.png)"
      fi
      # level_3 shoots its barriers down.
      [ $n = 3 ] && xdotool key space
      # A shortcut lost in the window's start-up is typed once more.
      if [ $SECONDS -ge $retyped ]; then xdotool type --delay 120 jum; retyped=$((SECONDS + 1000)); fi
      sleep 0.3
    done
    xdotool keyup Right
    note "$tag: level_$n handed over"
  done

  launcher_pid=$(process_of "$work/game/game" 30) || fail "$tag: level_3 did not start the launcher again"
  launcher_window=$(window_of "$launcher_pid" 20) || fail "$tag: the launcher started again showed no window"
  note "$tag: launcher back as $launcher_pid"
}

# The records panel on screen, as a screenshot of the launcher's window.
open_records() {
  sleep 1
  click "$launcher_window" 284 164            # РЕЗУЛЬТАТЫ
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

# The pair beside the launcher, unscrambled: "score<TAB>name" lines.
entries() { "$records_dump" "$work/game" "$work" || fail "the records pair beside the launcher cannot be read"; }
score_of() { printf '%s\n' "$1" | sed -n "${2}p" | cut -f1; }
name_of() { printf '%s\n' "$1" | sed -n "${2}p" | cut -f2-; }
score_ok() { [[ "$1" =~ ^[1-9][0-9][1-5][0-9][1-5][0-9]$ ]]; }

# --- first race: one entry ---------------------------------------------------------
race "$first_name" first
open_records records_1
check_grid records_1 1
list=$(entries)
note "records beside the launcher: $(echo $list)"
[ "$(printf '%s\n' "$list" | grep -c .)" = 1 ] || fail "after the first race expected one entry, found: $list"
[ "$(name_of "$list" 1)" = "$first_name" ] || fail "the entry's name is '$(name_of "$list" 1)', typed was '$first_name'"
first_score=$(score_of "$list" 1)
score_ok "$first_score" || fail "the entry's score line '$first_score' is not MMSSTT"
close_records

# --- second race from the launcher level_3 started: two entries, sorted -----------
race "$second_name" second
open_records records_2
check_grid records_2 2
list=$(entries)
note "records beside the launcher: $(echo $list)"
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
note "passed: two races, records $(echo $list)"
[ "$keep_work" = 0 ] || echo "kept for a look: $work"
exit 0
