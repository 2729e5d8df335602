#!/usr/bin/env bash
# Writing in the real window: alpha is pressed, F4 turns the panel into the
# sheet, and xdotool drags write alpha's strokes as the model has them; then
# tau with its capital's second stroke drawn from the bottom up. The mark is
# read from the name label's area (held to the goldens mark_5.png and
# mark_3.png), the panel shows the strokes in their results' colours (green
# for right, purple for the wrong direction), and the review log holds
# alpha's writing Good (5) and tau's Again (3).
# With LIRVANE_SCREENSHOT=FILE the window after the second letter is kept
# there; with LIRVANE_UPDATE_GOLDEN=1 the label areas are written as the
# goldens.
#
# Usage: xvfb_writing_test.sh LIRVANE_BINARY SOURCE_DIR
set -euo pipefail
binary=$(realpath "$1")
source=$(realpath "$2")
. "$source/tests/app/xvfb_common.sh"
under_xvfb "$0" "$@"
fixtures=$source/tests/data/alphabet

cd "$source"  # the folder that holds Gifs/
XDG_DATA_HOME=$work/data start_program

label_area() { import -window "$wid" -crop 344x76+150+106 +repage "png:$1" 2>/dev/null; }
window_shot() { import -window "$wid" "png:$1" 2>/dev/null; }
# Pixels of the panel in a colour, as #RRGGBB.
count_colour() { convert "$1" -depth 8 txt:- | grep -ci "$2" || true; }

# Writes letter $1 (with stroke $2 reversed, if given) and waits for the mark
# to match the golden $3.
write_letter() {
  local letter=$1 reversed=${2:--1} golden=$fixtures/$3
  click_letter "$letter"
  panel "$work/animation.png"
  xdotool key --window "$wid" F4
  panel_is_sheet() { panel "$work/sheet.png" && differ "$work/animation.png" "$work/sheet.png"; }
  wait_for 10 panel_is_sheet || fail "F4 did not turn the panel into a sheet for letter $letter"
  /usr/bin/python3 "$source/tests/alphabet/write_letter.py" "$source/assets/strokes/strokes.txt" "$wid" \
    "$letter" "$reversed" >"$work/strokes.xdo"
  xdotool "$work/strokes.xdo"
  if [ -n "${LIRVANE_UPDATE_GOLDEN:-}" ]; then
    sleep 1
    label_area "$golden"
  fi
  matches() { label_area "$work/label.png" && [ "$(compare -metric AE "$golden" "$work/label.png" null: 2>&1)" = 0 ]; }
  wait_for 10 matches || fail "letter $letter: the name label does not show the mark of $3 \
($(compare -metric AE "$golden" "$work/label.png" null: 2>&1) pixels differ)"
  panel "$work/feedback.png"
}

write_letter 0 -1 mark_5.png
green=$(count_colour "$work/feedback.png" '#209640')
purple=$(count_colour "$work/feedback.png" '#BE28AA')
[ "$green" -gt 200 ] || fail "alpha written as the model: only $green green pixels"
[ "$purple" -eq 0 ] || fail "alpha written as the model: $purple purple pixels"
echo "alpha: mark 5, $green pixels of ink in green"

write_letter 18 1 mark_3.png
purple=$(count_colour "$work/feedback.png" '#BE28AA')
[ "$purple" -gt 50 ] || fail "tau with a reversed stroke: only $purple purple pixels"
echo "tau with its stem reversed: mark 3, $purple pixels of ink in purple"
[ -z "${LIRVANE_SCREENSHOT:-}" ] || window_shot "$LIRVANE_SCREENSHOT"

# Escape leaves the sheet: the panel writes tau again.
xdotool key --window "$wid" Escape
not_sheet() { panel "$work/after.png" && differ "$work/feedback.png" "$work/after.png"; }
wait_for 10 not_sheet || fail "Escape left the sheet on the panel"

progress=$work/data/lirvane/progress.txt
[ -f "$progress" ] || fail "no progress file; stderr: $(cat "$work/stderr")"
grep -Eq '^[-0-9T:.]+Z letter:alpha:write 3 [0-9]+$' "$progress" ||
  fail "alpha's 5 is not a Good review of its writing: $(cat "$progress")"
grep -Eq '^[-0-9T:.]+Z letter:tau:write 1 [0-9]+$' "$progress" ||
  fail "tau's 3 is not an Again review of its writing: $(cat "$progress")"
echo "progress: alpha's writing reviewed Good, tau's Again"
close_with_alt_f4
