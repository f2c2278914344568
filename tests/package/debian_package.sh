#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: tools/package.sh builds it (a Release build of its own
# in PACKAGE_BUILD_FOLDER, CPack, lintian without errors); then its control
# data (dpkg-deb -I) must name the package, version and section and the
# dependencies on the shared libraries' packages and the fonts, and its file
# list (dpkg-deb -c) must hold exactly the installed files, owned by root;
# its unpacked contents pass the same checks as an installed tree
# (tree_checks.sh).  Installing the package is not part of this test.
#
# Usage: debian_package.sh SOURCE_FOLDER PACKAGE_BUILD_FOLDER ID VERSION
# Exit 0 passed, 1 failed, 77 skipped (a missing tool, named).
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=tree_checks.sh
source "$here/tree_checks.sh"

source_dir=${1:?source folder}
build=${2:?package build folder}
id=${3:?desktop id}
version=${4:?version}

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
for tool in dpkg-deb dpkg-shlibdeps dpkg-buildflags lintian desktop-file-validate appstreamcli identify; do
  command -v "$tool" >/dev/null || skip "the tool '$tool' is not installed"
done

work=$(mktemp -d -t trassa-package-XXXXXX) || { echo "FAILED: no work folder in ${TMPDIR:-/tmp}" >&2; exit 1; }
trap 'rm -rf "$work"' EXIT

"$source_dir/tools/package.sh" "$build" >"$work/package.log" 2>&1 ||
  fail "tools/package.sh failed: $(tail -n 30 "$work/package.log")"
deb=$(tail -n 1 "$work/package.log")
[ -f "$deb" ] || fail "tools/package.sh named no package: $(tail -n 5 "$work/package.log")"
echo "package: $deb"
grep -E '^[WEI]: ' "$work/package.log" && echo "(lintian's report above)"

# --- control data ---------------------------------------------------------------
info=$(dpkg-deb -I "$deb") || fail "dpkg-deb -I cannot read $deb"
echo "$info"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = trassa ] || fail "the package is called '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "the package's version is '$(field Version)', not $version"
[ "$(field Section)" = games ] || fail "the package's section is '$(field Section)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "the package is for '$(field Architecture)'"
depends=$(field Depends)
# The names alone, one a line.
names=$(sed -e 's/ *([^)]*)//g' -e 's/, */\n/g' <<<"$depends")
# From dpkg-shlibdeps (the libraries the programs link), and the fonts.
for p in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libjpeg62-turbo libfontconfig1 libxrender1 \
         fonts-dejavu-core fonts-liberation2; do
  grep -qxF "$p" <<<"$names" || fail "the package does not depend on $p: $depends"
done
grep -Eq 'asan|ubsan' <<<"$depends" && fail "the package depends on a sanitizer runtime: $depends"
[ -n "$(field Description | sed -n 2p)" ] || fail "the package has no long description"

# --- file list -------------------------------------------------------------------
listing=$(dpkg-deb -c "$deb") || fail "dpkg-deb -c cannot read $deb"
echo "$listing"
foreign=$(awk '$2 != "root/root"' <<<"$listing")
[ -z "$foreign" ] || fail "files in the package not owned by root: $foreign"
files=$(awk '$1 ~ /^-/ { sub(/^\.\/usr\//, "", $6); print $6 }' <<<"$listing" | LC_ALL=C sort)
[ "$files" = "$(expected_files "$id" | cut -d' ' -f2)" ] ||
  fail "the package's files differ from installed_files.txt:
$(diff <(expected_files "$id" | cut -d' ' -f2) <(echo "$files"))"

# --- contents, unpacked --------------------------------------------------------
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x cannot unpack $deb"
check_tree "$work/root" /usr "$id" "$version"
read -r -a levels <<<"$TRASSA_LEVELS"
for program in game "${levels[@]/%/.dat}"; do
  file -b "$work/root/usr/lib/games/trassa/$program" | grep -q ', stripped' ||
    fail "$program is not stripped in the package"
done
echo "passed: $deb"
