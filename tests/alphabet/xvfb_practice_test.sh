#!/usr/bin/env bash
# Practice in the real window: typed keys select letters (a Latin layout's
# "z" shows zeta's name exactly as a click on it does), F2 starts "listen and
# find" and typed answers take it to its end: the score and the box bars
# stay, and the progress file in the data folder holds the boxes. It starts
# mended by hand with every letter in box 3, so the first answer moves a box
# whatever it is (an answer that moves none writes nothing).
# With LIRVANE_SCREENSHOT=FILE the window after the round is kept there.
#
# Usage: xvfb_practice_test.sh LIRVANE_BINARY SOURCE_DIR
set -euo pipefail
binary=$(realpath "$1")
source=$(realpath "$2")
. "$source/tests/app/xvfb_common.sh"
under_xvfb "$0" "$@"
golden=$source/tests/data/alphabet/label_after_5.png

progress=$work/data/lirvane/progress.txt
mkdir -p "$work/data/lirvane"
{
  echo "# mended by hand"
  echo "lirvane-progress 1"
  for name in alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma \
              tau upsilon phi chi psi omega; do
    echo "$name 3"
  done
} >"$progress"

cd "$source"  # the folder that holds Gifs/
XDG_DATA_HOME=$work/data start_program

label_area() { import -window "$wid" -crop 344x76+150+106 +repage "png:$1" 2>/dev/null; }
wait_for 20 label_area "$work/before.png" || fail "cannot read the window"

xdotool key --window "$wid" z
matches() { label_area "$work/after.png" && [ "$(compare -metric AE "$golden" "$work/after.png" null: 2>&1)" = 0 ]; }
wait_for 10 matches || fail "the key z does not show zeta's name as a click on it does"
echo "keys: z showed Ζ, ζ (ζήτα)"
xdotool key --window "$wid" a
wait_for 10 eval '! matches' || fail "the key a changed nothing"

# A bar under letter 0, when the boxes show: GroupBox1 (2, 2), button (10, 20), 29 x 29, bar 2 below.
bar_colour() { convert "$work/win.png" -format "%[pixel:p{$((2 + 10 + 14)),$((2 + 20 + 29 + 3))}]" info:; }
window_shot() { import -window "$wid" "png:$work/win.png" 2>/dev/null; }

xdotool key --window "$wid" F2
# Each question: two tries, alpha then beta; a right one ends it, else the
# second wrong answer is a miss. Then the pause before the next.
for n in $(seq 1 10); do
  sleep 0.4
  xdotool key --window "$wid" a
  sleep 0.3
  xdotool key --window "$wid" b
  sleep 1.8
done
sleep 1
[ -f "$progress" ] || fail "no progress file after a round; stderr: $(cat "$work/stderr")"
! grep -q 'mended by hand' "$progress" || fail "the round's answers did not save the progress file"
grep -qx 'lirvane-progress 1' "$progress" || fail "the progress file lacks its header"
[ "$(grep -c '^[a-z]* [1-5]$' "$progress")" -eq 24 ] || fail "the progress file lacks letters"
grep -q '^[a-z]* [1245]$' "$progress" || fail "no box moved in the progress file"
window_shot
colour=$(bar_colour)
case $colour in
  *"212,208,200"*|*"D4D0C8"*) fail "no box bar under alpha after the round ($colour)";;
esac
echo "round: answered to its end; alpha's bar shows $colour; progress saved"
if [ -n "${LIRVANE_SCREENSHOT:-}" ]; then cp "$work/win.png" "$LIRVANE_SCREENSHOT"; fi
close_with_alt_f4
