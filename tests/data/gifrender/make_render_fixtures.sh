#!/usr/bin/env bash
# Small animations made by independent encoders, for the render test that
# compares `lirvane-gif render` with what giflib's indices and colour tables
# give. Each has frames smaller than the screen at an offset, transparency,
# and (where the encoder does it) local colour tables. Run from anywhere;
# needs imagemagick, gifsicle, python3-pil and ffmpeg.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# ImageMagick: a moving disc over a gradient, optimised into sub-rectangles
# with transparent pixels where nothing changed.
for i in 0 1 2 3; do
  convert -size 48x32 gradient:navy-orange \
    -fill "rgb($((60 * i)),200,90)" -draw "circle $((8 + 10 * i)),16 $((14 + 10 * i)),16" \
    "$tmp/im$i.png"
done
convert -delay 10 -loop 0 "$tmp"/im?.png -layers Optimize +map anim_imagemagick.gif

# gifsicle: the same frames quantised to 16 colours, optimised hard (offsets,
# transparency) and interlaced.
convert -delay 10 "$tmp"/im?.png "$tmp/plain.gif"
gifsicle -O3 --colors 16 --interlace "$tmp/plain.gif" -o anim_gifsicle.gif

# Pillow: frames with their own palettes, a transparent index and an offset
# frame (written by Pillow's own difference cropping).
/usr/bin/python3 - <<'PY'
from PIL import Image, ImageDraw
frames = []
for i in range(3):
    im = Image.new("RGB", (40, 24), (250, 250, 240))
    d = ImageDraw.Draw(im)
    d.rectangle([4 + 9 * i, 5, 14 + 9 * i, 18], fill=(200 - 60 * i, 40 * i, 90))
    d.line([0, 23 - i, 39, i], fill=(10, 120 + 40 * i, 200))
    frames.append(im.quantize(colors=8 + 4 * i))
frames[0].save("anim_pillow.gif", save_all=True, append_images=frames[1:],
               duration=100, loop=0, transparency=0, disposal=1, optimize=False)
PY

# ffmpeg: a short test pattern encoded with its palette filters; its GIF
# encoder writes changed sub-rectangles with transparency.
ffmpeg -v error -y -f lavfi -i "testsrc=size=40x30:rate=5:duration=0.8" \
  -vf "split[a][b];[a]palettegen=max_colors=32[p];[b][p]paletteuse" anim_ffmpeg.gif
