#!/usr/bin/env bash
# The writing panel in a real window on a virtual X display: a click on
# letter 5 animates its handwriting (two pictures of the panel some frames
# apart differ), the finished animation stays on its last picture, which is
# the picture lirvane-gif frames composes for the same moment, and the idle
# program with a finished animation uses no processor time (measured from
# /proc). Clicking again and closing with Alt+F4 mid-animation ends cleanly.
#
# Usage: xvfb_panel_test.sh LIRVANE_BINARY LIRVANE_GIF_BINARY SOURCE_DIR
set -euo pipefail

binary=$(realpath "$1")
giftool=$(realpath "$2")
source=$(realpath "$3")

. "$(dirname "$0")/xvfb_common.sh"
under_xvfb "$0" "$@"

cd "$source"  # the folder that holds Gifs/
start_program

photo_shown() { panel "$work/photo.png" && [ "$(convert "$work/photo.png" -format %k info:)" -gt 16 ]; }
wait_for 20 photo_shown || fail "the panel never showed its photograph"

click_letter 5
started() { panel "$work/a.png" && differ "$work/photo.png" "$work/a.png"; }
wait_for 10 started || fail "the panel did not change after the click on letter 5"
sleep 0.5
panel "$work/b.png"
differ "$work/a.png" "$work/b.png" || fail "two pictures of the panel half a second apart are the same"
echo "animating: two pictures of the panel 0.5 s apart differ ($(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1) pixels)"

# 5.gif plays two passes of about 2.8 s (12 ms per hundredth); then it holds.
passes_ms=$("$giftool" frames Gifs/5.gif "$work/frames" --passes 2 | python3 -c \
  'import json, sys; print(sum(json.loads(l)["waitMs"] for l in sys.stdin))')
echo "the animation lasts ${passes_ms} ms"
sleep $(( passes_ms / 1000 + 2 ))
panel "$work/end1.png"
last=$(ls "$work/frames" | sort | tail -n 1)
[ "$(compare -metric AE "$work/frames/$last" "$work/end1.png" null: 2>&1)" = 0 ] \
  || fail "the finished panel is not the last picture lirvane-gif frames composes \
($(compare -metric AE "$work/frames/$last" "$work/end1.png" null: 2>&1) pixels differ)"
echo "finished: the panel shows the last composed picture ($last)"

t0=$(ticks); s0=$(date +%s%N)
sleep 3
t1=$(ticks); s1=$(date +%s%N)
idle_ms=$(( (t1 - t0) * 1000 / hz ))
wall_ms=$(( (s1 - s0) / 1000000 ))
echo "idle with a finished animation: ${idle_ms} ms of processor time in ${wall_ms} ms"
[ "$idle_ms" -le 30 ] || fail "the idle program used ${idle_ms} ms of processor time in ${wall_ms} ms"
[ "$(ls /proc/$pid/task | wc -l)" -ge 1 ]
panel "$work/end2.png"
! differ "$work/end1.png" "$work/end2.png" || fail "the finished panel changed while idle"

# A second press starts the animation again; closing mid-animation ends cleanly.
click_letter 5
restarted() { panel "$work/c.png" && differ "$work/end2.png" "$work/c.png"; }
wait_for 10 restarted || fail "a second press did not start the animation again"
sleep 0.3
close_with_alt_f4
echo "closed mid-animation with Alt+F4: exit code 0"
