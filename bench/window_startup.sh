#!/usr/bin/env bash
# The window's start-up and idle cost, on a virtual X server of its own:
#   - start-up: milliseconds from starting the program to its window being
#     mapped, the median of N starts (default 20), taken in turn with a bare
#     SDL2 program that shows a window of the same size (bench/window/);
#   - idle: the processor clock ticks every thread of the program uses in
#     10 seconds, from 5 seconds after the start (the greeting has ended).
# Usage: bench/window_startup.sh LIRVANE_BINARY [N]
set -euo pipefail
binary=$(realpath "$1")
runs=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${LIRVANE_BENCH_XVFB:-}" ]; then
  exec env LIRVANE_BENCH_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
tools=$(mktemp -d)
trap 'rm -rf "$tools"' EXIT
cc -O2 -o "$tools/bare_window" "$here/window/bare_window.c" $(sdl2-config --cflags --libs)
cc -O2 -o "$tools/time_to_map" "$here/window/time_to_map.c" -lX11
export SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$tools/data"
cd "$(dirname "$binary")/../.."  # the build's folder; the Gifs are found from the source too
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
: >"$tools/bare.txt"
: >"$tools/lirvane.txt"
for _ in $(seq "$runs"); do
  "$tools/time_to_map" "$tools/bare_window" >>"$tools/bare.txt"
  "$tools/time_to_map" "$binary" >>"$tools/lirvane.txt"
done
bare=$(median <"$tools/bare.txt")
lirvane=$(median <"$tools/lirvane.txt")
echo "start-up to mapped window, median of $runs in turn: lirvane $lirvane ms, bare SDL2 $bare ms," \
     "ratio $(awk -v a="$lirvane" -v b="$bare" 'BEGIN { printf "%.2f", a / b }')"

"$binary" 2>/dev/null &
pid=$!
sleep 5
# The process's own count, which keeps the ticks of threads that have ended.
ticks() { sed 's/.*) //' /proc/"$pid"/stat | awk '{ print $12 + $13 }'; }
before=$(ticks)
threads=$(ls /proc/"$pid"/task | wc -l)
sleep 10
after=$(ticks)
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "idle: $((after - before)) clock ticks in 10 s over $threads threads (from 5 s after the start)"
