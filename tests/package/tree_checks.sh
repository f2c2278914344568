# SPDX-License-Identifier: GPL-3.0-or-later
# Checks of an installed game tree, sourced by installed_game.sh (a tree
# installed with DESTDIR) and debian_package.sh (the package's contents).
#
# check_tree ROOT PREFIX ID VERSION: the tree under ROOT holds the game as
# installed with PREFIX (absolute, e.g. /usr): exactly the files of
# installed_files.txt with their modes, every folder 0755; the menu entry and the metadata
# valid and naming ID, the command, the icon and the window class; the icons
# at their sizes; the manual page naming the version and the game folder;
# the command's --version and --help, in English where asked for, and its
# --check-replay refusing what is no replay.  TRASSA_LEVELS names the levels
# ("level_1 level_2 level_3", as the build lists them).  Calls fail (defined
# by the caller) on the first fault.

tree_checks_dir=$(dirname "${BASH_SOURCE[0]}")

# "mode path" lines of the files the tree must hold, in path order, ID
# filled in, a line with @LEVEL@ made for each level and one with @LANGUAGE@
# for each language of po/LINGUAS.
expected_files() {
  local level levels language languages
  read -r -a levels <<<"${TRASSA_LEVELS:-}"
  [ ${#levels[@]} -gt 0 ] || fail "TRASSA_LEVELS names no levels"
  read -r -a languages <<<"$(sed -e 's/#.*//' "$tree_checks_dir/../../po/LINGUAS" | tr '\n' ' ')"
  local list=$tree_checks_dir/installed_files.txt
  {
    grep -v -e '^#' -e '@LEVEL@' -e '@LANGUAGE@' "$list"
    for level in "${levels[@]}"; do grep -v '^#' "$list" | grep '@LEVEL@' | sed "s/@LEVEL@/$level/g"; done
    for language in "${languages[@]}"; do
      grep -v '^#' "$list" | grep '@LANGUAGE@' | sed "s/@LANGUAGE@/$language/g"
    done
  } | sed "s/@ID@/$1/g" | LC_ALL=C sort -k2
}

# The value of KEY in the [Desktop Entry] group of a desktop file.
desktop_value() {
  sed -n "/^\[Desktop Entry\]/,/^\[/s/^$2=//p" "$1" | head -n 1
}

check_tree() {
  local root=$1 prefix=$2 id=$3 version=$4
  local top=$root$prefix
  local expected actual got
  expected=$(expected_files "$id")
  actual=$(cd "$top" && find . -type f -printf '%m %P\n' | awk '{ printf "%04d %s\n", $1, $2 }' | LC_ALL=C sort -k2)
  [ "$actual" = "$expected" ] ||
    fail "the installed files differ from installed_files.txt (< expected, > installed):
$(diff <(echo "$expected") <(echo "$actual"))"
  # Installs never loosen: every folder 0755, whatever the installer's umask.
  local loose
  loose=$(find "$top" -type d ! -perm 0755 -printf '%m %p\n')
  [ -z "$loose" ] || fail "installed folders that are not 0755: $loose"
  local links
  links=$(find "$top" -type l)
  [ -z "$links" ] || fail "links in the installed tree: $links"

  # The menu entry: valid, and everything it names is there.
  local desktop=$top/share/applications/$id.desktop
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
  local exec icon class
  exec=$(desktop_value "$desktop" Exec)
  icon=$(desktop_value "$desktop" Icon)
  class=$(desktop_value "$desktop" StartupWMClass)
  [ "$exec" = "$prefix/games/trassa" ] || fail "the menu entry starts '$exec', not $prefix/games/trassa"
  [ -x "$root$exec" ] || fail "the menu entry's command $exec is not an installed program"
  [ "$icon" = "$id" ] || fail "the menu entry's icon is '$icon', not $id"
  [ "$class" = "$id" ] || fail "the menu entry's StartupWMClass is '$class', not $id"

  # The metadata: valid on its own and together with the entry and icons.
  local metainfo=$top/share/metainfo/$id.metainfo.xml
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli rejects $metainfo: $(cat "$work/appstream.log")"
  appstreamcli validate-tree --no-net "$root" >"$work/appstream-tree.log" 2>&1 ||
    fail "appstreamcli rejects the installed tree: $(cat "$work/appstream-tree.log")"
  grep -q "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch $id.desktop"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata has no release $version"
  # Each screenshot it names is one of the committed pictures, of its size.
  local shots=0 line w h name
  while read -r line; do
    w=$(sed -n 's/.* width="\([0-9]*\)".*/\1/p' <<<"$line")
    h=$(sed -n 's/.* height="\([0-9]*\)".*/\1/p' <<<"$line")
    name=$(sed -n 's#.*/\([^/<]*\)</image>.*#\1#p' <<<"$line")
    got=$(identify -format '%wx%h' "$tree_checks_dir/../../packaging/screenshots/$name" 2>/dev/null) ||
      fail "the metadata shows $name, which packaging/screenshots does not hold"
    [ "$got" = "${w}x$h" ] || fail "the screenshot $name is $got, the metadata says ${w}x$h"
    shots=$((shots + 1))
  done < <(grep '<image' "$metainfo")
  [ "$shots" -ge 3 ] || fail "the metadata shows fewer than three screenshots"

  # Icons at their sizes.
  local size
  for size in 48 64 128 256; do
    got=$(identify -format '%wx%h' "$top/share/icons/hicolor/${size}x$size/apps/$id.png") ||
      fail "the $size icon is no picture"
    [ "$got" = "${size}x$size" ] || fail "the $size icon is $got"
  done
  grep -q '<svg' "$top/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is no SVG"

  # The manual page: a section 6 page that names the installed game folder.
  local page
  page=$(gzip -dc "$top/share/man/man6/trassa.6.gz") || fail "the manual page is not gzip"
  grep -q '^\.TH TRASSA 6 ' <<<"$page" || fail "the manual page has no '.TH TRASSA 6' heading"
  grep -qF " \"trassa $version\" " <<<"$(sed -n 1p <<<"$page")" || fail "the manual page's heading names no version $version"
  grep -qF "$prefix/lib/games/trassa" <<<"$page" || fail "the manual page does not name $prefix/lib/games/trassa"
  grep -q '@' <<<"$page" && fail "the manual page keeps a placeholder: $(grep '@' <<<"$page")"
  gzip -dc "$top/share/doc/trassa/changelog.gz" | grep -q "^trassa ($version)" ||
    fail "the changelog does not begin with version $version"

  # The version's line, the usage with the keys and the licence; then the
  # command ends, with no display needed.
  local out
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$top/games/trassa" --version) || fail "trassa --version failed"
  [ "$out" = "trassa $version" ] || fail "trassa --version printed '$out'"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=C "$top/games/trassa" --help) ||
    fail "trassa --help failed"
  [[ "$out" == "Usage: trassa "* ]] && grep -q 'F12 screenshot' <<<"$out" &&
    grep -q 'GPL-3.0-or-later.*CC-BY-SA-4.0' <<<"$out" || fail "trassa --help printed '$out'"
  # The installed catalogues are found: English asked for, English given.
  [[ "$out" == *"«Трасса»"* ]] || fail "trassa --help in the C locale does not name «Трасса»: '$out'"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES LANGUAGE=en LANG=C.UTF-8 "$top/games/trassa" --help) ||
    fail "trassa --help in English failed"
  [[ "$out" == *"“Trassa”"* ]] || fail "trassa --help with LANGUAGE=en did not find the English catalogue: '$out'"

  # A file that is no replay, named relative to where the command is given
  # (the command itself works in the game folder), and a FIFO, which is
  # never waited on: 2 and one line naming the file.
  local scratch status file
  scratch=$(mktemp -d) || fail "no scratch folder"
  printf 'no replay at all' >"$scratch/junk.replay"
  mkfifo "$scratch/fifo.replay"
  for file in junk.replay fifo.replay; do
    status=0
    out=$(cd "$scratch" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$top/games/trassa" --check-replay "$file" 2>&1) ||
      status=$?
    [ "$status" = 2 ] && [ "$out" = "trassa: $scratch/$file: not a replay of this game" ] ||
      { rm -rf "$scratch"; fail "trassa --check-replay $file ended with $status, printed '$out'"; }
  done
  rm -rf "$scratch"
}
