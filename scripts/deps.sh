#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the tools and the
# game need. Safe to run again: packages already present are skipped.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the audio benchmark's mixing peer
  libsdl2-mixer-dev
  # the X server of the benchmarks and of the window tests (a real window
  # without a screen), and the core fonts of SDL's X11 message box
  xvfb xfonts-base
  # main program: window, drawing, images, fonts, archive, XML; opening web links
  libsdl2-dev libsdl2-ttf-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 xdg-utils
  libpng-dev libjpeg-dev libopenjp2-7-dev libfreetype-dev
  zlib1g-dev libminizip-dev libtinyxml-dev
  # plug-in library: SDL 1.2 family
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-ttf2.0-dev libsdl-gfx1.2-dev
  # audio library
  libexpat1-dev libvorbis-dev libogg-dev
  # the local tournament and web service
  libsqlite3-dev
  # content tools and test fixtures
  libcairo2-dev fonts-dejavu-core zip
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
