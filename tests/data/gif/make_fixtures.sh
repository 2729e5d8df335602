#!/usr/bin/env bash
# Makes the GIF fixtures of tests/gif with independent encoders: ImageMagick
# (convert), Pillow, gifsicle and ffmpeg. Inputs are synthetic (seeded plasma,
# gradients, test patterns), so the files come out the same on every run of
# the same encoder versions. The files are committed; run this only to remake
# them, then check the tests still pass against giflib.
set -euo pipefail
cd "$(dirname "$0")"
IM=/usr/bin/convert
PY=/usr/bin/python3

# ImageMagick: a dithered photo-like picture, 256 colours.
$IM -seed 7 -size 64x48 plasma:fractal -dither FloydSteinberg -colors 256 im_photo_dither.gif
# ImageMagick: interlaced, odd height so the last passes are uneven.
$IM -seed 3 -size 37x29 plasma:red-blue -colors 64 -interlace GIF im_interlaced.gif
# ImageMagick: two colours, the smallest code size.
$IM -size 40x20 xc:white -fill black -draw "circle 20,10 20,3" -colors 2 im_two_colors.gif
# ImageMagick: an animation with a loop count, delays, a transparent colour and disposal.
$IM -delay 20 -dispose Background -size 24x24 xc:none -fill red -draw "rectangle 2,2 12,12" \
    \( -size 24x24 xc:none -fill blue -draw "circle 12,12 12,4" \) \
    \( -size 24x24 xc:none -fill green -draw "rectangle 10,10 21,21" \) -loop 3 im_anim_transparent.gif
# ImageMagick: a large flat picture with few colours: long runs fill the code
# table and force clear codes.
$IM -size 320x200 xc:white -fill navy -draw "rectangle 20,20 300,60" -fill orange \
    -draw "circle 160,140 160,100" -colors 4 im_flat_large.gif

# Pillow: gradient with an adaptive palette; an animation with a comment,
# durations, a loop count and a transparent index.
$PY - <<'PYEOF'
from PIL import Image
w, h = 50, 30
img = Image.new("RGB", (w, h))
img.putdata([((x * 255) // (w - 1), (y * 255) // (h - 1), ((x + y) * 4) % 256) for y in range(h) for x in range(w)])
img.convert("P", palette=Image.ADAPTIVE, colors=200).save("pil_gradient.gif")
frames = []
for i in range(4):
    f = Image.new("P", (30, 20), 0)
    f.putpalette([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255] + [0] * (252 * 3))
    for x in range(30):
        for y in range(20):
            if (x + y + i * 3) % 7 < 3:
                f.putpixel((x, y), 1 + (x // 10))
    frames.append(f)
frames[0].save("pil_anim_comment.gif", save_all=True, append_images=frames[1:], duration=[50, 80, 120, 200],
               loop=0, transparency=0, disposal=2, comment=b"made by Pillow for Lirvane tests")
PYEOF

# gifsicle: frame optimisation (sub-rectangles), a comment, a loop count,
# interlacing and a reduced palette, starting from the ImageMagick animation.
gifsicle -O3 --loopcount=5 --comment "gifsicle fixture" im_anim_transparent.gif -o gs_optimized.gif
gifsicle --interlace --colors 16 im_photo_dither.gif -o gs_interlaced16.gif

# ffmpeg: a test pattern through its own palette generator and GIF encoder.
ffmpeg -v error -y -f lavfi -i testsrc=size=48x32:rate=5:duration=0.6 \
    -vf "split[a][b];[a]palettegen=max_colors=32[p];[b][p]paletteuse" ff_testsrc.gif
