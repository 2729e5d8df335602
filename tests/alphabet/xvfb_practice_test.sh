#!/usr/bin/env bash
# Practice in the real window: typed keys select letters (a Latin layout's
# "z" shows zeta's name exactly as a click on it does), F2 starts "listen and
# find" and typed answers take it to its end: the score and the bars stay.
# The data folder starts with a version-1 progress file mended by hand (every
# letter in box 3): once the window is up it is moved to version 2, kept as
# progress.txt.v1, and the round's answers land in the log, each a review of
# its letter's listening with its grade (the answers are always alpha, then
# beta: alpha asked is right at once, 3; beta at the second try, 2; any other
# missed, 1) and its time from the question.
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
# second wrong answer is a miss. Then the pause before the next, and time to
# spare on a busy machine: a key in the pause is not taken.
for n in $(seq 1 10); do
  sleep 0.6
  xdotool key --window "$wid" a
  sleep 0.3
  xdotool key --window "$wid" b
  sleep 2.4
done
sleep 1
[ -f "$progress.v1" ] || fail "the version-1 file was not kept as progress.txt.v1; stderr: $(cat "$work/stderr")"
grep -q 'mended by hand' "$progress.v1" || fail "progress.txt.v1 is not the file as it was"
[ "$(grep -c '^lirvane-progress 1$' "$progress.v1")" -eq 1 ] || fail "progress.txt.v1 lost its header"
grep -qx 'lirvane-progress 2' "$progress" || fail "the progress file was not moved to version 2: $(head -3 "$progress")"
[ "$(grep -Ec '^[-0-9T:.]+Z letter:[a-z]+:(listen|watch) box3 0$' "$progress")" -eq 48 ] ||
  fail "the boxes did not become starting states: $(grep -c box3 "$progress") lines"
grep -q 'now keeps every answer' "$work/stderr" || fail "the move was not said: $(cat "$work/stderr")"
# The answers: ten, each with its grade by the rule above and a time between
# the first key (0.6 s after the question) and the second's slack.
answers=$(grep -E '^[-0-9T:.]+Z letter:[a-z]+:listen [1-4] [0-9]+$' "$progress" || true)
[ "$(wc -l <<<"$answers")" -eq 10 ] || fail "not ten answers in the log: $answers"
while read -r _ item grade ms; do
  name=${item#letter:}; name=${name%:listen}
  case $name in alpha) want=3;; beta) want=2;; *) want=1;; esac
  [ "$grade" = "$want" ] || fail "$item answered with grade $grade, not $want"
  [ "$ms" -ge 500 ] && [ "$ms" -le 5000 ] || fail "$item took $ms ms by the log"
done <<<"$answers"
window_shot
colour=$(bar_colour)
case $colour in
  *"212,208,200"*|*"D4D0C8"*) fail "no box bar under alpha after the round ($colour)";;
esac
echo "round: answered to its end; alpha's bar shows $colour; the version-1 file moved on and kept; ten answers logged"
if [ -n "${LIRVANE_SCREENSHOT:-}" ]; then cp "$work/win.png" "$LIRVANE_SCREENSHOT"; fi
close_with_alt_f4
