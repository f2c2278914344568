#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game as a player gets it installed: `cmake --install` of this build
# into a scratch tree (DESTDIR, prefix /usr) is checked as a desktop would
# see it (tree_checks.sh: the files, the menu entry with desktop-file-validate,
# the metadata with appstreamcli, icons, manual page, --version and --help);
# then the game folder is made read-only and the whole chain is played twice
# from the installed command under Xvfb (tests/e2e/full_race.sh --installed),
# the records landing in the player's own folder and shown by the records
# panel.  A player of an installed game is not root: run as root, the play
# runs as the account nobody, to whom the tree is read-only as well.
#
# Usage: installed_game.sh BUILD_FOLDER RECORDS_DUMP ID VERSION
# Exit 0 passed, 1 failed, 77 skipped (a missing tool, named).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tree_checks.sh
source "$here/tree_checks.sh"

build=${1:?build folder}
records_dump=${2:?records_dump program}
id=${3:?desktop id}
version=${4:?version}
prefix=/usr

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli identify gzip; do
  command -v "$tool" >/dev/null || skip "the tool '$tool' is not installed"
done

# The player below must reach the work folder, so it lies where every
# account may enter: the caller's TMPDIR may be private to root.
base=${TMPDIR:-/tmp}
as_player=()
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || skip "running as root, and no setpriv to play as another account"
  id nobody >/dev/null 2>&1 || skip "running as root, and no account nobody to play as"
  as_player=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
  "${as_player[@]}" test -x "$base" || base=/tmp
fi
work=$(mktemp -d -p "$base" trassa-installed-XXXXXX) || { echo "FAILED: no work folder in $base" >&2; exit 1; }
cleanup() {
  chmod -R u+w "$work" 2>/dev/null
  [ "${TRASSA_E2E_KEEP:-0}" = 0 ] && rm -rf "$work"
}
trap cleanup EXIT
# The player below must reach the tree.
chmod 0755 "$work"
stage=$work/root

# Under the loosest umask: the install itself must give every mode.
(umask 000 && DESTDIR=$stage cmake --install "$build" --prefix "$prefix") >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -n 20 "$work/install.log")"
check_tree "$stage" "$prefix" "$id" "$version"
echo "installed tree in $stage$prefix checked"

game_folder=$stage$prefix/lib/games/trassa
chmod -R a-w "$game_folder"
# What the player runs comes from a folder of the work tree, never from the
# source or build folder: a clone may lie where only its owner can enter.
kit=$work/player-kit
mkdir -m 0755 "$kit" &&
  cp "$here/../e2e/full_race.sh" "$here/../e2e/xvfb_display.sh" "$here/../e2e/chain_helpers.sh" "$records_dump" "$kit/" &&
  chmod -R a+rX "$kit" || fail "cannot copy the race script and records_dump into $kit"
player=()
if [ ${#as_player[@]} -gt 0 ]; then
  # The player's own temporary folder.
  player_tmp=$work/player-tmp
  mkdir -m 0700 "$player_tmp" && chown nobody: "$player_tmp" || fail "cannot make a temporary folder for nobody"
  player=("${as_player[@]}" env TMPDIR="$player_tmp")
  "${as_player[@]}" test -r "$kit/full_race.sh" -a -x "$kit/$(basename "$records_dump")" ||
    fail "the account nobody cannot reach $kit"
  echo "playing as nobody"
fi
"${player[@]}" bash "$kit/full_race.sh" --installed "$stage$prefix/games/trassa" "$id" \
  "$game_folder" "$kit/$(basename "$records_dump")"
