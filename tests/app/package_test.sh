#!/usr/bin/env bash
# The Debian package as a user meets it: made by CPack from the build tree,
# checked by desktop-file-validate, appstreamcli and lintian, installed with
# apt-get, started from a folder without Gifs/ on a virtual X display (a press
# on a letter animates the writing panel from the installed animations), then
# removed, after which no file the package listed is left.
#
# Installing needs root (the test command runs as root on CI); without it the
# test is skipped. It takes over the package name lirvane on this machine.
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
remove_package() {
  [ -z "$installed" ] || apt-get remove -y -o DPkg::Lock::Timeout=120 lirvane >/dev/null 2>&1 || true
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
