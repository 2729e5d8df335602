#!/usr/bin/env bash
# Makes the decoder benchmark's corpus in the folder given (default
# build/bench/corpus), each file by an independent encoder:
#   photo.gif       1920x1080, 256 colours, Floyd-Steinberg dithered plasma (ImageMagick)
#   flat.gif        1920x1080, 4 colours, large flat shapes (ImageMagick)
#   interlaced.gif  the photo, interlaced by gifsicle
#   animation.gif   120 frames of 480x270, moving shapes over a gradient, with
#                   an adaptive palette per frame (Pillow)
#   photo4k.gif     3840x2160, the photo's kind of picture at four times its size (ImageMagick)
# and small pictures, 1-20 Kpx:
#   tiny.gif        32x32 (1 Kpx), 64 colours, plasma (ImageMagick)
#   thumb.gif       120x90 thumbnail of a plasma photo, 256 colours, dithered (ImageMagick)
#   icon_anim.gif   32x32, 12 frames of a moving test pattern (ffmpeg)
#   texture.gif     128x128, ordered-dithered texture, 8 levels a channel (ImageMagick)
# The inputs are seeded, so the corpus is the same on every run.
set -euo pipefail
out=${1:-"$(dirname "$0")/../build/bench/corpus"}
mkdir -p "$out"
cd "$out"
IM=/usr/bin/convert
[ -f photo.gif ] || $IM -seed 11 -size 1920x1080 plasma:fractal -blur 0x1 -dither FloydSteinberg -colors 256 photo.gif
[ -f flat.gif ] || $IM -size 1920x1080 xc:'#f0f0f0' -fill '#203060' -draw "rectangle 100,100 1800,400" \
    -fill '#e07020' -draw "circle 960,760 960,500" -fill '#208040' -draw "polygon 100,1000 600,500 1100,1000" \
    +dither -colors 4 flat.gif
[ -f interlaced.gif ] || gifsicle --interlace photo.gif -o interlaced.gif
[ -f animation.gif ] || /usr/bin/python3 - <<'PYEOF'
from PIL import Image, ImageDraw
import math
w, h = 480, 270
base = Image.new("RGB", (w, h))
base.putdata([(x * 255 // w, y * 255 // h, (x * y) % 256) for y in range(h) for x in range(w)])
frames = []
for i in range(120):
    f = base.copy()
    d = ImageDraw.Draw(f)
    for k in range(6):
        cx = (w / 2) + math.cos(i / 10 + k) * (w / 3)
        cy = (h / 2) + math.sin(i / 7 + k * 2) * (h / 3)
        d.ellipse([cx - 30, cy - 30, cx + 30, cy + 30], fill=(40 * k, 255 - 40 * k, (i * 9) % 256))
    frames.append(f.convert("P", palette=Image.ADAPTIVE, colors=256, dither=Image.FLOYDSTEINBERG))
frames[0].save("animation.gif", save_all=True, append_images=frames[1:], duration=40, loop=0)
PYEOF
[ -f photo4k.gif ] || $IM -seed 13 -size 3840x2160 plasma:fractal -blur 0x1 -dither FloydSteinberg -colors 256 photo4k.gif
[ -f tiny.gif ] || $IM -seed 3 -size 32x32 plasma:fractal -colors 64 tiny.gif
[ -f thumb.gif ] || $IM -seed 5 -size 480x360 plasma:fractal -blur 0x1 -resize 120x90 -dither FloydSteinberg -colors 256 thumb.gif
[ -f icon_anim.gif ] || ffmpeg -loglevel error -f lavfi -i testsrc=size=32x32:rate=10 -t 1.2 icon_anim.gif
[ -f texture.gif ] || $IM -seed 7 -size 128x128 plasma:fractal -ordered-dither o8x8,8 texture.gif
ls -l .
