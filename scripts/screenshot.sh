#!/usr/bin/env bash
# Makes the README's pictures of the running window under Xvfb:
#   docs/screenshot-start.png  as it opens (the photograph in the writing panel)
#   docs/screenshot.png        after a click on letter 5 (its name, its animation)
# There is no window manager on the virtual display, so the pictures hold the
# window's client area without a caption bar.
#
# Usage: scripts/screenshot.sh [LIRVANE_BINARY]   (default: the Release build,
# made first when it is missing)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

if [ -z "${LIRVANE_UNDER_XVFB:-}" ]; then
  binary=${1:-build/release/app/lirvane}
  if [ ! -x "$binary" ]; then
    scripts/deps.sh --test
    cmake --preset release >/dev/null
    cmake --build --preset release
    binary=build/release/app/lirvane
  fi
  exec env LIRVANE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$0" "$(realpath "$binary")"
fi

binary=$1
mkdir -p docs
# A new learner's progress, in a folder of its own: never the progress of
# whoever makes the pictures.
data=$(mktemp -d)
SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$data "$binary" 2>/dev/null &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT

wid=$(timeout 30 xdotool search --sync --onlyvisible --class Lirvane | head -n 1)
# The area below the letters holds only the label; once it has ink, the
# window has been painted.
label() { import -window "$wid" -crop 344x76+150+106 +repage "png:$1" 2>/dev/null; }
for _ in $(seq 100); do
  label /tmp/lirvane-label-$$.png && [ "$(convert /tmp/lirvane-label-$$.png -format %k info:)" -gt 1 ] && break
  sleep 0.1
done
sleep 0.5  # the count of what is due, once the progress is read
import -window "$wid" docs/screenshot-start.png

# Letter 5: GroupBox1 at (2, 2), the button at (210, 20), 29 x 29.
xdotool mousemove --window "$wid" 226 36 click 1
cp /tmp/lirvane-label-$$.png /tmp/lirvane-before-$$.png
for _ in $(seq 100); do
  label /tmp/lirvane-label-$$.png
  compare -metric AE /tmp/lirvane-before-$$.png /tmp/lirvane-label-$$.png null: 2>/dev/null || break
  sleep 0.1
done
# Let the handwriting get some way into the letter.
sleep 2
import -window "$wid" docs/screenshot.png
rm -f /tmp/lirvane-label-$$.png /tmp/lirvane-before-$$.png

xdotool key --window "$wid" alt+F4 2>/dev/null || true
wait "$pid" || true
rm -rf "$data"
trap - EXIT
echo "wrote docs/screenshot-start.png and docs/screenshot.png"
