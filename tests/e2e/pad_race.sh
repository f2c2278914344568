#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole race played with a game controller alone, across the real
# programs under Xvfb: not one key or pointer event reaches the display.
# Every program of the chain gets a virtual controller from PAD_PRELOAD
# (pad_preload.cpp, through LD_PRELOAD, which each program hands on to the
# next with its environment), and this script works its buttons and axes.
#
# The first race: in the launcher the d-pad and the stick move the focus
# over the menu, south opens the records panel and east closes it, south on
# СТАРТ opens the name card (it holds the last race's name, seeded in
# settings.ini), each step seen on the screen, and Start starts the race; in
# each level the throttle (right trigger, south button, stick right) is held
# and the stick or d-pad steers until the finish (the first level's paused
# picture must show the motorcycle where the stick took it), Start pauses
# the race once and resumes it, and Start goes on after a used-up life bar
# (the picture standing still tells); in the last level west fires.  The
# launcher must come back with the race's entry in the records pair beside
# it, under the seeded name.  The second race: Start, Start, and Back in
# the first level must bring the launcher back with the records as they were, the second
# level never started.  The programs' sound traces (platform/audio/speaker.h)
# tell what each level heard: the throttle, the pause, the finish, the shots.
#
# A controller cannot type the levels' shortcut to the finish, so each level
# is ridden its full 1200 metres, about half a minute with the throttle held.
#
# Usage: pad_race.sh GAME_FOLDER RECORDS_DUMP PAD_PRELOAD
# TRASSA_LEVELS names the levels of a race in their order (ctest sets it).
# With TRASSA_E2E_KEEP=1 the work folder (screenshots, logs) is kept.
# Exit 0 passed, 1 failed, 77 skipped (no Xvfb).
set -uo pipefail
here=$(dirname "${BASH_SOURCE[0]}")
# shellcheck source=xvfb_display.sh
source "$here/xvfb_display.sh"
# shellcheck source=chain_helpers.sh
source "$here/chain_helpers.sh"

game_src=${1:?game folder}
records_dump=$(readlink -f "${2:?records_dump program}")
preload=$(readlink -f "${3:?the controller preload library}")
read -r -a levels <<<"${TRASSA_LEVELS:-}"
# The name the card opens with: the last race's, from the settings file.
seeded_name="Pad Пилот"
screen_width=1024
screen_height=768

