#!/usr/bin/python3
"""Make the desktop icons: the application icon's picture ("Αα" in white on a
blue rounded square, as make_icon.py draws it for the 32 x 32 icon resource)
drawn anew at each size the desktop's icon theme asks for, in full colour with
soft edges, so that no size is a blown-up or shrunk copy of another.

Output: OUTPUT_DIR/NxN/lirvane.png for N in 16, 22, 24, 32, 48, 64, 128, 256,
the layout of the hicolor icon theme's apps folders.

Usage: make_desktop_icons.py [OUTPUT_DIR]
"""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

from make_icon import BLUE, BLUE_LIGHT, FONT_PATHS, OUTLINE, RADIUS, WHITE
from make_icon import SIZE as ICON_SIZE

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
SUPERSAMPLE = 8


def font(pixels):
    for path in FONT_PATHS:
        if os.path.exists(path):
            return ImageFont.truetype(path, pixels)
    raise SystemExit("no bold sans font found")


def icon(size):
    """The picture at size x size, RGBA, drawn large and reduced with a box filter."""
    big = size * SUPERSAMPLE
    scale = big / ICON_SIZE  # the 32-pixel design's units, in big pixels
    outline = max(1, round(scale))  # at least one big pixel; one icon pixel at 32
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    draw.rounded_rectangle((0, 0, big - 1, big - 1), round(RADIUS * scale), fill=OUTLINE + (255,))
    # A lighter top half gives the square a little depth.
    body = Image.new("RGBA", (big, big), BLUE + (255,))
    ImageDraw.Draw(body).rectangle((0, 0, big - 1, big // 2 - 1), fill=BLUE_LIGHT + (255,))
    inner = Image.new("L", (big, big), 0)
    ImageDraw.Draw(inner).rounded_rectangle((outline, outline, big - 1 - outline, big - 1 - outline),
                                            round((RADIUS - 1) * scale), fill=255)
    img.paste(body, (0, 0), inner)
    draw.text((big // 2, big // 2 + round(scale)), "Αα", fill=WHITE + (255,), font=font(round(17 * scale)),
              anchor="mm")
    return img.resize((size, size), Image.BOX)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "icon", "hicolor")
    for size in SIZES:
        folder = os.path.join(out_dir, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        icon(size).save(os.path.join(folder, "lirvane.png"), optimize=True)
    print("desktop icons written to", os.path.normpath(out_dir))


if __name__ == "__main__":
    main()
