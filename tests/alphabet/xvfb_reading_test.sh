#!/usr/bin/env bash
# The reading window in the real program under Xvfb, on the Greek keyboard
# layout, by keys alone: F7 opens "Чтение"; Enter on the table speaks the first
# unit's examples; each of the four rounds is played to its end with answers
# right at once, right at the second try, and missed (the type round: a word
# typed whole with the Greek layout's keys, its stress mark by the layout's
# dead key; one without the mark; one with a letter left out). The questions
# and their right choices are read from the program's trace (LIRVANE_TRACE);
# every word spoken is looked for at the sound card (SDL's disk driver:
# heard_word.py finds its loudness curve in what was played). Then the
# progress log holds every answer as a review of its item with its grade.
# Last, at 200% (Xft.dpi 192): the window twice the size, a question answered
# by keys.
# With LIRVANE_SCREENSHOT_DIR set, the window goes there: the table speaking
# an example and a question answered at 100%, and the table at 200%
# (reading-table.png, reading-read.png, reading-200.png).
#
# Usage: xvfb_reading_test.sh LIRVANE_BINARY SOURCE_DIR
set -eEuo pipefail
# A command that fails says where, before the check ends.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
binary=$(realpath "$1")
source=$(realpath "$2")
# -noreset: the keyboard layout and the density stay when their tools disconnect.
xvfb_server="-screen 0 1920x1200x24 -nolisten tcp -noreset"
. "$source/tests/app/xvfb_common.sh"
under_xvfb "$0" "$@"

cd "$source"  # the folder that holds assets/reading
setxkbmap gr
[ "$(setxkbmap -query | awk '/^layout/ { print $2 }')" = gr ] || fail "the Greek layout could not be set"
audio=$work/audio.raw
log=$work/data/lirvane/progress.txt
shots=${LIRVANE_SCREENSHOT_DIR:-}

trace_lines() { grep -c "lirvane: trace .* $1" "$work/stderr" || true; }
last_trace() { grep "lirvane: trace .* $1" "$work/stderr" | tail -n 1 | sed 's/^lirvane: trace [0-9.]* //'; }
shot() { [ -z "$shots" ] || import -window "$rwid" "png:$shots/$1" 2>/dev/null; }

# Starts the program at a density, opens the reading window with F7 (rwid).
open_reading() {
  asked=0 sounded=0
  echo "Xft.dpi: $1" | xrdb -nocpp -merge
  LIRVANE_TRACE=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" "$binary" 2>"$work/stderr" &
  pid=$!
  find_window
  sleep 0.5
  xdotool key --window "$wid" F7
  rwid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Чтение$' | head -n 1) \
    || fail "F7 opened no window \"Чтение\"; stderr: $(cat "$work/stderr")"
  eval "$(xdotool getwindowgeometry --shell "$rwid")"
  local asked shown
  asked=$(grep 'reading window asked for' "$work/stderr" | awk '{ print $3 }')
  shown=$(grep 'reading window shown' "$work/stderr" | awk '{ print $3 }')
  echo "dpi $1: the reading window ${WIDTH}x$HEIGHT, shown $(python3 -c "print(round($shown - $asked, 1))") ms after F7 reached the program"
}

# Waits until the word is traced as sounding (after the words checked
# before it), then until it was heard whole at the sound card.
heard=0 sounded=0
check_heard() {
  local word=$1 at
  sounded_at() { grep "lirvane: trace .* sounding " "$work/stderr" | awk '{ print NR, $5 }' | \
                   awk -v after="$sounded" -v word="$word" '$1 > after && $2 == word { print $1; exit }'; }
  wait_for 15 eval '[ -n "$(sounded_at)" ]' || fail "$word was not spoken"
  sounded=$(sounded_at)
  wait_for 10 python3 "$source/tests/alphabet/heard_word.py" "$audio" "assets/reading/speech/$word.opus" >/dev/null \
    || fail "$word was spoken but not heard at the sound card"
  heard=$((heard + 1))
}

# Waits for the next question; sets its item, word, right choice and number of choices.
asked=0
next_question() {
  asked=$((asked + 1))
  wait_for 20 eval "[ \$(trace_lines question) -ge $asked ]" || fail "question $asked never came"
  read -r _ number item _ word _ right _ choices <<<"$(last_trace question)"
}

# The keys the Greek layout types a word with, the stress mark by its dead key.
greek_keys() {
  python3 - "$1" <<'EOF'
import sys, unicodedata
names = dict(zip("αβγδεζηθικλμνξοπρσςτυφχψω",
                 "alpha beta gamma delta epsilon zeta eta theta iota kappa lamda mu nu xi omicron pi rho sigma "
                 "finalsmallsigma tau upsilon phi chi psi omega".split()))
keys = []
for c in sys.argv[1]:
    parts = unicodedata.normalize("NFD", c)
    marks = {"\u0301": "dead_acute", "\u0308": "dead_diaeresis"}
    keys += [marks[m] for m in parts[1:]]
    keys.append("Greek_" + names[parts[0]])
print(" ".join(keys))
EOF
}

