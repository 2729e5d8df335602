#!/usr/bin/env bash
# Two programs on one learner's progress, answering at once: each plays a
# round of "listen and find" (alpha, then beta, to every question; their keys
# go in turn, one program's a moment after the other's), and the one review
# log ends with the answers of both, ten each, none lost, every line whole.
#
# Usage: xvfb_two_programs_test.sh LIRVANE_BINARY SOURCE_DIR
set -euo pipefail
binary=$(realpath "$1")
source=$(realpath "$2")
. "$source/tests/app/xvfb_common.sh"
under_xvfb "$0" "$@"
progress=$work/data/lirvane/progress.txt

cd "$source"  # the folder that holds Gifs/
XDG_DATA_HOME=$work/data start_program
first_pid=$pid first_wid=$wid
SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$work/data "$binary" 2>"$work/stderr2" &
second_pid=$!
second_wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$second_pid" | head -n 1) ||
  fail "no window of the second program"
# The cleanup ends the first; the second is ended here, whatever happens.
trap 'kill "$second_pid" 2>/dev/null || true; cleanup' EXIT
sleep 1

# A key goes where the keyboard's focus is (the program takes no key sent to
# a window without it): each key moves the focus first.
to() { xdotool windowfocus --sync "$1" key "$2"; }
both() { to "$first_wid" "$1"; sleep 0.05; to "$second_wid" "$1"; }
both F2
for n in $(seq 1 10); do
  sleep 0.6
  both a
  sleep 0.3
  both b
  sleep 2.4
done
sleep 1

answers=$(grep -cE '^[-0-9T:.]+Z letter:[a-z]+:listen [1-4] [0-9]+$' "$progress" || true)
[ "$answers" -eq 20 ] || fail "$answers answers in the log, not 20: $(cat "$progress"); stderr: $(cat "$work/stderr" "$work/stderr2")"
others=$(grep -vcE '^(#.*|lirvane-progress 2|[-0-9T:.]+Z letter:[a-z]+:listen [1-4] [0-9]+)$' "$progress" || true)
[ "$others" -eq 0 ] || fail "$others lines in the log are no answer: $(cat "$progress")"
! grep -q 'cannot' "$work/stderr" "$work/stderr2" || fail "a save failed: $(cat "$work/stderr" "$work/stderr2")"
echo "two programs at once: 20 answers in one log, none lost"

close_with_alt_f4
pid=$second_pid wid=$second_wid
close_with_alt_f4
