#!/usr/bin/env bash
# Every letter's animation in the real window: pressing each of the 24
# letters in turn changes the writing panel, and the 24 pictures the panel
# shows a moment after each press all differ from one another.
#
# Usage: xvfb_letters_test.sh LIRVANE_BINARY SOURCE_DIR
set -euo pipefail
binary=$(realpath "$1")
source=$(realpath "$2")
. "$(dirname "$0")/xvfb_common.sh"
under_xvfb "$0" "$@"

cd "$source"  # the folder that holds Gifs/
start_program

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
close_with_alt_f4
