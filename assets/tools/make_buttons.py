#!/usr/bin/python3
"""Make the 48 letter-button bitmaps "0U".."23U" (released) and "0D".."23D" (pressed).

Each is a 29 x 29, 8-bit device-independent bitmap without file header, 1992
bytes, using the shared colour table. The window draws a button with the colour
of its bottom-left pixel made transparent, so the key colour appears exactly
where the background must show: 5 pixels in each corner, which rounds them, and
in "0U" also 5 pixels at the edges of the letter (the original artwork had
them, and the window shows the background through them).

Usage: make_buttons.py [OUTPUT_DIR [PREVIEW_DIR]]
"""
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFont

from colour_table import TABLE, hex_colour, index_of, nearest, table_bytes

SIZE = 29
ROW_BYTES = 32
CAPITALS = "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"
FONT_PATHS = [
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
]
FONT_PIXELS = 21

LIGHT_BLUE = hex_colour("#a6caf0")
DARK_BROWN = hex_colour("#602000")

# Per set: face, letter, key, and the bevel rings from the outside in, each
# ring as (top-left colour, bottom-right colour). A released button is lit from
# the top left; a pressed one is sunk, so its light falls on the bottom right.
RELEASED = {
    "face": LIGHT_BLUE,
    "letter": DARK_BROWN,
    "rings": [(hex_colour("#203060"), hex_colour("#203060")),
              (hex_colour("#ffffff"), hex_colour("#4060a0")),
              (hex_colour("#e0f0ff"), hex_colour("#80a0d0"))],
    "offset": 0,
}
PRESSED = {
    "face": DARK_BROWN,
    "letter": LIGHT_BLUE,
    "rings": [(hex_colour("#000000"), hex_colour("#000000")),
              (hex_colour("#200800"), hex_colour("#c08040")),
              (hex_colour("#401000"), hex_colour("#905030"))],
    "offset": 1,  # the letter moves down and right as the face sinks
}
KEY_EARLY = hex_colour("#c0a080")   # "0U" and "1U"
KEY_RELEASED = hex_colour("#ffff00")
KEY_PRESSED = hex_colour("#0000ff")
EXTRA_KEYS_0U = 5


def load_font():
    for path in FONT_PATHS:
        if os.path.exists(path):
            return path, ImageFont.truetype(path, FONT_PIXELS)
    raise SystemExit("no Liberation Sans Bold or DejaVu Sans Bold font found")


def corner_pixels():
    """The 5 key pixels of each corner: the corner and two along each edge."""
    pts = []
    for cx, dx in ((0, 1), (SIZE - 1, -1)):
        for cy, dy in ((0, 1), (SIZE - 1, -1)):
            pts += [(cx, cy), (cx + dx, cy), (cx + 2 * dx, cy), (cx, cy + dy), (cx, cy + 2 * dy)]
    return pts


