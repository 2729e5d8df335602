#!/usr/bin/env bash
# The window on an 8-bit (PseudoColor) display: it opens, a click on a letter
# shows its animation in the writing panel, and every colour of the panel is
# one of the web palette's 216 (each channel a multiple of 0x33), the colours
# the engine dithers to on such a display.
#
# Usage: xvfb_palette_test.sh LIRVANE_BINARY SOURCE_DIR
# With LIRVANE_SCREENSHOT_DIR set, the window goes there as
# screenshot-8bit.png (the README's picture).
set -euo pipefail

binary=$(realpath "$1")
source=$(realpath "$2")

xvfb_server="-screen 0 1280x1024x8 -nolisten tcp"
. "$(dirname "$0")/xvfb_common.sh"
under_xvfb "$0" "$@"

[ "$(xdpyinfo | awk '/depth of root window/ { print $5 }')" = 8 ] || fail "the virtual display is not 8 bits deep"
cd "$source"  # the folder that holds Gifs/
start_program
photo_shown() { panel "$work/photo.png" && [ "$(convert "$work/photo.png" -format %k info:)" -gt 16 ]; }
wait_for 20 photo_shown || fail "the panel never showed its photograph; stderr: $(cat "$work/stderr")"

click_letter 0
started() { panel "$work/a.png" && differ "$work/photo.png" "$work/a.png"; }
wait_for 10 started || fail "the panel did not change after the click on letter 0"
sleep 0.5
panel "$work/b.png"
differ "$work/a.png" "$work/b.png" || fail "the panel does not animate"
colours=$(convert "$work/b.png" -unique-colors -depth 8 txt:- | awk 'NR > 1 { print $3 }')
bad=$(printf '%s\n' "$colours" | grep -Ev '^#(00|33|66|99|CC|FF)(00|33|66|99|CC|FF)(00|33|66|99|CC|FF)' || true)
[ -z "$bad" ] || fail "the panel shows colours outside the web palette: $(echo $bad | head -c 200)"
echo "8-bit display: the panel animates in $(printf '%s\n' "$colours" | wc -l) web-palette colours"
[ -z "${LIRVANE_SCREENSHOT_DIR:-}" ] || import -window "$wid" "$LIRVANE_SCREENSHOT_DIR/screenshot-8bit.png" 2>/dev/null
kill "$pid"
