#!/usr/bin/env bash
# lirvane-gif play in a real window on a virtual X display, with a GIF of three
# frames of one colour each (red, green, blue; tests/data/play): the window has
# the GIF's size, the frames follow each other by themselves, Space holds the
# picture, each right arrow shows the next frame, one by one, with the title
# telling which, + and - change the speed in the title, and Escape ends the
# program with exit code 0.
#
# Usage: xvfb_play_test.sh LIRVANE_GIF_BINARY SOURCE_DIR
set -euo pipefail
giftool=$(realpath "$1")
gif=$(realpath "$2")/tests/data/play/im_three_colours.gif

. "$(dirname "$0")/xvfb_common.sh"
under_xvfb "$0" "$@"

"$giftool" play "$gif" 2>"$work/stderr" &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --class lirvane-gif | head -n 1) \
  || fail "no window of class lirvane-gif"

size=$(xdotool getwindowgeometry "$wid" | sed -n 's/.*Geometry: //p')
[ "$size" = 64x48 ] || fail "the window is $size, not the GIF's 64x48"
# The frame on show, by the colour in the middle of the window.
colour() {
  import -window "$wid" -crop 1x1+32+24 +repage -depth 8 txt:- 2>/dev/null | sed -n 's/.* #\([0-9A-F]\{6\}\).*/\1/p' | tail -n 1
}
frame_of() {
  case $1 in FF0000) echo 0 ;; 00FF00) echo 1 ;; 0000FF) echo 2 ;; *) echo "?" ;; esac
}
title() { xdotool getwindowname "$wid"; }

# Playing: within two passes every frame is seen.
seen=""
for _ in $(seq 50); do
  seen="$seen $(frame_of "$(colour)")"
  [[ "$seen" == *0* && "$seen" == *1* && "$seen" == *2* ]] && break
  sleep 0.1
done
[[ "$seen" == *0* && "$seen" == *1* && "$seen" == *2* ]] || fail "playing showed only frames:$seen"
echo "playing: frames seen in turn:$seen"

xdotool key --window "$wid" space
wait_for 5 sh -c "xdotool getwindowname $wid | grep -q paused" || fail "the title does not say paused: $(title)"
held=$(colour)
sleep 1.5  # longer than two frames' delays
[ "$(colour)" = "$held" ] || fail "the picture changed while paused"
frame=$(frame_of "$held")
echo "paused on frame $frame: $(title)"

for step in 1 2 3 4; do
  expected=$(( (frame + 1) % 3 ))
  xdotool key --window "$wid" Right
  shows_next() { [ "$(frame_of "$(colour)")" = "$expected" ]; }
  wait_for 5 shows_next || fail "step $step: the right arrow showed frame $(frame_of "$(colour)"), not $expected"
  [[ "$(title)" == *"frame $expected of 3"* ]] || fail "step $step: the title says $(title)"
  sleep 0.8  # stepping holds the picture: no frame follows by itself
  shows_next || fail "step $step: frame $expected did not stay"
  echo "right arrow $step: frame $expected ($(title))"
  frame=$expected
done

xdotool key --window "$wid" plus
wait_for 5 sh -c "xdotool getwindowname $wid | grep -q 'speed 150%'" || fail "+ did not speed up: $(title)"
xdotool key --window "$wid" minus minus
wait_for 5 sh -c "xdotool getwindowname $wid | grep -q 'speed 50%'" || fail "- did not slow down: $(title)"
echo "speed: $(title)"

# R plays again from the first frame.
xdotool key --window "$wid" r
wait_for 5 sh -c "xdotool getwindowname $wid | grep -v -q paused" || fail "R did not play again: $(title)"
playing_on() { [ "$(frame_of "$(colour)")" = 1 ]; }
wait_for 5 playing_on || fail "after R the frames do not follow each other"
echo "R: playing again ($(title))"

# Sends a key and requires exit code 0.
ends_with() {
  close_with_key "$1"
  echo "$1: exit code 0"
}
ends_with Escape

# Closing the window (Alt+F4 closes it where no window manager does) ends it too.
"$giftool" play "$gif" 2>"$work/stderr" &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --class lirvane-gif | head -n 1) \
  || fail "no window of class lirvane-gif"
ends_with alt+F4
