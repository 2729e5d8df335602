#!/usr/bin/env bash
# Makes the animations the painter is compared on, with encoders that share no
# code with the engine: gifsicle (every disposal method, frame offsets, a
# transparent colour, an interlaced frame), ImageMagick (restore to previous
# over a partly transparent first frame) and Pillow (its own disposal list and
# transparency). The pictures are drawn here, so every run makes the same
# files with the same encoder versions. The files are committed; run this only
# to remake them.
set -euo pipefail
cd "$(dirname "$0")"
IM=/usr/bin/convert
PY=/usr/bin/python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# gifsicle: one frame per disposal method, placed at offsets; black is the
# transparent colour of the frames that have holes; frame 3 is interlaced.
$IM -size 24x16 xc:'#c04000' -fill '#ffe080' -draw 'rectangle 0,0 11,7' -draw 'rectangle 12,8 23,15' \
    -colors 4 "$work/f0.gif"
$IM -size 8x8 xc:'#00c000' -fill black -draw 'circle 4,4 4,2' "$work/f1.gif"
$IM -size 8x8 xc:'#0000e0' -fill black -draw 'rectangle 0,0 3,3' "$work/f2.gif"
$IM -size 8x8 xc:'#e0e000' -fill '#800080' -draw 'line 0,0 7,7' "$work/f3.gif"
$IM -size 6x6 xc:'#ff00ff' "$work/f4.gif"
$IM -size 10x6 xc:'#00e0e0' -fill black -draw 'rectangle 3,1 6,4' "$work/f5.gif"
$IM -size 24x16 xc:none -fill '#4040ff' -draw 'rectangle 4,4 19,11' "$work/f6.gif"
gifsicle --no-warnings --loopcount=0 --delay 10 --logical-screen 24x16 \
    --disposal none --position 0,0 "$work/f0.gif" \
    --disposal background --transparent '#000000' --position 2,2 "$work/f1.gif" \
    --disposal previous --position 10,4 "$work/f2.gif" \
    --no-transparent --disposal none --interlace --position 12,6 "$work/f3.gif" \
    --no-interlace --disposal previous --position 1,8 "$work/f4.gif" \
    --disposal background --transparent '#000000' --position 14,10 "$work/f5.gif" \
    --disposal none --no-transparent --position 0,0 "$work/f6.gif" \
    > gs_disposals.gif

# ImageMagick: a first frame with a transparent half (the canvas shows
# through), then frames restored to previous and to background.
$IM -delay 15 -dispose None -size 20x20 xc:none -fill '#d02020' -draw 'rectangle 0,0 9,19' \
    -dispose Previous \( -size 20x20 xc:none -fill '#20d020' -draw 'circle 10,10 10,4' \) \
    -dispose Background \( -size 20x20 xc:none -fill '#2020d0' -draw 'rectangle 12,2 17,17' \) \
    -dispose None \( -size 20x20 xc:none -fill '#e0e020' -draw 'rectangle 2,12 7,17' \) \
    -loop 0 im_previous.gif

# Pillow: four frames with disposals 1, 2, 3, 1 and a transparent index.
$PY - <<'PYEOF'
from PIL import Image, ImageDraw
palette = [255, 255, 255, 200, 30, 30, 30, 160, 30, 30, 30, 200, 240, 200, 0] + [0] * (251 * 3)
frames = []
for i, (box, colour) in enumerate([((0, 0, 15, 9), 1), ((4, 2, 11, 7), 2), ((8, 0, 15, 5), 3), ((0, 4, 7, 9), 4)]):
    f = Image.new("P", (16, 10), 0)
    f.putpalette(palette)
    ImageDraw.Draw(f).rectangle(box, fill=colour)
    frames.append(f)
frames[0].save("pil_disposals.gif", save_all=True, append_images=frames[1:], duration=[100, 80, 60, 120],
               disposal=[1, 2, 3, 1], transparency=0, loop=0, optimize=False)
PYEOF
# ImageMagick: a 300 x 200 animation, larger than the writing panel, played
# once: red with a blue corner the panel cuts off, then green.
$IM -delay 10 -size 300x200 xc:'#c02020' -fill '#2040c0' -draw 'rectangle 192,144 299,199' \
    \( -size 300x200 xc:'#20a040' \) -loop 1 im_large_once.gif

echo made: gs_disposals.gif im_previous.gif pil_disposals.gif im_large_once.gif
