#!/usr/bin/env python3
"""Writes the 8 x 8 dithering fixture and its expected result.

The frame's colours lie between the web palette's levels, so every pixel
leaves an error to spread. The expected indices are computed here, in plain
Python, straight from the written rules of the dithered path (levels
(c + 3) // 51, errors in sixteenths, 7/16 ahead and 3/16, 5/16, 1/16 below,
serpentine rows, the error row of width + 2 cells read and rewritten under a
moving cursor), without the engine's code.

Outputs, beside this script:
  dither8x8.gif           the frame, written by Pillow (GIF87a, 16 colours)
  dither8x8.txt           colour table, pixel indices and expected web indices
  dither8x8_transparent.* the same frame with index 5 transparent (GIF89a)
"""
import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
W = H = 8

# 16 colours, none a multiple of 51 in every channel; several sit on the
# lower edge of a level (48, 99, 150, 201, 252), where a small negative error
# decides the level and so shows how the division rounds.
PALETTE = [
    (10, 20, 30), (200, 17, 90), (48, 99, 150), (130, 130, 130),
    (255, 255, 255), (250, 3, 120), (201, 252, 48), (180, 220, 25),
    (99, 48, 201), (120, 0, 0), (0, 120, 140), (150, 201, 252),
    (95, 205, 175), (148, 48, 252), (24, 250, 99), (49, 153, 204),
]
PIXELS = [[(3 * x + 5 * y + (x * y) % 7) % 16 for x in range(W)] for y in range(H)]
# Runs of edge colours: the error the first pixel leaves is small and negative.
PIXELS[0][0:5] = [2, 2, 2, 2, 2]
PIXELS[3][2:7] = [8, 8, 8, 8, 8]
PIXELS[6][1:6] = [11, 11, 6, 6, 6]


def level(c):
    return (c + 3) // 51


def trunc_div(a, b):
    """Integer division rounding toward zero."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def dither(colors, pixels, transparent=None):
    """Returns rows of web palette indices; transparent pixels are skipped
    (their cell of the output holds the fill index) when transparent is set."""
    rows = []
    cells = [[0] * (W + 2) for _ in range(3)]
    direction = 1
    cursor = 0
    column = 0
    if transparent is not None:
        tr = colors[transparent] if transparent < len(colors) else (0, 0, 0)
        fill = 36 * level(tr[0]) + 6 * level(tr[1]) + level(tr[2])
    for y in range(H):
        carry = [0, 0, 0]
        below = [0, 0, 0]          # waits for the cell after next
        below_behind = [0, 0, 0]   # waits for the next cell written
        out = [None] * W
        while 0 <= column < W:
            index = pixels[y][column]
            if transparent is not None and index == transparent:
                out[column] = fill
                column += direction   # the error cursor stays where it is
                continue
            rgb = colors[index] if index < len(colors) else (0, 0, 0)
            wanted = []
            for ch in range(3):
                v = rgb[ch] + trunc_div(cells[ch][cursor] + carry[ch] + 8, 16)
                wanted.append(min(255, max(0, v)))
            lv = [level(v) for v in wanted]
            out[column] = 36 * lv[0] + 6 * lv[1] + lv[2]
            for ch in range(3):
                e = wanted[ch] - 51 * lv[ch]
                if e == 0:
                    carry[ch] = 0
                    continue
                cells[ch][cursor] = below_behind[ch] + 3 * e
                below_behind[ch] = below[ch] + 5 * e
                below[ch] = e
                carry[ch] = 7 * e
            cursor += direction
            column += direction
        for ch in range(3):
            cells[ch][cursor] = below_behind[ch]
        direction = -direction
        column = 0 if direction > 0 else W - 1
        cursor = 0 if direction > 0 else W + 1
        rows.append(out)
    return rows


def write_gif(path, transparent=None):
    img = Image.new("P", (W, H))
    flat = [c for rgb in PALETTE for c in rgb]
    img.putpalette(flat)
    img.putdata([v for row in PIXELS for v in row])
    if transparent is None:
        img.save(path)
    else:
        img.save(path, transparency=transparent)


def write_text(path, rows, transparent=None):
    with open(path, "w") as f:
        f.write("# made by make_dither_fixture.py; do not edit\n")
        f.write("transparent %s\n" % ("none" if transparent is None else transparent))
        f.write("colors %d\n" % len(PALETTE))
        for rgb in PALETTE:
            f.write("%d %d %d\n" % rgb)
        f.write("pixels\n")
        for row in PIXELS:
            f.write(" ".join(str(v) for v in row) + "\n")
        f.write("expected\n")
        for row in rows:
            f.write(" ".join(str(v) for v in row) + "\n")


def main():
    write_gif(os.path.join(HERE, "dither8x8.gif"))
    write_text(os.path.join(HERE, "dither8x8.txt"), dither(PALETTE, PIXELS))
    write_gif(os.path.join(HERE, "dither8x8_transparent.gif"), transparent=5)
    write_text(os.path.join(HERE, "dither8x8_transparent.txt"),
               dither(PALETTE, PIXELS, transparent=5), transparent=5)


if __name__ == "__main__":
    main()
