#!/usr/bin/python3
"""Make the application icon "MAINICON": "Αα" in white on a blue rounded square.

Outputs, all of the same 32 x 32 picture:
  mainicon.dib  the icon image as the icon resource holds it (2216 bytes):
                40-byte header with height 64 (colours and mask stacked), the
                shared 256-entry colour table, 32 rows of 32 colour indexes,
                then the 1-bit mask, 32 rows of 4 bytes, both bottom row first
  mainicon.grp  the group-icon directory naming that image as icon number 1
  mainicon.ico  a standalone icon file of the same image
  lirvane.png   the picture with transparency, for the desktop entry

Usage: make_icon.py [OUTPUT_DIR [PREVIEW_DIR]]
"""
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

from colour_table import TABLE, hex_colour, nearest, table_bytes

SIZE = 32
SUPERSAMPLE = 8
RADIUS = 5
FONT_PATHS = [
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
]
BLUE = hex_colour("#2060c0")
BLUE_LIGHT = hex_colour("#4080e0")
OUTLINE = hex_colour("#000080")
WHITE = (255, 255, 255)
ICON_NUMBER = 1
IMAGE_BYTES = 40 + 1024 + SIZE * SIZE + SIZE * 4


def font():
    for path in FONT_PATHS:
        if os.path.exists(path):
            return ImageFont.truetype(path, 17 * SUPERSAMPLE)
    raise SystemExit("no bold sans font found")


def coverage_square():
    """Coverage of the rounded square, and of its 1-pixel inset (inside the outline)."""
    big = SIZE * SUPERSAMPLE
    outer = Image.new("L", (big, big), 0)
    ImageDraw.Draw(outer).rounded_rectangle((0, 0, big - 1, big - 1), RADIUS * SUPERSAMPLE, fill=255)
    inner = Image.new("L", (big, big), 0)
    s = SUPERSAMPLE
    ImageDraw.Draw(inner).rounded_rectangle((s, s, big - 1 - s, big - 1 - s), (RADIUS - 1) * s, fill=255)
    return (outer.resize((SIZE, SIZE), Image.BOX), inner.resize((SIZE, SIZE), Image.BOX))


def coverage_text():
    big = SIZE * SUPERSAMPLE
    img = Image.new("L", (big, big), 0)
    ImageDraw.Draw(img).text((big // 2, big // 2 + SUPERSAMPLE), "Αα", fill=255, font=font(), anchor="mm")
    return img.resize((SIZE, SIZE), Image.BOX)


def mix(a, b, t):
    return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))


def render():
    """Return (colour indexes, opaque flags), rows top first."""
    outer, inner = coverage_square()
    text = coverage_text()
    index = [[0] * SIZE for _ in range(SIZE)]
    opaque = [[False] * SIZE for _ in range(SIZE)]
    for y in range(SIZE):
        for x in range(SIZE):
            if outer.getpixel((x, y)) < 128:
                continue  # transparent: mask bit set, colour black
            opaque[y][x] = True
            # a lighter top half gives the square a little depth
            body = BLUE_LIGHT if y < SIZE // 2 else BLUE
            rgb = mix(OUTLINE, body, inner.getpixel((x, y)) / 255)
            rgb = mix(rgb, WHITE, text.getpixel((x, y)) / 255)
            index[y][x] = nearest(rgb)
    return index, opaque


def icon_image(index, opaque):
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 8, 0,
                         SIZE * SIZE + SIZE * 4, 0, 0, 0, 0)
    colours = b"".join(bytes(index[y]) for y in range(SIZE - 1, -1, -1))
    mask = bytearray()
    for y in range(SIZE - 1, -1, -1):
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (0 if opaque[y][x] else 1)
        mask += struct.pack(">I", bits)
    blob = header + table_bytes() + colours + bytes(mask)
    assert len(blob) == IMAGE_BYTES
    return blob


def directory_entry(tail):
    # width, height, colour count (0: 256), reserved, planes, bits per pixel, bytes
    return struct.pack("<BBBBHHI", SIZE, SIZE, 0, 0, 1, 8, IMAGE_BYTES) + tail


def group_icon():
    return struct.pack("<HHH", 0, 1, 1) + directory_entry(struct.pack("<H", ICON_NUMBER))


def ico_file(image):
    return struct.pack("<HHH", 0, 1, 1) + directory_entry(struct.pack("<I", 6 + 16)) + image


def png(index, opaque, scale=1):
    img = Image.new("RGBA", (SIZE, SIZE))
    for y in range(SIZE):
        for x in range(SIZE):
            img.putpixel((x, y), TABLE[index[y][x]] + ((255,) if opaque[y][x] else (0,)))
    if scale != 1:
        img = img.resize((SIZE * scale, SIZE * scale), Image.NEAREST)
    return img


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "icon")
    preview_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "previews")
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(preview_dir, exist_ok=True)
    index, opaque = render()
    image = icon_image(index, opaque)
    for name, blob in (("mainicon.dib", image), ("mainicon.grp", group_icon()),
                       ("mainicon.ico", ico_file(image))):
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(blob)
    png(index, opaque).save(os.path.join(out_dir, "lirvane.png"))
    preview = Image.new("RGBA", (SIZE * 8, SIZE * 8), (192, 192, 192, 255))
    big = png(index, opaque, 8)
    preview.alpha_composite(big)
    preview.convert("RGB").save(os.path.join(preview_dir, "icon.png"))
    print("icon written to", os.path.normpath(out_dir))


if __name__ == "__main__":
    main()
