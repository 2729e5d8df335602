#!/usr/bin/env bash
# An input storm on the real window: random clicks and double-clicks on the
# letters, presses dragged off their buttons, right and middle clicks, key
# presses, practice rounds started, answered and stopped, for a while. After a warm-up the program's resident memory must
# stay flat (under 5% growth to the end), its thread count must come back to
# the idle value once the storm is over and the animations have ended, and
# it must still be running. Prints the figures: events, minutes, memory at
# warm-up and end, threads.
#
# Usage: xvfb_storm_test.sh LIRVANE_BINARY SOURCE_DIR SECONDS
set -euo pipefail
binary=$(realpath "$1")
source=$(realpath "$2")
seconds=${3:-45}
. "$(dirname "$0")/xvfb_common.sh"
under_xvfb "$0" "$@"

cd "$source"  # the folder that holds Gifs/
start_program
wait_for 20 panel "$work/start.png" || fail "cannot read the panel"

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
threads() { awk '/^Threads:/ { print $2 }' "/proc/$pid/status"; }
alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended during the storm: $(cat "$work/stderr")"; }
idle_threads=$(threads)

RANDOM=17
events=0
round_keys=(F2 F3 Escape F5)
letter_keys=(a b g d e z h u i k l m n j o p r s w t y f x c v)
# One burst of about fifty events, as one xdotool call so the storm is quick.
burst() {
  local args=() i x y kind
  for i in $(seq 50); do
    x=$((2 + (RANDOM % 12) * 40 + 10 + RANDOM % 29))
    y=$((2 + (RANDOM % 2 ? 20 : 60) + RANDOM % 29))
    args+=(mousemove --window "$wid" "$x" "$y")
    kind=$((RANDOM % 10))
    case $kind in
      0 | 1 | 2) args+=(click 1) ;;
      3) args+=(click --repeat 2 --delay 30 1) ;;
      4) args+=(mousedown 1 mousemove --window "$wid" $((x + 45)) $((y + 50)) mouseup 1) ;;
      5) args+=(click 3) ;;
      6) args+=(click 2) ;;
      7) args+=(key --window "$wid" $((RANDOM % 10)) space Return) ;;
      # Rounds: started, answered by letter keys and arrows, stopped.
      8) args+=(key --window "$wid" "${round_keys[RANDOM % ${#round_keys[@]}]}") ;;
      9) args+=(key --window "$wid" "${letter_keys[RANDOM % ${#letter_keys[@]}]}" Right Tab) ;;
    esac
  done
  xdotool "${args[@]}" 2>/dev/null || true
  events=$((events + 50))
}

warmup=$((seconds / 4))
start=$SECONDS
while [ $((SECONDS - start)) -lt "$warmup" ]; do burst; alive; done
warm_rss=$(rss)
while [ $((SECONDS - start)) -lt "$seconds" ]; do burst; alive; done
minutes=$(awk -v s=$((SECONDS - start)) 'BEGIN { printf "%.1f", s / 60 }')
end_rss=$(rss)
storm_threads=$(threads)

# The letters' animations loop; a press on a letter without one would keep
# it, so a last click on a letter stops nothing. What must go is every
# painter thread beyond the one playing: wait for the count to settle back.
settled() { [ "$(threads)" -le $((idle_threads + 1)) ]; }
wait_for 20 settled || fail "threads: $(threads) after the storm, $idle_threads idle"
alive
echo "storm: $events events in $minutes minutes; memory ${warm_rss} kB after warm-up, ${end_rss} kB at the end;" \
     "threads $idle_threads idle, $storm_threads at the end of the storm, $(threads) settled"
[ "$end_rss" -le $((warm_rss + warm_rss / 20)) ] || fail "memory grew from $warm_rss kB to $end_rss kB"
close_with_alt_f4