skip() { echo "SKIPPED: $*"; exit 77; }
fail() {
  echo "FAILED: $*" >&2
  [ -n "${work:-}" ] && our_processes >&2
  [ -n "${work:-}" ] && [ -d "${pads:-}" ] && { echo "controller logs:"; tail -n 5 "$pads"/*.log; } >&2
  [ -n "${work:-}" ] && { keep_work=1; echo "kept for a look: $work" >&2; }
  exit 1
}

for tool in Xvfb xdpyinfo; do
  command -v "$tool" >/dev/null || skip "the tool '$tool' is not installed"
done
for tool in xdotool import convert iconv setsid cksum; do
  command -v "$tool" >/dev/null || fail "the tool '$tool' is not installed (tools/install_deps.sh test installs it)"
done
[ ${#levels[@]} -gt 0 ] || fail "TRASSA_LEVELS names no levels"
for f in game "${levels[@]/%/.dat}"; do
  [ -e "$game_src/$f" ] || fail "the game folder $game_src has no $f"
done
[ -x "$records_dump" ] || fail "no records_dump at $records_dump"
[ -f "$preload" ] || fail "no controller preload library at $preload"

budget=240
budget_end=$((SECONDS + budget))
within_budget() { [ $SECONDS -lt $budget_end ] || fail "over the run's time budget of $budget s${1:+ ($1)}"; }

work=$(mktemp -d -t trassa-pad-race-XXXXXX) || { echo "FAILED: no work folder in ${TMPDIR:-/tmp}" >&2; exit 1; }
keep_work=${TRASSA_E2E_KEEP:-0}
chain_group=""
game_dir=$work/game
cleanup() {
  end_our_processes
  stop_xvfb
  if [ "$keep_work" = 0 ]; then rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM

start_xvfb "$work/xvfb.log" "${screen_width}x$screen_height" || skip "no Xvfb display could be started"
export DISPLAY=$display
note "display $DISPLAY"

cp -r "$game_src" "$game_dir" || fail "cannot copy the game folder"
: >"$game_dir/ressc.dat"
: >"$game_dir/resna.dat"
records_dir=$game_dir
export XDG_DATA_HOME=$work/xdg
temp=$XDG_DATA_HOME/trassa/Temp
mkdir -p "$XDG_DATA_HOME/trassa"
printf 'last_name=%s\n' "$seeded_name" >"$XDG_DATA_HOME/trassa/settings.ini"
export TRASSA_TEST_PAD=$work/pads
pads=$TRASSA_TEST_PAD
mkdir -p "$pads"
# The preload library comes before the sanitizer's runtime; leaks reported
# at exit by the X11 and D-Bus client libraries are not the game's.
export ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=disk
export TRASSA_SOUND_TRACE=$work/sound
mkdir -p "$TRASSA_SOUND_TRACE"

# --- the controller ----------------------------------------------------------
# Waits until the process has opened its controller.
pad_ready() {  # pid, what
  local end=$((SECONDS + 30))
  until grep -q '^ready ' "$pads/$1.log" 2>/dev/null; do
    within_budget "waiting for the controller of $2"
    [ $SECONDS -lt $end ] || fail "$2 ($1) did not open its controller within 30 s"
    running "$1" || fail "$2 ($1) ended before it opened its controller"
    grep -q 'LD_PRELOAD cannot be preloaded' "$work/game.log" && fail "the controller library was not loaded: $(grep -m 1 LD_PRELOAD "$work/game.log")"
    sleep 0.1
  done
}
# Hands script lines to the process's controller.
pad() {  # pid, line...
  local pid=$1
  shift
  printf '%s\n' "$@" >>"$pads/$pid.pad"
}
# Waits until the controller has carried out every line handed to it; a
# line it did not understand fails the test.
pad_done() {  # pid
  local sent done_lines end=$((SECONDS + 10))
  sent=$(grep -c . "$pads/$1.pad")
  while :; do
    grep -q '^\(bad\|gone\) ' "$pads/$1.log" && fail "the controller of $1: $(grep '^\(bad\|gone\) ' "$pads/$1.log" | head -n 1)"
    done_lines=$(grep -c '^done ' "$pads/$1.log")
    [ "$done_lines" -ge "$sent" ] && return 0
    [ $SECONDS -lt $end ] || fail "the controller of $1 carried out $done_lines of $sent lines"
    sleep 0.05
  done
}

# --- what the screen shows ---------------------------------------------------
picture() { import -window root rgb:- 2>/dev/null | cksum; }
# Whether the picture stood still for a quarter of a second: a level that
# is paused or whose life bar ran out.  ($still_shot keeps the picture.)
standing() {
  local a b
  a=$(picture)
  sleep 0.25
  b=$(picture)
  [ "$a" = "$b" ]
}
# Waits until the level's picture moves, or stands, within a deadline.
until_moving() {  # pid, what
  local end=$((SECONDS + 20))
  while standing; do
    running "$1" || fail "$2 ended before its race moved"
    [ $SECONDS -lt $end ] || { import -window root "$work/$2_standing.png"; fail "$2 did not move within 20 s"; }
    within_budget "$2"
  done
}
until_standing() {  # pid, what
  local end=$((SECONDS + 10))
  until standing; do
    running "$1" || fail "$2 ended instead of standing"
    [ $SECONDS -lt $end ] || { import -window root "$work/$2_moving.png"; fail "$2 did not stand within 10 s"; }
    within_budget "$2"
  done
}

# The top row of the motorcycle (its orange) in the level's picture on the
# screen: the 640 x 480 picture lies unscaled in the middle of the screen.
# Only the motorcycle's left part is looked at, where an explosion (drawn
# right of it) never comes; nothing else of the first level is that orange.
moto_top() {  # screenshot
  local left=$(((screen_width - 640) / 2 + 100)) top=$(((screen_height - 480) / 2))
  convert "$1" -crop "60x480+$left+$top" +repage -fx 'r>0.75 && g>0.3 && g<0.7 && b<0.25 ? 1 : 0' \
    -colorspace gray -scale '1x480!' -compress none pgm:- |
    tail -n +4 | tr -s ' \n' '\n\n' | grep -v '^$' | awk '$1 > 0 {print NR - 1; exit}'
}

# --- the launcher ------------------------------------------------------------
cd "$game_dir" || fail "no game folder copy"
# The pointer rests where X puts it, in the middle of the screen, over the
# launcher's menu, which would show the entry under it as if the mouse
# were there.  It is parked in a corner while no program of the game runs
# yet: the game never sees a pointer event.
xdotool mousemove 0 0 || fail "cannot park the pointer"
[ "$(xdotool getmouselocation --shell | grep -E '^(X|Y)=' | tr '\n' ' ')" = "X=0 Y=0 " ] ||
  fail "the pointer is not in the corner: $(xdotool getmouselocation)"
# Only the game's programs get the library, not setsid.  LD_PRELOAD splits
# its paths at spaces and colons, so it names the library alone, found in a
# folder of its own through LD_LIBRARY_PATH, which splits at colons and
# semicolons only (the work folder may lie below a name with a space).
preload_dir=$work/preload
case $preload_dir in *:* | *\;*) fail "the work folder's path $work holds a colon or a semicolon" ;; esac
mkdir "$preload_dir" && cp "$preload" "$preload_dir/" || fail "cannot copy the controller preload library"
setsid env LD_LIBRARY_PATH="$preload_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" LD_PRELOAD="$(basename "$preload")" \
  ./game >"$work/game.log" 2>&1 &
launcher_pid=$!
chain_group=$launcher_pid
window_of "$launcher_pid" 20 >/dev/null || fail "the launcher showed no window (see $work/game.log)"
pad_ready "$launcher_pid" "the launcher"
note "the launcher ($launcher_pid) has its controller"

# The launcher's picture once it stands (a pressed button's picture and a
# panel's opening take their moment), in $now.
settle() {  # what
  local end=$((SECONDS + 10))
  until standing; do
    [ $SECONDS -lt $end ] || fail "the launcher's picture did not settle after $1"
    within_budget "$1"
  done
  now=$(picture)
}
# Hands lines to the launcher's controller; its settled picture in $now,
# kept as $work/TAG_SHOT.png.
launcher_pad() {  # what, shot, line...
  local what=$1 shot=$2
  shift 2
  pad "$launcher_pid" "$@"
  pad_done "$launcher_pid"
  settle "$what"
  import -window root "$work/$shot.png"
}

# Opens the name card over the menu with the d-pad, the stick and south:
# down focuses the first entry (СТАРТ), the stick down the records, up and
# down go back and forth between them; south opens the records panel, east
# closes it, up and south open the name card.  Every step must show on the
# screen as it should: a focus that does not move, or a press that does
# nothing, fails.
card_by_focus() {  # tag
  local idle on_start on_records
  settle "$1: the launcher at rest"
  idle=$now
  launcher_pad "$1: d-pad down" "$1_focus_start" "tap dpdown"
  on_start=$now
  [ "$on_start" != "$idle" ] || fail "$1: d-pad down showed no focus in the menu ($1_focus_start.png)"
  launcher_pad "$1: the stick down" "$1_focus_records" "axis lefty 32767" "wait 150ms" "axis lefty 0"
  on_records=$now
  [ "$on_records" != "$on_start" ] || fail "$1: the stick down did not move the focus ($1_focus_records.png)"
  launcher_pad "$1: d-pad up" "$1_focus_back" "tap dpup"
  [ "$now" = "$on_start" ] || fail "$1: d-pad up did not bring the focus back to СТАРТ ($1_focus_back.png)"
  launcher_pad "$1: d-pad down" "$1_focus_records_again" "tap dpdown"
  [ "$now" = "$on_records" ] || fail "$1: d-pad down did not bring the focus back to the records ($1_focus_records_again.png)"
  launcher_pad "$1: south on the records" "$1_records" "tap south"
  [ "$now" != "$on_records" ] || fail "$1: south on the records entry opened nothing ($1_records.png)"
  launcher_pad "$1: east in the records" "$1_records_closed" "tap east"
  [ "$now" = "$on_records" ] ||
    fail "$1: east did not close the records panel back to the focused menu ($1_records_closed.png)"
  launcher_pad "$1: d-pad up" "$1_focus_start_again" "tap dpup"
  [ "$now" = "$on_start" ] || fail "$1: d-pad up did not focus СТАРТ again ($1_focus_start_again.png)"
  launcher_pad "$1: south on СТАРТ" "$1_name_card" "tap south"
  [ "$now" != "$on_start" ] || fail "$1: south on СТАРТ did not open the name card ($1_name_card.png)"
}
# Start in the menu opens the name card.
card_by_start() {  # tag
  local idle
  settle "$1: the launcher at rest"
  idle=$now
  launcher_pad "$1: Start in the menu" "$1_name_card" "tap start"
  [ "$now" != "$idle" ] || fail "$1: Start did not open the name card (the launcher looks as before; $1_name_card.png)"
}

# Opens the name card (by_focus or by_start), and Start in it starts the
# race.  Waits for the race's first level and its controller; sets level_pid.
start_race() {  # tag, by_focus | by_start
  local typed
  "card_$2" "$1"
  [ -e "$temp/buft.dat" ] && fail "$1: the race started before Start in the name card"
  pad "$launcher_pid" "tap start"
  pad_done "$launcher_pid"
  for _ in $(seq 1 100); do [ -s "$temp/buft.dat" ] && break; sleep 0.1; done
  [ -f "$temp/buft.dat" ] || fail "$1: Start in the name card did not start the race (no buft.dat in $temp; see $1_name_card.png)"
  typed=$(iconv -f CP1251 -t UTF-8 "$temp/buft.dat" | tr -d '\r\n')
  [ "$typed" = "$seeded_name" ] || fail "$1: the race runs under the name '$typed', the card held '$seeded_name'"
  note "$1: the race started as '$typed'"
  level_pid=$(process_of "$temp/${levels[0]}.exe" 60) || fail "$1: ${levels[0]} did not start"
  pad_ready "$level_pid" "${levels[0]}"
}

# The throttle each level holds and the steering, one script line each.
# At the top of the road fewer cars and barriers meet the motorcycle; a pit
# is crossed on its bridge only from the middle of the road, a little below
# where the motorcycle starts.
held_of() {  # level index
  case $(($1 % 3)) in
    0) printf '%s\n' "axis righttrigger 32767" "axis lefty -32767" ;;
    1) printf '%s\n' "press south" "tap dpdown" ;;
    2) printf '%s\n' "axis leftx 32767" "axis lefty -32767" ;;
  esac
}

# Rides the level ($level_pid) to its end.
ride() {  # level index
  local index=$1 level=${levels[$1]} shot top goes_on=0 fires=0
  local -a lines
  mapfile -t lines < <(held_of "$index")
  window_of "$level_pid" 30 >/dev/null || fail "$level showed no window"
  pad "$level_pid" "${lines[@]}"
  pad_done "$level_pid"
  until_moving "$level_pid" "$level"
  note "$level ($level_pid) runs: ${lines[*]}"
  sleep 0.5

  # Start pauses: the picture stands (in the first level with the
  # motorcycle at the top of the road, where the stick took it); Start
  # again goes on.
  pad "$level_pid" "tap start"
  pad_done "$level_pid"
  until_standing "$level_pid" "$level"
  shot=$work/${level}_paused.png
  import -window root "$shot"
  if [ "$index" = 0 ]; then
    top=$(moto_top "$shot")
    [ -n "$top" ] && [ "$top" -le 262 ] || fail "$level: the motorcycle's top is at row ${top:-?} of the paused picture, not at the top of the road (${level}_paused.png)"
    note "$level: paused with the motorcycle's top at row $top"
  fi
  sleep 1
  standing || fail "$level: the paused race moved"
  pad "$level_pid" "tap start"
  pad_done "$level_pid"
  until_moving "$level_pid" "$level"
  note "$level: goes on after the pause"

  # To the finish.  A used-up life bar stands the race still; Start goes on.
  while running "$level_pid"; do
    within_budget "$level"
    if [ $((index + 1)) = ${#levels[@]} ]; then
      pad "$level_pid" "tap west"
      fires=$((fires + 1))
    fi
    if standing && running "$level_pid"; then
      pad "$level_pid" "tap start"
      goes_on=$((goes_on + 1))
      sleep 0.4
    fi
  done
  note "$level handed over (Start $goes_on times after a standing picture, west $fires times)"
}

# What a level's sound trace holds of a kind ("engine stop", "effect shot").
heard() {  # level, words
  local trace
  trace=$(ls "$TRASSA_SOUND_TRACE/$1"-*.trace 2>/dev/null | head -n 1)
  [ -n "$trace" ] || fail "$1 left no sound trace"
  grep -c "^$2 " "$trace"
}

# --- the first race: to the finish -------------------------------------------
start_race first by_focus
for index in "${!levels[@]}"; do
  if [ "$index" -gt 0 ]; then
    level_pid=$(process_of "$temp/${levels[$index]}.exe" 60) || fail "${levels[$index]} did not start"
    pad_ready "$level_pid" "${levels[$index]}"
  fi
  ride "$index"
done
launcher_pid=$(process_of "$game_dir/game" 30) || fail "${levels[-1]} did not start the launcher again"
window_of "$launcher_pid" 20 >/dev/null || fail "the launcher started again showed no window"
pad_ready "$launcher_pid" "the launcher started again"
note "the launcher is back ($launcher_pid) with its controller"

list=$(entries)
note "records: $(echo $list)"
[ "$(printf '%s\n' "$list" | grep -c .)" = 1 ] || fail "after the race expected one entry, found: $list"
[ "$(name_of "$list" 1)" = "$seeded_name" ] || fail "the entry's name is '$(name_of "$list" 1)', the race's was '$seeded_name'"
score_ok "$(score_of "$list" 1)" || fail "the entry's score '$(score_of "$list" 1)' is not a race time"

# Every level heard the throttle and finished; the pause and each standing
# after a used-up life bar silenced the engine, the pause once more than the
# used-up bars did; the last level fired.
for level in "${levels[@]}"; do
  [ "$(heard "$level" "engine throttle")" -ge 1 ] || fail "$level never heard the throttle"
  [ "$(heard "$level" "effect finish")" = 1 ] || fail "$level did not finish"
  stops=$(heard "$level" "engine stop")
  overs=$(heard "$level" "effect game_over")
  [ "$stops" -gt "$overs" ] || fail "$level was not paused: the engine stopped $stops times, at $overs used-up life bars"
done
[ "$(heard "${levels[-1]}" "effect shot")" -ge 1 ] || fail "${levels[-1]}: west fired no shot"
note "the first race is in the records: $list"

# --- the second race: Back in the first level --------------------------------
start_race second by_start
window_of "$level_pid" 30 >/dev/null || fail "${levels[0]} showed no window"
until_moving "$level_pid" "${levels[0]}"
# The level ends on the press: it never sees the button let go.
pad "$level_pid" "press back"
for _ in $(seq 1 100); do running "$level_pid" || break; sleep 0.1; done
running "$level_pid" && fail "Back did not end ${levels[0]}"
launcher_pid=$(process_of "$game_dir/game" 30) || fail "Back in ${levels[0]} did not bring the launcher back"
window_of "$launcher_pid" 20 >/dev/null || fail "the launcher after Back showed no window"
pad_ready "$launcher_pid" "the launcher after Back"
note "Back in ${levels[0]}: the launcher is back ($launcher_pid)"
[ "$(entries)" = "$list" ] || fail "the records changed after Back: $(entries)"
if [ ${#levels[@]} -gt 1 ]; then
  started=$(ls "$TRASSA_SOUND_TRACE/${levels[1]}"-*.trace | wc -l)
  [ "$started" = 1 ] || fail "${levels[1]} ran $started times; Back in ${levels[0]} must not start it"
fi
note "passed in $SECONDS s"
[ "$keep_work" = 0 ] || echo "kept for a look: $work"
exit 0
