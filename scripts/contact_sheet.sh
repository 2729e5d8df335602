#!/usr/bin/env bash
# Makes docs/frames.png: frames of a few letters over time as the engine's own
# painter composes them (lirvane-gif frames), side by side with ImageMagick.
#   scripts/contact_sheet.sh [LIRVANE_GIF_BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${1:-build/release/tools/gif/lirvane-gif}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tiles=()
for letter in 0 5 13 17 20 23; do
  "$tool" frames "Gifs/$letter.gif" "$work/$letter" >/dev/null
  frames=("$work/$letter"/*.png)
  count=${#frames[@]}
  # Five moments: a quarter, half, three quarters of the way, and the end.
  for part in 1 2 3 4 5; do
    index=$(( (count - 1) * part / 5 ))
    [ "$part" -eq 5 ] && index=$((count - 1))
    tiles+=(-label "$letter.gif frame $index" "${frames[$index]}")
  done
done
mkdir -p docs
/usr/bin/montage "${tiles[@]}" -tile 5x -geometry +4+4 -pointsize 11 docs/frames.png
echo "wrote docs/frames.png"
