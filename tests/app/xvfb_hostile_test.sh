#!/usr/bin/env bash
# The window under hostile files: each file of a damaged corpus (built by
# make_hostile_corpus.py from the fixtures) in turn as letter 3's animation.
# Before each press the panel shows a still green picture (letter 2's); the
# press on letter 3 may bring at most one error box (a window named
# "Lirvane", closed with Return); with a box the panel keeps the green
# picture; the next click (letter 4, a still red picture) shows within a
# second; the program is still running after every file.
#
# Usage: xvfb_hostile_test.sh LIRVANE_BINARY SOURCE_DIR
set -euo pipefail
binary=$(realpath "$1")
source=$(realpath "$2")
. "$(dirname "$0")/xvfb_common.sh"
under_xvfb "$0" "$@"

"$(dirname "$0")/make_hostile_corpus.py" "$source" "$work/corpus"
mkdir "$work/run"
cp -r "$source/Gifs" "$work/run/Gifs"
cp "$source/tests/data/alphabet/panel_green.gif" "$work/run/Gifs/2.gif"
cp "$source/tests/data/alphabet/panel_red.gif" "$work/run/Gifs/4.gif"

cd "$work/run"
start_program
wait_for 20 panel "$work/start.png" || fail "cannot read the panel"

# The error boxes: top-level windows named "Lirvane" (the main window has
# its own title).
boxes() { xwininfo -root -children 2>/dev/null | awk '/"Lirvane": \(/ { print $1 }'; }
has_box() { [ -n "$(boxes)" ]; }
no_box() { [ -z "$(boxes)" ]; }
# The panel is one flat colour: its pixels' single colour as ImageMagick names it in hex.
flat() { panel "$work/now.png" && [ "$(convert "$work/now.png" -unique-colors -format '%w' info:)" = 1 ] &&
         [ "$(convert "$work/now.png" -format '%[hex:p{0,0}]' info:)" = "$1" ]; }
green=20A040
red=C02020
# Runs the command after it until it succeeds, for at most $1 milliseconds.
within_ms() {
  local limit=$1; shift
  local start; start=$(date +%s%N)
  until "$@"; do
    [ $(( ($(date +%s%N) - start) / 1000000 )) -lt "$limit" ] || return 1
    sleep 0.05
  done
}

count=0
for file in "$work"/corpus/*; do
  name=$(basename "$file")
  kill -0 "$pid" 2>/dev/null || fail "the program ended before $name: $(cat "$work/stderr")"
  click_letter 2
  wait_for 5 flat "$green" || fail "$name: the panel did not show letter 2's green picture"
  cp "$file" "$work/run/Gifs/3.gif"
  click_letter 3
  # A box comes at once or not at all; a file that loads just plays.
  within_ms 1500 has_box || true
  sleep 0.3
  shown=$(boxes | wc -l)
  [ "$shown" -le 1 ] || fail "$name: $shown error boxes for one press"
  if [ "$shown" -eq 1 ]; then
    # The box is gone before the key's release, which xdotool reports as an X error.
    xdotool key --window "$(boxes)" Return 2>/dev/null || true
    wait_for 5 no_box || fail "$name: the error box did not close on Return"
    wait_for 2 flat "$green" || fail "$name: after the error box the panel lost its picture"
  fi
  kill -0 "$pid" 2>/dev/null || fail "$name: the program ended: $(cat "$work/stderr")"
  click_letter 4
  # Looked at once, a second after the click (the look itself takes a moment
  # more, so a slow machine cannot fail it by being slow to look).
  sleep 1
  flat "$red" || fail "$name: the window did not answer the next click within a second"
  [ -z "$(boxes)" ] || fail "$name: an error box came after the next click"
  echo "ok: $name ($shown box)"
  count=$((count + 1))
done
echo "$count damaged files pressed; the window answered after each"
close_with_alt_f4
