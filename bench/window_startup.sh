#!/usr/bin/env bash
# The window's start-up against a bare SDL2 program that shows a window of the
# same size (bench/BareSdlWindow.c), in turn on the same virtual display: the
# milliseconds from the start to the window's pixels on the screen, the median
# of RUNS starts each (default 20), and their ratio against the goal (at most
# 1.25x). The server writes its screen to a file (-fbdir), so nothing else
# connects to it while a program starts.
#   bench/window_startup.sh build/bench/app/lirvane build/bench/bench/bare_sdl_window [RUNS]
set -euo pipefail
program=$(realpath "$1")
bare=$(realpath "$2")
runs=${3:-20}
source=$(realpath "$(dirname "$0")/..")

work=$(mktemp -d)
pid= server=
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/fb"
mkfifo "$work/ready"
# -noreset: the server stays as it is between the programs.
Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp -fbdir "$work/fb" 3>"$work/ready" 2>"$work/xvfb.log" &
server=$!
read -r -t 10 number <"$work/ready" || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=:$number SDL_AUDIODRIVER=dummy

# With "lit": milliseconds from $3 (ns since the epoch) until the screen file
# shows a lit window of the program's size (the root is black), or "none"
# after 10 s. With "dark": waits until the screen is black again. Every 16th
# pixel is looked at, so that a look takes little time.
watch_screen() {
  python3 - "$@" <<'PYEOF'
import struct, sys, time
from array import array
mode, path, start = sys.argv[1], sys.argv[2], int(sys.argv[3]) / 1e9
while time.time() - start < 10:
    with open(path, 'rb') as f:
        data = f.read()
    header_size, = struct.unpack('>I', data[0:4])
    ncolors, = struct.unpack('>I', data[19 * 4:20 * 4])
    words = array('I', data[header_size + ncolors * 12:])[::16]
    lit = len(words) - words.count(0)
    if (mode == "lit" and lit >= 100000 // 16) or (mode == "dark" and lit == 0):
        print(round((time.time() - start) * 1000)); sys.exit()
    time.sleep(0.002)
print("none")
PYEOF
}

# Starts the program given, prints its start-up in ms, ends it and waits until
# the screen is black again.
one_start() {
  local started ms
  started=$(date +%s%N)
  "$@" >/dev/null 2>"$work/stderr" &
  pid=$!
  ms=$(watch_screen lit "$work/fb/Xvfb_screen0" "$started")
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  pid=
  watch_screen dark "$work/fb/Xvfb_screen0" "$(date +%s%N)" >/dev/null
  [ "$ms" != none ] || { echo "no window from $1: $(cat "$work/stderr")" >&2; exit 1; }
  echo "$ms"
}

cd "$source"  # the folder that holds Gifs/
ours=() theirs=()
for run in $(seq 1 "$runs"); do
  ours+=("$(one_start "$program")")
  theirs+=("$(one_start "$bare")")
done
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
a=$(median "${ours[@]}") b=$(median "${theirs[@]}")
echo "start to shown window, median of $runs starts each, in turn:"
echo "  lirvane          $a ms   (${ours[*]})"
echo "  bare SDL2        $b ms   (${theirs[*]})"
awk -v a="$a" -v b="$b" 'BEGIN { r = a / b; printf "  ratio %.2fx; goal at most 1.25x: %s\n", r, (r <= 1.25 ? "met" : "NOT MET"); exit (r <= 1.25 ? 0 : 3) }'
