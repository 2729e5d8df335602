#!/usr/bin/env bash
# The Debian packages as a user meets them: made by CPack from the build tree,
# checked by desktop-file-validate, appstreamcli and lintian, installed with
# apt-get, started from a folder without Gifs/ on a virtual X display (a press
# on a letter animates the writing panel from the installed animations), then
# removed, after which no file the package listed is left. The GIF library's
# two packages pass lintian too, install, and the example program builds
# against the installed -dev package with pkg-config alone and runs.
#
# Installing needs root (the test command runs as root on CI); without it the
# test is skipped. It takes over the package names lirvane, liblirvane-gif1 and
# liblirvane-gif-dev on this machine.
#
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
. "$(dirname "$0")/xvfb_common.sh"
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
under_xvfb "$0" "$@"

# Whatever happens, the package does not stay installed.
installed=
libraries=
remove_package() {
  [ -z "$installed" ] || apt-get remove -y -o DPkg::Lock::Timeout=120 lirvane >/dev/null 2>&1 || true
  [ -z "$libraries" ] ||
    apt-get purge -y -o DPkg::Lock::Timeout=120 liblirvane-gif-dev liblirvane-gif1 >/dev/null 2>&1 || true
}
trap 'cleanup; remove_package' EXIT

# The package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 \
  || fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(ls "$work"/pkg/lirvane_*.deb)
echo "made $(basename "$deb"): depends on $(dpkg-deb -f "$deb" Depends)"

# The validators, on the files as the package holds them. Each reports
# nothing, or at most notes (lines that are not errors or warnings).
dpkg-deb -x "$deb" "$work/root"
out=$(desktop-file-validate "$work/root/usr/share/applications/lirvane.desktop" 2>&1) \
  || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
echo "desktop-file-validate: clean"
metainfo=$(ls "$work"/root/usr/share/metainfo/*.metainfo.xml)
out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
! grep -q '^[EW]:' <<<"$out" || fail "appstreamcli validate: $out"
echo "appstreamcli validate: $(tail -n 1 <<<"$out")"
out=$(lintian "$deb" 2>&1 | grep -v '^running with root privileges') || true
[ -z "$out" ] || fail "lintian: $out"
echo "lintian: clean"
for size in 16 22 24 32 48 64 128 256; do
  icon=$work/root/usr/share/icons/hicolor/${size}x${size}/apps/lirvane.png
  [ "$(identify -format %wx%h "$icon")" = "${size}x${size}" ] || fail "no ${size}x${size} icon"
done

# Installed by apt, as a user would.
(cd "$work/pkg" && DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=120 \
  "./$(basename "$deb")" >"$work/apt.log" 2>&1) || fail "apt-get install failed: $(cat "$work/apt.log")"
installed=1
dpkg -L lirvane >"$work/listed"
echo "installed: $(wc -l <"$work/listed") paths listed"
[ "$(command -v lirvane)" = /usr/bin/lirvane ] || fail "lirvane is not on the PATH from /usr/bin"
for page in lirvane lirvane-gif; do [ -f "/usr/share/man/man1/$page.1.gz" ] || fail "no manual page $page(1)"; done

# Started from a folder without Gifs/: the installed animations play.
mkdir "$work/elsewhere"
(cd "$work/elsewhere" && SDL_AUDIODRIVER=dummy exec lirvane) 2>"$work/stderr" &
pid=$!
find_window
wait_for 20 panel "$work/photo.png" || fail "cannot read the panel"
click_letter 0
started() { panel "$work/a.png" && differ "$work/photo.png" "$work/a.png"; }
wait_for 10 started || fail "pressing letter 0 did not change the panel"
sleep 0.5
panel "$work/b.png"
differ "$work/a.png" "$work/b.png" || fail "the panel did not animate"
echo "started from a folder without Gifs/: letter 0 animates in the panel"
close_with_alt_f4

# Removed: every file it listed is gone, and every folder it listed is gone
# too unless another package still owns it.
DEBIAN_FRONTEND=noninteractive apt-get remove -y -o DPkg::Lock::Timeout=120 lirvane >"$work/apt.log" 2>&1 \
  || fail "apt-get remove failed: $(cat "$work/apt.log")"
installed=
left=()
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  if [ -d "$path" ] && [ ! -L "$path" ] && dpkg -S "$path" >/dev/null 2>&1; then continue; fi
  left+=("$path")
done <"$work/listed"
[ ${#left[@]} -eq 0 ] || fail "left behind after removal: ${left[*]}"
echo "removed: nothing it listed is left"

# The library: lintian on both packages, the -dev one installed with the
# shared one it depends on, and the example built with nothing but
# pkg-config's flags and run on a fixture.
library=$(ls "$work"/pkg/liblirvane-gif1_*.deb)
dev=$(ls "$work"/pkg/liblirvane-gif-dev_*.deb)
for package in "$library" "$dev"; do
  out=$(lintian "$package" 2>&1 | grep -v '^running with root privileges') || true
  [ -z "$out" ] || fail "lintian on $(basename "$package"): $out"
done
echo "lintian: clean on $(basename "$library") and $(basename "$dev")"
(cd "$work/pkg" && DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=120 \
  "./$(basename "$library")" "./$(basename "$dev")" >"$work/apt.log" 2>&1) \
  || fail "apt-get install of the library failed: $(cat "$work/apt.log")"
libraries=1
[ -f /usr/share/man/man3/lirvane_gif_compose.3.gz ] || fail "no manual page lirvane_gif_compose(3)"
cc -std=c99 -Wall -Werror "$source/examples/gif_summary.c" $(pkg-config --cflags --libs lirvane-gif) \
  -o "$work/gif_summary" || fail "the example does not build against the installed package"
out=$("$work/gif_summary" "$source/tests/data/gif/gs_optimized.gif") || fail "the example failed: $out"
grep -q "24 x 24, 3 frame(s), loop 5" <<<"$out" || fail "the example: $out"
linked=$(ldd "$work/gif_summary" | sed -n 's/^[[:space:]]*liblirvane-gif\.so\.1 => \([^ ]*\) .*/\1/p')
installed_library=$(dpkg -L liblirvane-gif1 | grep '/liblirvane-gif\.so\.1$')
[ -n "$linked" ] && [ "$(realpath "$linked")" = "$(realpath "$installed_library")" ] \
  || fail "not linked to the installed library $installed_library: $(ldd "$work/gif_summary")"
echo "the example builds against the installed liblirvane-gif-dev and runs"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -o DPkg::Lock::Timeout=120 liblirvane-gif-dev liblirvane-gif1 \
  >"$work/apt.log" 2>&1 || fail "apt-get purge of the library failed: $(cat "$work/apt.log")"
libraries=
