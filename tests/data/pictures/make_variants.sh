#!/bin/sh
# BMP fixtures from independent encoders (ImageMagick, Pillow), one per pixel
# layout the bitmap reader supports, all of the same 8 x 4 picture: pixel (x, y)
# has colour number (x + 2y) mod 4 of black, white, red, blue (exact in every
# depth). The 1-bit files show (x + y) mod 2 of black, white instead.
# top-down 24-bit is written by Pillow with a negative height patched in.
set -e
cd "$(dirname "$0")"
/usr/bin/python3 - <<'PY'
from PIL import Image
colours = [(0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 0, 255)]
img = Image.new("RGB", (8, 4))
mono = Image.new("1", (8, 4))
for y in range(4):
    for x in range(8):
        img.putpixel((x, y), colours[(x + 2 * y) % 4])
        mono.putpixel((x, y), 255 * ((x + y) % 2))
img.save("variant_source.png")
mono.save("variant_mono.png")
img.save("variant_24_pillow.bmp")
img.convert("RGBA").save("variant_32_pillow.bmp")
img.quantize(4).save("variant_8_pillow.bmp")
mono.save("variant_1_pillow.bmp")
# The same 24-bit file stored top row first: negative height, rows reversed.
data = bytearray(open("variant_24_pillow.bmp", "rb").read())
offset = int.from_bytes(data[10:14], "little")
row = ((8 * 24 + 31) // 32) * 4
rows = [data[offset + i * row: offset + (i + 1) * row] for i in range(4)]
data[22:26] = (-4).to_bytes(4, "little", signed=True)
data[offset:offset + 4 * row] = b"".join(reversed(rows))
open("variant_24_topdown.bmp", "wb").write(bytes(data))
PY
convert variant_source.png -type palette -colors 4 BMP3:variant_4_magick.bmp
convert variant_source.png -define bmp:subtype=RGB565 variant_16_565_magick.bmp
convert variant_source.png -define bmp:subtype=RGB555 variant_16_555_magick.bmp
rm variant_source.png variant_mono.png
