#!/usr/bin/env bash
# The display goes away under the running program (the X server ends, as when
# a session closes): the program says so in one line and ends with a failure
# code at once, using no processor time on the way.
#
# Usage: xvfb_lost_display_test.sh LIRVANE_BINARY SOURCE_DIR
set -euo pipefail
binary=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
server= pid=
cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkfifo "$work/ready"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/ready" 2>"$work/xvfb.log" &
server=$!
read -r -t 20 number <"$work/ready" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"

cd "$source"
DISPLAY=:$number SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" "$binary" 2>"$work/stderr" &
pid=$!
for _ in $(seq 100); do
  DISPLAY=:$number xdotool search --class Lirvane >/dev/null 2>&1 && break
  sleep 0.2
done
DISPLAY=:$number xdotool search --class Lirvane >/dev/null 2>&1 || fail "no window"
sleep 1

kill "$server"
wait "$server" 2>/dev/null || true
server=
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
  fail "still running 10 s after the display went, $(awk '{ print $14 + $15 }' "/proc/$pid/stat") clock ticks used"
fi
set +e
wait "$pid"
code=$?
set -e
pid=
[ "$code" -eq 1 ] || fail "exit code $code; stderr: $(cat "$work/stderr")"
grep -qx "lirvane: the connection to the display was lost" "$work/stderr" || fail "stderr: $(cat "$work/stderr")"
echo "the display went; the program said so and ended with code 1"
