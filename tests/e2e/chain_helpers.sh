# SPDX-License-Identifier: GPL-3.0-or-later
# What the tests that play the whole chain of programs under Xvfb share:
# finding the chain's processes and windows, and ending them.  Sourced.
#
# The sourcing script sets:
#   work        its work folder (the game folder copy may lie in it);
#   game_dir    the folder the launcher runs from;
#   chain_group the launcher's process group once it runs ("" before);
#   records_dump, records_dir  the records pair's reader (records_dump.cpp)
#               and the folder of the pair;
# and defines within_budget WHAT, which fails the test once its time is up.
#
# note TEXT...            one line of the run's log, with the time
# running PID             whether the process runs (a zombie has ended)
# process_of PROGRAM S    the id of the process running the program at that
#                         exact path, within S seconds; 1 when none came
# window_of PID S         the id of the process's visible window, within S
#                         seconds; 1 when it showed none or ended
# our_processes           what of ours still runs, and the programs' last
#                         output ($work/game.log), for a failure's report
# entries                 the records pair, unscrambled: "score<TAB>name"
#                         lines, best first
# score_of LIST N, name_of LIST N   the score and the name of entry N
# score_ok SCORE          whether a score reads as a race time (MMSSTT)
# end_our_processes       ends the launcher's process group (the levels and
#                         the launcher they start again stay in it) and
#                         anything whose program lies in $work or $game_dir

note() { echo "[$(date +%T)] $*"; }

# A program that ended stays a zombie until it is reaped, and a launcher or
# level whose parent ended first is reaped by whatever adopts it, which may
# take its time.
running() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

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

window_of() {
  local pid=$1 end=$((SECONDS + $2)) w
  while [ $SECONDS -lt $end ]; do
    within_budget "waiting for a window"
    w=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    running "$pid" || return 1
    sleep 0.2
  done
  return 1
}

our_processes() {
  local p exe
  echo "processes from $work:"
  for p in /proc/[0-9]*; do
    exe=$(readlink "$p/exe" 2>/dev/null) || continue
    case "$exe" in "$work"/* | "$game_dir"/*) echo "  ${p#/proc/} $exe $(awk '{print $3}' "$p/stat" 2>/dev/null)" ;; esac
  done
  [ -f "$work/game.log" ] && { echo "programs' output:"; tail -n 20 "$work/game.log"; }
}

end_our_processes() {
  if [ -n "$chain_group" ]; then kill -TERM -- "-$chain_group" 2>/dev/null || true; fi
  local p exe
  for p in /proc/[0-9]*; do
    exe=$(readlink "$p/exe" 2>/dev/null) || continue
    case "$exe" in "$work"/* | "$game_dir"/*) kill -KILL "${p#/proc/}" 2>/dev/null || true ;; esac
  done
  if [ -n "$chain_group" ]; then sleep 0.3; kill -KILL -- "-$chain_group" 2>/dev/null || true; fi
}

entries() { "$records_dump" "$records_dir" "$work" || fail "the records pair in $records_dir cannot be read"; }
score_of() { printf '%s\n' "$1" | sed -n "${2}p" | cut -f1; }
name_of() { printf '%s\n' "$1" | sed -n "${2}p" | cut -f2-; }
score_ok() { [[ "$1" =~ ^[1-9][0-9][1-5][0-9][1-5][0-9]$ ]]; }
