#!/usr/bin/env python3
"""Builds the damaged corpus the window is tried with, from the fixtures:
truncations and byte flips of a real handwriting animation, the hand-made
files whose screens ask for gigabytes, a file of very many frames and zero
sizes. Deterministic: the flips come from a fixed
seed.

Usage: make_hostile_corpus.py SOURCE_DIR OUT_DIR"""
import pathlib
import random
import struct
import sys

source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
out.mkdir(parents=True, exist_ok=True)
animation = (source / "Gifs" / "5.gif").read_bytes()
hostile = source / "tests" / "data" / "gif" / "hostile"


def write(name, data):
    (out / name).write_bytes(data)


# Cut in the signature, in the screen descriptor, in the colour table, in the
# first frame's data, halfway, one byte short of the end.
for cut in (4, 10, 40, 900, len(animation) // 2, len(animation) - 1):
    write(f"cut_{cut:05d}.gif", animation[:cut])

rng = random.Random(17)
for n in range(8):
    data = bytearray(animation)
    for _ in range(1 + n * 3):
        at = rng.randrange(6, len(data))
        data[at] ^= 1 << rng.randrange(8)
    write(f"flip_{n}.gif", bytes(data))
# The screen and the first frame's size fields set to all ones.
data = bytearray(animation)
data[6:10] = b"\xff\xff\xff\xff"
write("flip_screen_ffff.gif", bytes(data))

# Screens that ask for gigabytes, a frame far outside its screen, and files
# that load but have no colour table to draw with.
for name in ("screen_8000", "screen_65535", "frame_far", "no_table_one", "no_table_two"):
    write(f"{name}.gif", (hostile / f"{name}.gif").read_bytes())


def frame(left, top, width, height, index=1, delay=0):
    control = b"\x21\xf9\x04\x00" + struct.pack("<H", delay) + b"\x00\x00"
    descriptor = b"\x2c" + struct.pack("<HHHH", left, top, width, height) + b"\x00"
    # Clear, the index, end: three 3-bit codes.
    codes = (4 | (index << 3) | (5 << 6)).to_bytes(2, "little")
    return control + descriptor + b"\x02\x02" + codes + b"\x00"


def gif(width, height, frames):
    return (b"GIF89a" + struct.pack("<HH", width, height) + b"\x80\x00\x00" + b"\x00\x00\x00\xff\xff\xff"
            + b"".join(frames) + b"\x3b")


# Very many frames of no delay: a painter with a great deal to do. (60000
# such frames take the window seconds to load, longer than a press may.)
write("frames_10000.gif", gif(16, 16, [frame(i % 16, (i // 16) % 16, 1, 1, i & 1) for i in range(10000)]))
# Zero sizes: no screen and a frame without a size; a screen of 0 with a real frame.
write("zero_screen_zero_frame.gif", gif(0, 0, [frame(0, 0, 0, 0)]))
write("zero_screen.gif", gif(0, 0, [frame(0, 0, 1, 1), frame(0, 0, 1, 1)]))
write("zero_frame.gif", gif(16, 16, [frame(0, 0, 0, 0), frame(0, 0, 0, 0)]))
write("empty.gif", b"")
