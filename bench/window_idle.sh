#!/usr/bin/env bash
# Processor time the program uses while nothing plays: started on a virtual
# display, left until the greeting is over (GREETING seconds, default 8), then
# its clock ticks (user and system, all threads) counted over 10 idle seconds.
# The goal is 0.
#   bench/window_idle.sh build/bench/app/lirvane [GREETING]
set -euo pipefail
program=$(realpath "$1")
greeting=${2:-8}
source=$(realpath "$(dirname "$0")/..")
if [ -z "${LIRVANE_UNDER_XVFB:-}" ]; then
  exec env LIRVANE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$@"
fi
cd "$source"
"$program" >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
sleep "$greeting"
before=$(ticks)
threads=$(ls "/proc/$pid/task" | wc -l)
sleep 10
after=$(ticks)
echo "clock ticks in 10 idle seconds after the greeting: $((after - before)) ($(getconf CLK_TCK) a second; $threads threads; audio driver '${SDL_AUDIODRIVER:-default}')"
[ $((after - before)) -eq 0 ] && echo "goal 0: met" || { echo "goal 0: NOT MET"; exit 3; }
