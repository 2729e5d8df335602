#!/usr/bin/env bash
# Told in the window: F1's box is titled "Клавиши" in both the ICCCM and the
# UTF-8 name; with a progress file one line of which is bad, the window shows
# one box (titled "Файл прогресса") as it comes up, naming the copy set aside;
# standard error has the same line once, the good line's letter keeps its box
# (in the file of boxes kept beside the review log as it is moved on), and no
# further box comes for the rest of the run.
#
# Usage: xvfb_told_test.sh LIRVANE_BINARY SOURCE_DIR
set -euo pipefail
binary=$(realpath "$1")
source=$(realpath "$2")
. "$source/tests/app/xvfb_common.sh"
under_xvfb "$0" "$@"

folder=$work/data/lirvane
mkdir -p "$folder"
printf 'lirvane-progress 1\nalpha 4\nbeta 9\n' >"$folder/progress.txt"

cd "$source"  # the folder that holds Gifs/
XDG_DATA_HOME=$work/data start_program
export LC_ALL=C.UTF-8
boxes() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
# Waits for exactly one box titled $1, checks both its names, and closes it.
one_box() {
  local title=$1 box
  box_up() { [ -n "$(boxes "$title")" ]; }
  wait_for 10 box_up || fail "no box titled $title"
  sleep 0.5
  [ "$(boxes "$title" | wc -l)" -eq 1 ] || fail "more than one box titled $title"
  box=$(boxes "$title")
  for property in WM_NAME _NET_WM_NAME; do
    value=$(xprop -id "$box" "$property")
    [[ "$value" == *"= \"$title\"" ]] || fail "$property of the box reads: $value"
  done
  # The box has the keyboard: the key goes where the keyboard is.
  [ "$(xdotool getwindowfocus)" = "$box" ] || fail "the box $title does not have the keyboard"
  xdotool key Return 2>/dev/null || true
  box_gone() { [ -z "$(boxes "$title")" ]; }
  wait_for 10 box_gone || fail "the box $title did not close on Return"
}

one_box "Файл прогресса"
grep -qx 'alpha 4' "$folder/progress.txt.v1" || fail "alpha's box was not kept: $(cat "$folder/progress.txt.v1")"

sleep 1
xdotool key --window "$wid" F1
one_box "Клавиши"
echo "F1: one box, titled Клавиши in WM_NAME and _NET_WM_NAME"

xdotool key --window "$wid" F2
# The rest of the run: answers, a round stopped and another: no box again.
for key in a b a b; do
  xdotool key --window "$wid" "$key"
  sleep 0.4
done
xdotool key --window "$wid" Escape
xdotool key --window "$wid" F2
sleep 2
[ -z "$(boxes "Файл прогресса")" ] || fail "the progress box came again"
[ "$(grep -c 'progress.txt.damaged-' "$work/stderr")" -eq 1 ] || fail "standard error: $(cat "$work/stderr")"
ls "$folder"/progress.txt.damaged-* >/dev/null || fail "no copy of the damaged file kept"
echo "damaged progress: one box, one line on standard error, the copy kept, alpha's box in the new file"
close_with_alt_f4
