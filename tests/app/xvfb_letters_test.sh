#!/usr/bin/env bash
# Every letter's animation in the real window: pressing each of the 24
# letters in turn changes the writing panel, and the 24 pictures the panel
# shows a moment after each press all differ from one another.
#
# Usage: xvfb_letters_test.sh LIRVANE_BINARY SOURCE_DIR
set -euo pipefail
binary=$(realpath "$1")
source=$(realpath "$2")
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

cd "$source"  # the folder that holds Gifs/
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
SDL_AUDIODRIVER=dummy "$binary" 2>"$work/stderr" &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --class Lirvane | head -n 1) || fail "no window of class Lirvane"

# The panel: GroupBox2 at (496, 2), the image control at (10, 20) in it, 192 x 144.
panel() { import -window "$wid" -crop 192x144+506+22 +repage "png:$1" 2>/dev/null; }
differ() { ! compare -metric AE "$1" "$2" null: 2>/dev/null; }
# Buttons: GroupBox1 at (2, 2); letter i at left (i mod 12) * 40 + 10, top 20 or 60.
click_letter() {
  local i=$1
  xdotool mousemove --window "$wid" $((2 + (i % 12) * 40 + 10 + 14)) $((2 + (i < 12 ? 20 : 60) + 14)) click 1
}

wait_for 20 panel "$work/before.png" || fail "cannot read the panel"
previous=$work/before.png
for i in $(seq 0 23); do
  click_letter "$i"
  changed() { panel "$work/now.png" && differ "$previous" "$work/now.png"; }
  wait_for 10 changed || fail "the panel did not change after pressing letter $i"
  # Far enough into the animation for the capital to be written.
  sleep 1.2
  panel "$work/letter$i.png"
  previous=$work/letter$i.png
done
sums=$(for i in $(seq 0 23); do convert "$work/letter$i.png" rgb:- | md5sum | cut -d' ' -f1; done | sort | uniq | wc -l)
[ "$sums" -eq 24 ] || fail "only $sums different panel pictures for 24 letters"
echo "24 letters pressed: the panel changed after each press and showed 24 different pictures"
xdotool key --window "$wid" alt+F4 2>/dev/null || true
set +e
wait "$pid"
code=$?
set -e
pid=
[ "$code" -eq 0 ] || fail "exit code $code; stderr: $(cat "$work/stderr")"
