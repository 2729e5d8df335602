#!/usr/bin/env bash
# A review in the real window, for a new learner: F8 asks the day's first new
# items, each by its skill. Alpha heard is found at the first try (Good, 3);
# alpha watched is found at the second (Hard, 2); alpha written on the sheet,
# which opens for it, as the model has it (mark 5, Good, 3); beta heard is
# missed twice (Again, 1). Then Escape ends the review. The log holds these
# four answers in order, each with its time from the question by the keys'
# own pauses. The review's button reads the count, then "Стоп", then the
# count again.
#
# Usage: xvfb_review_test.sh LIRVANE_BINARY SOURCE_DIR
set -euo pipefail
binary=$(realpath "$1")
source=$(realpath "$2")
. "$source/tests/app/xvfb_common.sh"
under_xvfb "$0" "$@"
progress=$work/data/lirvane/progress.txt

cd "$source"  # the folder that holds Gifs/
XDG_DATA_HOME=$work/data start_program
# The review's button: below "watch and find", 110 x 13 at (8, 169).
button() { import -window "$wid" -crop 110x13+8+169 +repage "png:$1" 2>/dev/null; }
counted() { button "$work/count.png" && [ "$(convert "$work/count.png" -format '%k' info:)" -gt 2 ]; }
wait_for 20 counted || fail "the review's button shows no count"

key() { xdotool key --window "$wid" "$1"; }
key F8
stopped() { button "$work/stop.png" && differ "$work/count.png" "$work/stop.png"; }
wait_for 10 stopped || fail "F8 did not start the review"
sleep 1.2; key a                      # alpha heard: right
sleep 2.8; key b; sleep 0.6; key a    # alpha watched: wrong, then right
sleep 2.8                             # alpha to write: the sheet is open
/usr/bin/python3 "$source/tests/alphabet/write_letter.py" "$source/assets/strokes/strokes.txt" "$wid" 0 \
  >"$work/strokes.xdo"
xdotool "$work/strokes.xdo"
sleep 4.5; key a; sleep 0.6; key a    # beta heard: missed
sleep 2.5; key Escape                 # beta to write: leaving the sheet ends the review
back() { button "$work/again.png" && differ "$work/stop.png" "$work/again.png"; }
wait_for 10 back || fail "Escape did not end the review"

[ -f "$progress" ] || fail "no progress file; stderr: $(cat "$work/stderr")"
answers=$(grep -E '^[-0-9T:.]+Z letter:' "$progress" | cut -d' ' -f2-)
want="letter:alpha:listen 3
letter:alpha:watch 2
letter:alpha:write 3
letter:beta:listen 1"
[ "$(cut -d' ' -f1-2 <<<"$answers")" = "$want" ] || fail "the log's answers: $answers"
# Times from the question: each at least the pause before its last key.
least=(1200 1400 1000 1400)
n=0
while read -r item grade ms; do
  [ "$ms" -ge "${least[$n]}" ] && [ "$ms" -le 15000 ] || fail "$item took $ms ms by the log"
  n=$((n + 1))
done <<<"$answers"
echo "review: $(tr '\n' ';' <<<"$answers")"
close_with_alt_f4
