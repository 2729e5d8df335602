#!/usr/bin/env bash
# Installs into a temporary prefix and starts the program the way a desktop
# menu would, from its desktop entry's command and working directory; a press
# on a letter then animates the writing panel.
#
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }
wait_for() {
  local seconds=$1; shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}
if [ -z "${LIRVANE_UNDER_XVFB:-}" ]; then
  exec env LIRVANE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
entry=$work/prefix/share/applications/lirvane.desktop
[ -f "$entry" ] || fail "no desktop entry"
command=$(sed -n 's/^Exec=//p' "$entry")
folder=$(sed -n 's/^Path=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$command" ] || fail "the entry's command $command is not an installed program"
[ -f "$folder/Gifs/0.gif" ] || fail "the entry's working directory $folder holds no Gifs/"
[ -f "$work/prefix/share/icons/hicolor/32x32/apps/$icon.png" ] || fail "no icon named $icon"
[ -x "$work/prefix/bin/lirvane-gif" ] || fail "lirvane-gif is not installed"
echo "installed: $command, working directory $folder, icon $icon"

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$folder" && SDL_AUDIODRIVER=dummy exec "$command") 2>"$work/stderr" &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --class Lirvane | head -n 1) || fail "no window of class Lirvane"
panel() { import -window "$wid" -crop 192x144+506+22 +repage "png:$1" 2>/dev/null; }
differ() { ! compare -metric AE "$1" "$2" null: 2>/dev/null; }
wait_for 20 panel "$work/photo.png" || fail "cannot read the panel"
xdotool mousemove --window "$wid" $((2 + 10 + 14)) $((2 + 20 + 14)) click 1
started() { panel "$work/a.png" && differ "$work/photo.png" "$work/a.png"; }
wait_for 10 started || fail "pressing letter 0 did not change the panel"
sleep 0.5
panel "$work/b.png"
differ "$work/a.png" "$work/b.png" || fail "the panel did not animate"
echo "started from the desktop entry: letter 0 animates in the panel"
xdotool key --window "$wid" alt+F4 2>/dev/null || true
set +e
wait "$pid"
code=$?
set -e
pid=
[ "$code" -eq 0 ] || fail "exit code $code; stderr: $(cat "$work/stderr")"
