#!/usr/bin/env bash
# Installs the Debian packages Lirvane needs, skipping the ones already there.
# Add a package here in the same commit that needs it.
#   scripts/deps.sh          what building and running the program needs
#   scripts/deps.sh --test   that, and the test, asset, fuzzing and packaging tools
set -euo pipefail
# Building and running: the compiler, the build tools (gettext's make the
# message catalogues) and the libraries the programs link, and the fonts the
# window's texts are drawn with.
run_packages=(
  cmake ninja-build g++ pkg-config gettext
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libpng-dev libx11-dev fonts-liberation2
  nlohmann-json3-dev libopusfile-dev libatk1.0-dev libatk-bridge2.0-dev
)
# Testing: the test libraries, the peer decoders, the fuzzer's compiler, the
# virtual display and its drivers, the accessibility bus and a screen
# reader's library to read the window through it, the independent encoders and sound tools
# that make fixtures and assets, the package builder and its validators, and
# the locales the translated window is checked in.
test_packages=(
  libgtest-dev libgmock-dev
  libgif-dev libstb-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils time imagemagick python3-pil gifsicle ffmpeg espeak-ng sox opus-tools
  dbus at-spi2-core python3-pyatspi
  dpkg-dev file lintian desktop-file-utils appstream
  locales
)
case "${1:-}" in
  "") packages=("${run_packages[@]}") ;;
  --test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  --list) printf '%s\n' "${run_packages[@]}"; exit 0 ;;
  --list-test) printf '%s\n' "${test_packages[@]}"; exit 0 ;;
  *) echo "usage: scripts/deps.sh [--test | --list | --list-test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
# The locales the translated window is checked in (a fresh machine has only
# C.UTF-8): English, Ukrainian, Russian, and German for a language that has
# no catalogue.
if [ "${1:-}" = --test ]; then
  for locale in en_US uk_UA ru_RU de_DE; do
    locale -a 2>/dev/null | grep -qix "$locale.utf-\?8" || $sudo localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  done
fi
