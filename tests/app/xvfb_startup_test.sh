#!/usr/bin/env bash
# Start-up as on a headless kiosk or under xvfb-run: the program is the only
# client of a freshly started X server (one that resets itself when its last
# client leaves) while both cores are busy. Each of RUNS starts must show the
# alphabet window within 5 seconds and no message box, with SDL_AUDIODRIVER
# unset, dummy and disk in turn.
#
# Nothing else connects to the server until the window is on the screen: the
# server writes its screen to a file (-fbdir), and the check reads the
# window's pixels from there. Only then does xdotool look at the windows.
#
# Usage: xvfb_startup_test.sh LIRVANE_BINARY SOURCE_DIR [RUNS]
set -euo pipefail

binary=$(realpath "$1")
source=$(realpath "$2")
runs=${3:-50}

fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
pid= server= busy=()
stop() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  pid= server=
  return 0
}
cleanup() {
  stop
  for b in "${busy[@]}"; do kill "$b" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Both cores kept busy for the whole check.
for _ in 1 2; do
  sh -c 'while :; do :; done' &
  busy+=($!)
done

# Waits until 5 s after $3 (nanoseconds since the epoch) for the server's file to show the window lit (not the
# black root) and prints the milliseconds it took, or "gone" when the program
# ended, or "none". The window is 713 x 182; a message box is far smaller.
wait_for_window() {
  python3 - "$1" "$2" "$3" <<'EOF'
import os, struct, sys, time
from array import array
path, pid, start = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]) / 1e9
while time.time() - start < 5:
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        print("gone"); sys.exit()
    data = open(path, 'rb').read()
    header_size, = struct.unpack('>I', data[0:4])
    ncolors, = struct.unpack('>I', data[19 * 4:20 * 4])
    words = array('I', data[header_size + ncolors * 12:])
    if len(words) - words.count(0) >= 100000:
        print(int((time.time() - start) * 1000)); sys.exit()
    time.sleep(0.05)
print("none")
EOF
}

cd "$source"  # the folder that holds Gifs/
drivers=("" dummy disk)
for run in $(seq 1 "$runs"); do
  driver=${drivers[$(( (run - 1) % 3 ))]}
  mkdir -p "$work/fb"
  # A display number nobody uses: the server says which it took, once ready.
  rm -f "$work/ready"; mkfifo "$work/ready"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -fbdir "$work/fb" 3>"$work/ready" 2>"$work/xvfb.log" &
  server=$!
  read -r -t 10 number <"$work/ready" || fail "run $run: Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$number
  started=$(date +%s%N)
  if [ -n "$driver" ]; then
    env SDL_AUDIODRIVER="$driver" SDL_DISKAUDIOFILE="$work/audio.raw" "$binary" 2>"$work/stderr" &
  else
    env -u SDL_AUDIODRIVER "$binary" 2>"$work/stderr" &
  fi
  pid=$!
  ms=$(wait_for_window "$work/fb/Xvfb_screen0" "$pid" "$started")
  [ "$ms" != gone ] || fail "run $run (audio '${driver:-unset}'): the program ended: $(cat "$work/stderr")"
  [ "$ms" != none ] || fail "run $run (audio '${driver:-unset}'): no window within 5 s; stderr: $(cat "$work/stderr")"
  names=$(xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do xdotool getwindowname "$w"; done)
  [ "$names" = "Греческий алфавит" ] || fail "run $run: windows on the screen: $names; stderr: $(cat "$work/stderr")"
  echo "run $run (audio '${driver:-unset}'): the alphabet window after $ms ms, no message box"
  stop
  rm -rf "$work/fb"
done
echo "$runs starts, each the window and nothing else"
