#!/usr/bin/env bash
# The error box is modal: with broken animations for letters 3 and 7, a
# click on letter 3 shows one box; two clicks on other letters (7, whose file
# is broken too, and 10) while it is up are lost; after OK no further box
# comes and the label still names letter 3 (not 10).
#
# Usage: xvfb_modal_box_test.sh LIRVANE_BINARY SOURCE_DIR
set -euo pipefail

binary=$(realpath "$1")
source=$(realpath "$2")

. "$(dirname "$0")/xvfb_common.sh"
under_xvfb "$0" "$@"

cp -r "$source/Gifs" "$work/Gifs"
head -c 40 "$source/Gifs/3.gif" >"$work/Gifs/3.gif"   # cut short inside the colour table
head -c 40 "$source/Gifs/7.gif" >"$work/Gifs/7.gif"
cd "$work"
start_program
label_area() { import -window "$wid" -crop 344x76+150+106 +repage "png:$1" 2>/dev/null; }
boxes() { xdotool search --onlyvisible --name '^Lirvane$' 2>/dev/null || true; }
sleep 1

click_letter 3
box_up() { [ -n "$(boxes)" ]; }
wait_for 10 box_up || fail "no error box after a click on letter 3"
box=$(boxes | head -n 1)
click_letter 7
click_letter 10
sleep 1
[ "$(boxes | wc -l)" -eq 1 ] || fail "more than one box while the first is up"
# The box is gone before the key's release, which xdotool reports as an X error.
xdotool key --window "$box" Return 2>/dev/null || true
box_gone() { [ -z "$(boxes)" ]; }
wait_for 10 box_gone || fail "the box did not close on Return"
sleep 1
label_area "$work/after.png"
sleep 3
[ -z "$(boxes)" ] || fail "a further box came after OK: the clicks made while the box was up were played back"
label_area "$work/later.png"
! differ "$work/after.png" "$work/later.png" || fail "the label changed after OK"
# The label names letter 3, not letter 10 (whose click would have come last).
click_letter 10
sleep 1
label_area "$work/label10.png"
differ "$work/after.png" "$work/label10.png" || fail "after OK the label named letter 10"
echo "one box; the two clicks made while it was up were lost"
close_with_alt_f4
