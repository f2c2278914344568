#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the game needs, and only those that are missing,
# so a second run costs nothing.  Usage: tools/install_deps.sh [play|test|package]
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev libx11-dev libxext-dev libxrender-dev libwayland-dev
  fonts-dejavu-core fonts-liberation2
  librsvg2-bin
  # msgfmt and xgettext for the message catalogues; Python draws the
  # pictures with words in each language at build time.
  gettext python3
)
# Building the Debian package and checking the installed tree.
packaging=(dpkg-dev file lintian desktop-file-utils appstream)
case "${1:-play}" in
  test)
    # xfonts-base: SDL's error box on X11 draws with the server's core fonts;
    # without them Xvfb shows no box at all.  sox: the sounds' spectrograms.
    # time and Mesa's software GL: the pace and start-time benchmarks.
    # openbox: a window manager for the window mode's framed window.
    packages+=(googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev libc++-14-dev libc++abi-14-dev xvfb xfonts-base xdotool x11-utils imagemagick sox)
    packages+=(time libgl1-mesa-dri openbox)
    packages+=("${packaging[@]}") ;;
  package) packages+=("${packaging[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