expected=()
# Plays a choice round to its end: question 1 right, 2 right at the second
# try, 3 missed (right at the second try where there are only two choices),
# the rest right.
play_choices() {
  local kind=$1
  for n in $(seq 1 10); do
    next_question
    [ "$kind" = read ] || check_heard "$word"
    local wrong=$((right == 1 ? 2 : 1)) other grade=3
    case $n in
      2) xdotool key --window "$rwid" "$wrong"; sleep 0.3; xdotool key --window "$rwid" "$right"; grade=2 ;;
      3)
        other=
        for c in $(seq "$choices" -1 1); do [ "$c" = "$right" ] || [ "$c" = "$wrong" ] || other=$c; done
        xdotool key --window "$rwid" "$wrong"; sleep 0.3
        if [ -n "$other" ]; then xdotool key --window "$rwid" "$other"; grade=1
        else xdotool key --window "$rwid" "$right"; grade=2; fi ;;
      *) xdotool key --window "$rwid" "$right" ;;
    esac
    if [ "$kind$n" = read1 ]; then sleep 0.3; shot reading-read.png; fi
    [ "$kind" != read ] || check_heard "$word"
    expected+=("$item $grade")
  done
}

# The type round: 1 typed whole, 2 without its mark, 3 with its first letter
# left out, the rest whole; Enter checks, Enter again goes on.
play_typing() {
  for n in $(seq 1 10); do
    next_question
    check_heard "$word"
    local typed=$word grade=3
    case $n in
      2) typed=$(python3 -c "import sys, unicodedata as u; print(u.normalize('NFC', ''.join(c for c in u.normalize('NFD', sys.argv[1]) if c != '\u0301')))" "$word")
         [ "$typed" = "$word" ] || grade=2 ;;
      3) typed=$(python3 -c "import sys; print(sys.argv[1][1:])" "$word"); grade=1 ;;
    esac
    # shellcheck disable=SC2046
    xdotool key --window "$rwid" --delay 60 $(greek_keys "$typed")
    sleep 0.3
    xdotool key --window "$rwid" Return
    wait_for 10 eval "grep -q ' $item $grade ' '$log'" || fail "typed \"$typed\" for $word: no review $item $grade in the log"
    expected+=("$item $grade")
    xdotool key --window "$rwid" Return
  done
}

open_reading 96
[ "$WIDTH" -eq 720 ] && [ "$HEIGHT" -eq 460 ] || fail "the reading window is ${WIDTH}x$HEIGHT at 100%"

# The table has the keyboard: Enter speaks the first unit's examples (αι).
xdotool key --window "$rwid" Return
check_heard και
shot reading-table.png
check_heard παιδί
echo "table: Enter spoke the first unit's examples, each heard"

# The rounds' buttons one after another: Tab from the table to the first, then
# from each round's button (where the frame stands when it ends) to the next.
for kind in hear read stress type; do
  xdotool key --window "$rwid" Tab
  sleep 0.3
  xdotool key --window "$rwid" Return
  if [ $kind = type ]; then play_typing; else play_choices $kind; fi
  echo "round $kind: played to its end"
  sleep 3
done

# Every answer a review of its item, in order, with its grade.
wait_for 10 eval "[ \$(grep -c '^20' '$log') -ge ${#expected[@]} ]" || fail "the log has $(grep -c '^20' "$log") reviews"
logged=$(grep '^20' "$log" | awk '{ print $2, $3 }')
want=$(printf '%s\n' "${expected[@]}")
[ "$logged" = "$want" ] || fail "the log's reviews differ: $(diff <(echo "$want") <(echo "$logged"))"
echo "log: ${#expected[@]} reviews of the right items with the right grades; $heard words heard"
grep -q 'word:[^ ]*:type 3' "$log" || fail "no typed word was right with its mark"
# How soon each question's word began (told, not held: timing is the benchmarks' business).
python3 - "$work/stderr" <<'EOF'
import sys
gaps, asked = [], None
for line in open(sys.argv[1], encoding="utf-8"):
    p = line.split()
    if p[:2] != ["lirvane:", "trace"]:
        continue
    if p[3] == "question":
        asked = None if p[5].startswith("unit:") else (float(p[2]), p[7])
    elif p[3] == "sounding" and asked and p[4] == asked[1]:
        gaps.append(float(p[2]) - asked[0])
        asked = None
gaps.sort()
print("question to its word handed to the sound card: median %.1f ms, longest %.1f ms, of %d"
      % (gaps[len(gaps) // 2], gaps[-1], len(gaps)))
EOF

# Escape closes the window (no round runs); the program goes on.
xdotool key --window "$rwid" Escape
wait_for 5 eval '! xdotool search --onlyvisible --name "^Чтение$" >/dev/null' || fail "Escape did not close the reading window"
close_with_alt_f4

# At 200%: twice the size; the keyboard starts a round and answers.
open_reading 192
[ "$WIDTH" -ge 1438 ] && [ "$WIDTH" -le 1442 ] && [ "$HEIGHT" -ge 918 ] && [ "$HEIGHT" -le 922 ] \
  || fail "the reading window is ${WIDTH}x$HEIGHT at 200%"
sleep 0.5
shot reading-200.png
reviews=$(grep -c '^20' "$log")
xdotool key --window "$rwid" Tab
sleep 0.3
xdotool key --window "$rwid" Return
next_question
check_heard "$word"
xdotool key --window "$rwid" "$right"
wait_for 10 eval "[ \$(grep -c '^20' '$log') -gt $reviews ]" || fail "at 200% the answer reached no review"
tail -n 1 "$log" | grep -q " $item 3 " || fail "at 200% the review is $(tail -n 1 "$log")"
echo "200%: a question answered by keys, reviewed as $item"
close_with_alt_f4
