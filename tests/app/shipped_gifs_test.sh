#!/usr/bin/env bash
# The 24 shipped handwriting animations through our own engine: each loads
# without a warning, and played with the real painter its letters appear over
# time (more ink in the last composed picture than in the first, and never a
# picture with less ink than the one before it by more than the pen's size).
#
# Usage: shipped_gifs_test.sh LIRVANE_GIF_BINARY SOURCE_DIR
set -euo pipefail
giftool=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for i in $(seq 0 23); do
  file=$source/Gifs/$i.gif
  "$giftool" info "$file" > "$work/info.json" || fail "lirvane-gif info refused $i.gif"
  /usr/bin/python3 - "$work/info.json" "$i" <<'PY' || exit 1
import json, sys
info = json.load(open(sys.argv[1]))
if info.get("error") or info["warnings"]:
    sys.exit(f"FAIL: {sys.argv[2]}.gif: error {info.get('error')!r}, warnings {info['warnings']}")
PY
  rm -rf "$work/frames"
  "$giftool" frames "$file" "$work/frames" > "$work/frames.jsonl" || fail "lirvane-gif frames failed on $i.gif"
  /usr/bin/python3 - "$work/frames" "$i" <<'PY' || exit 1
import os, sys
from PIL import Image
folder, letter = sys.argv[1], sys.argv[2]
names = sorted(os.listdir(folder))
if len(names) < 20:
    sys.exit(f"FAIL: {letter}.gif: only {len(names)} frames painted")
def ink(name):
    # Dark blue-black strokes on the light sheet.
    return sum(1 for r, g, b in Image.open(os.path.join(folder, name)).convert("RGB").getdata()
               if r < 100 and g < 100 and b < 160)
counts = [ink(n) for n in names]
if counts[0] != 0 and counts[0] >= counts[-1]:
    sys.exit(f"FAIL: {letter}.gif: no more ink at the end ({counts[-1]}) than at the start ({counts[0]})")
if counts[-1] < 200:
    sys.exit(f"FAIL: {letter}.gif: the finished letters have only {counts[-1]} ink pixels")
drops = [b - a for a, b in zip(counts, counts[1:]) if b - a < -60]
if drops:
    sys.exit(f"FAIL: {letter}.gif: ink disappears between frames ({drops})")
print(f"{letter}.gif: {len(names)} frames, ink {counts[0]} -> {counts[len(counts)//2]} -> {counts[-1]}")
PY
done
echo "all 24 animations load without a warning and write their letters"
