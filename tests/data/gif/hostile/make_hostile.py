#!/usr/bin/env python3
"""Writes the hand-made hostile GIFs beside this script. Each is a few dozen
bytes of valid structure that asks the reader for something it must refuse or
cannot draw; no encoder writes such files on purpose, so they are built here
byte by byte. The files are committed; run this only to remake them.

  screen_8000.gif   8000 x 8000 logical screen, two 1 x 1 frames (66 bytes)
  screen_65535.gif  65535 x 65535 logical screen, two 1 x 1 frames (66 bytes)
  frame_far.gif     a 1 x 1 screen whose second frame sits at 65534, 65534,
                    growing the screen to 65535 x 65535
  no_table_one.gif  one 2 x 2 frame and no colour table anywhere
  no_table_two.gif  two such frames, 10 ms apart
"""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent


def lzw(indices, min_code_size=2):
    """Every pixel after a clear code, so the code size never grows."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    bits = min_code_size + 1
    codes = []
    for index in indices:
        codes += [clear, index]
    codes.append(end)
    value = count = 0
    out = bytearray()
    for code in codes:
        value |= code << count
        count += bits
        while count >= 8:
            out.append(value & 0xFF)
            value >>= 8
            count -= 8
    if count:
        out.append(value & 0xFF)
    return bytes([min_code_size, len(out)]) + bytes(out) + b"\0"


def frame(left, top, width, height, delay=1):
    control = b"\x21\xf9\x04\x00" + struct.pack("<H", delay) + b"\x00\x00"
    descriptor = b"\x2c" + struct.pack("<HHHH", left, top, width, height) + b"\x00"
    return control + descriptor + lzw([1] * (width * height))


def gif(width, height, frames, colour_table=True):
    packed = 0x80 if colour_table else 0x00  # two colours when there is a table
    head = b"GIF89a" + struct.pack("<HH", width, height) + bytes([packed, 0, 0])
    table = b"\x00\x00\x00\xff\xff\xff" if colour_table else b""
    return head + table + b"".join(frames) + b"\x3b"


FILES = {
    "screen_8000.gif": gif(8000, 8000, [frame(0, 0, 1, 1), frame(0, 0, 1, 1)]),
    "screen_65535.gif": gif(65535, 65535, [frame(0, 0, 1, 1), frame(0, 0, 1, 1)]),
    "frame_far.gif": gif(1, 1, [frame(0, 0, 1, 1), frame(65534, 65534, 1, 1)]),
    "no_table_one.gif": gif(2, 2, [frame(0, 0, 2, 2)], colour_table=False),
    "no_table_two.gif": gif(2, 2, [frame(0, 0, 2, 2), frame(0, 0, 2, 2)], colour_table=False),
}

for name, data in FILES.items():
    (HERE / name).write_bytes(data)