def letter_coverage(font, ch, offset):
    """Antialiased coverage 0..255 of the capital, its ink centred on the face."""
    big = Image.new("L", (SIZE * 2, SIZE * 2), 0)
    ImageDraw.Draw(big).text((SIZE // 2, SIZE // 2), ch, fill=255, font=font)
    left, top, right, bottom = big.getbbox()
    ink = big.crop((left, top, right, bottom))
    cov = Image.new("L", (SIZE, SIZE), 0)
    x = (SIZE - ink.width + 1) // 2 + offset
    y = (SIZE - ink.height + 1) // 2 + offset
    cov.paste(ink, (x, y))
    return cov


def blend(a, b, t):
    return tuple(round(a[k] + (b[k] - a[k]) * t) for k in range(3))


def draw_button(font, ch, style, key_rgb, extra_keys):
    key = index_of(key_rgb)
    face = index_of(style["face"])
    px = [[face] * SIZE for _ in range(SIZE)]
    for ring, (light, dark) in enumerate(style["rings"]):
        light_i, dark_i = nearest(light, {key}), nearest(dark, {key})
        lo, hi = ring, SIZE - 1 - ring
        for k in range(lo, hi + 1):
            px[lo][k] = light_i          # top edge
            px[k][lo] = light_i          # left edge
            # bottom and right edges; where they meet the lit edges the corner
            # pixel is split along the diagonal
            if k > lo:
                px[hi][k] = dark_i
                px[k][hi] = dark_i
    cov = letter_coverage(font, ch, style["offset"])
    edge = []
    inner_lo, inner_hi = len(style["rings"]), SIZE - 1 - len(style["rings"])
    for y in range(inner_lo, inner_hi + 1):
        for x in range(inner_lo, inner_hi + 1):
            a = cov.getpixel((x, y)) / 255
            if a == 0:
                continue
            rgb = blend(style["face"], style["letter"], a)
            px[y][x] = nearest(rgb, {key})
            if 0 < a < 1:
                edge.append((rgb, x, y))
    if extra_keys:
        # The edge pixels whose blended colour lies closest to the key colour:
        # those are the ones that turn into background when drawn.
        def distance(item):
            rgb, x, y = item
            return (sum((rgb[k] - key_rgb[k]) ** 2 for k in range(3)), y, x)
        for rgb, x, y in sorted(edge, key=distance)[:extra_keys]:
            px[y][x] = key
    # The outline follows the rounded corner inwards by one pixel.
    outline = nearest(style["rings"][0][0], {key})
    for x, y in ((1, 1), (SIZE - 2, 1), (1, SIZE - 2), (SIZE - 2, SIZE - 2)):
        px[y][x] = outline
    for x, y in corner_pixels():
        px[y][x] = key
    return px


def dib_bytes(px):
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, SIZE * ROW_BYTES, 0, 0, 0, 0)
    rows = b"".join(bytes(px[y]) + bytes(ROW_BYTES - SIZE) for y in range(SIZE - 1, -1, -1))
    return header + table_bytes() + rows


def to_image(px, keyed_background=None):
    img = Image.new("RGB", (SIZE, SIZE))
    key = px[SIZE - 1][0]
    for y in range(SIZE):
        for x in range(SIZE):
            i = px[y][x]
            if keyed_background is not None and i == key:
                img.putpixel((x, y), keyed_background)
            else:
                img.putpixel((x, y), TABLE[i])
    return img


def contact_sheet(images, per_row, scale, gap, background):
    rows = (len(images) + per_row - 1) // per_row
    cell = SIZE * scale + gap
    sheet = Image.new("RGB", (per_row * cell + gap, rows * cell + gap), background)
    for n, img in enumerate(images):
        big = img.resize((SIZE * scale, SIZE * scale), Image.NEAREST)
        sheet.paste(big, (gap + (n % per_row) * cell, gap + (n // per_row) * cell))
    return sheet


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "bitmap")
    preview_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "previews")
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(preview_dir, exist_ok=True)
    font_path, font = load_font()
    print("font:", font_path)
    raw, keyed = [], []
    for suffix, style in (("U", RELEASED), ("D", PRESSED)):
        for i, ch in enumerate(CAPITALS):
            if suffix == "D":
                key_rgb = KEY_PRESSED
            else:
                key_rgb = KEY_EARLY if i < 2 else KEY_RELEASED
            extra = EXTRA_KEYS_0U if (suffix, i) == ("U", 0) else 0
            px = draw_button(font, ch, style, key_rgb, extra)
            blob = dib_bytes(px)
            assert len(blob) == 1992
            with open(os.path.join(out_dir, "%d%s.dib" % (i, suffix)), "wb") as f:
                f.write(blob)
            raw.append(to_image(px))
            keyed.append(to_image(px, keyed_background=(0xC0, 0xC0, 0xC0)))
    contact_sheet(raw, 12, 4, 8, (255, 255, 255)).save(
        os.path.join(preview_dir, "buttons.png"), optimize=False)
    contact_sheet(keyed, 12, 3, 6, (0xC0, 0xC0, 0xC0)).save(
        os.path.join(preview_dir, "buttons_on_window.png"), optimize=False)
    print("48 button bitmaps written to", os.path.normpath(out_dir))


if __name__ == "__main__":
    main()
