#!/usr/bin/env bash
# The program as a learner meets it, in a real window on a virtual X display:
# it refuses to start without a display; under Xvfb it opens its window
# (found by its class, titled in Russian, centred), sits idle without using
# the processor, answers a click on letter 5 with the letter's name in the
# label (compared with the picture the headless tests keep) and its
# pronunciation at the audio output (SDL's disk driver), and ends with exit
# code 0 on Alt+F4.
#
# Usage: xvfb_window_test.sh LIRVANE_BINARY SOURCE_DIR
# SOURCE_DIR holds Gifs/, assets/wave/ and tests/data/alphabet/.
set -euo pipefail

binary=$(realpath "$1")
source=$(realpath "$2")
golden=$source/tests/data/alphabet/label_after_5.png
letter5=$source/assets/wave/LETTER_5.wav

. "$(dirname "$0")/xvfb_common.sh"

if [ -z "${LIRVANE_UNDER_XVFB:-}" ]; then
  # Without any display: one line saying so, and a failure exit code.
  set +e
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy "$binary" >/dev/null 2>"${TMPDIR:-/tmp}/lirvane-nodisplay.$$"
  code=$?
  set -e
  message=$(cat "${TMPDIR:-/tmp}/lirvane-nodisplay.$$"); rm -f "${TMPDIR:-/tmp}/lirvane-nodisplay.$$"
  [ "$code" -ne 0 ] || fail "started without a display and exited 0"
  [ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] || fail "expected one line without a display, got: $message"
  [[ "$message" == *display* ]] || fail "the line does not mention the display: $message"
  echo "no display: exit code $code, \"$message\""
  under_xvfb "$0" "$@"
fi

cd "$source"  # the folder that holds Gifs/
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" "$binary" 2>"$work/stderr" &
pid=$!

find_window
name=$(xdotool getwindowname "$wid")
[ "$name" = "Греческий алфавит" ] || fail "window name is \"$name\""
# Both the ICCCM name and the UTF-8 one, as any window manager reads them.
for property in WM_NAME _NET_WM_NAME; do
  value=$(LC_ALL=C.UTF-8 xprop -id "$wid" "$property")
  [[ "$value" == *'= "Греческий алфавит"' ]] || fail "$property reads: $value"
done
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" -eq 713 ] && [ "$HEIGHT" -eq 182 ] || fail "client size ${WIDTH}x$HEIGHT"
# No window manager draws a frame here, so the window itself is centred.
[ "$X" -eq $(((1280 - 713) / 2)) ] && [ "$Y" -eq $(((1024 - 182) / 2)) ] || fail "window at $X,$Y"
echo "window $wid \"$name\" ${WIDTH}x$HEIGHT at $X,$Y"

# The area below the letters, where only the label is drawn.
label_area() { import -window "$wid" -crop 344x76+150+106 +repage "png:$1" 2>/dev/null; }
colours() { convert "$1" -format %k info:; }
shown() { label_area "$work/before.png" && [ "$(colours "$work/before.png")" -gt 1 ]; }
wait_for 20 shown || fail "the label never appeared"

# Idle: nothing to do until the learner clicks.
t0=$(ticks); s0=$(date +%s%N)
sleep 3
t1=$(ticks); s1=$(date +%s%N)
idle_ms=$(( (t1 - t0) * 1000 / hz ))
wall_ms=$(( (s1 - s0) / 1000000 ))
echo "idle: ${idle_ms} ms of processor time in ${wall_ms} ms"
[ "$idle_ms" -le 60 ] || fail "the idle window used ${idle_ms} ms of processor time in ${wall_ms} ms"

click_letter 5
changed() { label_area "$work/after.png" && ! compare -metric AE "$work/before.png" "$work/after.png" null: 2>/dev/null; }
wait_for 20 changed || fail "the label did not change after the click"
matches() { label_area "$work/after.png" && [ "$(compare -metric AE "$golden" "$work/after.png" null: 2>&1)" = 0 ]; }
wait_for 5 matches || fail "the label does not show Ζ, ζ (ζήτα) as the headless window draws it \
($(compare -metric AE "$golden" "$work/after.png" null: 2>&1) pixels differ)"
echo "label: shows the name of letter 5"

# The pronunciation reaches the sound card untouched: the recording's data
# chunk appears whole in what the device played (after part of the greeting).
heard() {
  python3 - "$letter5" "$work/audio.raw" <<'EOF'
import struct, sys
wave = open(sys.argv[1], 'rb').read()
pos = 12
while pos + 8 <= len(wave):
    kind, size = wave[pos:pos + 4], struct.unpack('<I', wave[pos + 4:pos + 8])[0]
    if kind == b'data':
        break
    pos += 8 + size + (size & 1)
data = wave[pos + 8:pos + 8 + size]
sys.exit(0 if len(data) > 0 and data in open(sys.argv[2], 'rb').read() else 1)
EOF
}
wait_for 20 heard || fail "the pronunciation of letter 5 did not reach the audio output"
echo "sound: LETTER_5 played whole"

close_with_alt_f4
echo "closed with Alt+F4: exit code 0"
