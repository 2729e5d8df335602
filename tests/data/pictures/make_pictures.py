#!/usr/bin/python3
"""Make the small picture fixtures of the platform tests.

picture_value.bin  a stored picture value as a window description keeps one:
                   length byte 7, "TBitmap", a recorded size of 57398, then a
                   192 x 144 bitmap file at 16 bits per pixel (5-6-5 bit fields)
                   with a 256-entry colour table. As in the program's own
                   description, the recorded size and the pixel offset both
                   count 1012 bytes more than are stored; 56398 bytes in all.
                   The picture: a vertical blue ramp with a red square at
                   (16, 16)-(48, 48) and a white pixel at (191, 143).
                   Followed by the 4 bytes "NEXT", which a reader must leave.
two_colours.bmp    an 8-bit 5 x 3 bitmap whose colour table has 2 entries
                   (colours used 2): index 0 red, index 1 green; pixels in
                   columns alternate 0, 1 from the left.
key_yellow.bmp     8-bit 6 x 4, bottom-left pixel yellow (the key), a yellow
                   pixel at (3, 1), the rest blue; colours used 0 (all 256).
key_blue.bmp       the same with the key blue and the rest yellow.
key_yellow.dib     key_yellow.bmp without its 14-byte file header, as bitmap
key_blue.dib       resources are stored (graphics.manifest: "KEYY", "KEYB").
icon.dib, icon.grp a 32 x 32 8-bit icon image (height 64: colours, then the
                   AND mask) and the group directory naming it as icon 1
                   (graphics.manifest: "MAINICON"). Colour index 1 (red) on
                   the left half, index 2 (green) on the right; the AND mask
                   makes the top row and the leftmost column see-through.

Usage: make_pictures.py  (writes next to itself)
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def bmp8(width, height, table, rows_top_first, colours_used):
    row_size = (width + 3) // 4 * 4
    pixels = b"".join(bytes(r) + bytes(row_size - width) for r in reversed(rows_top_first))
    table_bytes = b"".join(bytes((b, g, r, 0)) for (r, g, b) in table)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 0, 0, colours_used, 0)
    offset = 14 + 40 + len(table_bytes)
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    return head + info + table_bytes + pixels


def picture_value():
    width, height = 192, 144
    words = []
    for y in range(height):
        row = []
        for x in range(width):
            r5, g6, b5 = 0, 0, (y * 31) // (height - 1)
            if 16 <= x < 48 and 16 <= y < 48:
                r5, g6, b5 = 31, 0, 0
            if (x, y) == (191, 143):
                r5, g6, b5 = 31, 63, 31
            row.append((r5 << 11) | (g6 << 5) | b5)
        words.append(row)
    pixels = b"".join(struct.pack("<%dH" % width, *words[y]) for y in range(height - 1, -1, -1))
    table = b"".join(bytes((i, i, i, 0)) for i in range(256))
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 16, 3, len(pixels), 0, 0, 256, 0)
    head = b"BM" + struct.pack("<IHHI", 57398, 0, 0, 2102)
    bitmap = head + info + masks + table + pixels
    value = bytes((7,)) + b"TBitmap" + struct.pack("<I", 57398) + bitmap
    assert len(value) == 56398, len(value)
    return value + b"NEXT"


def icon_image():
    table = [(0, 0, 0), (255, 0, 0), (0, 255, 0)] + [(0, 0, 0)] * 253
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 8, 0, 0, 0, 0, 0, 0)
    colours = b"".join(bytes((b, g, r, 0)) for (r, g, b) in table)
    rows = [bytes([1] * 16 + [2] * 16) for _ in range(32)]          # top row first
    mask_rows = [0xFFFFFFFF if y == 0 else 0x80000000 for y in range(32)]
    pixels = b"".join(reversed(rows))
    mask = b"".join(struct.pack(">I", m) for m in reversed(mask_rows))
    return header + colours + pixels + mask


def main():
    with open(os.path.join(HERE, "picture_value.bin"), "wb") as f:
        f.write(picture_value())
    with open(os.path.join(HERE, "two_colours.bmp"), "wb") as f:
        f.write(bmp8(5, 3, [(255, 0, 0), (0, 255, 0)], [[0, 1, 0, 1, 0]] * 3, 2))
    yellow, blue = (255, 255, 0), (0, 0, 255)
    for name, key, face in (("key_yellow.bmp", yellow, blue), ("key_blue.bmp", blue, yellow)):
        table = [key, face] + [(0, 0, 0)] * 254
        rows = [[1] * 6 for _ in range(4)]
        rows[3][0] = 0  # bottom-left: the key
        rows[1][3] = 0  # the key colour inside the picture too
        data = bmp8(6, 4, table, rows, 0)
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)
        with open(os.path.join(HERE, name.replace(".bmp", ".dib")), "wb") as f:
            f.write(data[14:])
    with open(os.path.join(HERE, "icon.dib"), "wb") as f:
        f.write(icon_image())
    with open(os.path.join(HERE, "icon.grp"), "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHIH", 32, 32, 0, 0, 1, 8, len(icon_image()), 1))


if __name__ == "__main__":
    main()
