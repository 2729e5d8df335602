#!/usr/bin/python3
"""Checks Gifs/0.gif .. Gifs/23.gif and draws the contact sheet.

For every file: the bytes on disk are exactly what make_gifs.py makes now;
two independent decoders (Pillow and ImageMagick's -coalesce) compose every
frame to the picture make_gifs.py meant, pixel for pixel, and opaque; the
frame count, size and delays are within the limits the panel needs; the
writing panel's own composition rules give the same pictures; the ink
grows from stroke to stroke and every form ends up on the sheet; and
gifsicle's listing shows which engine features each file carries.

Usage: check_gifs.py [--gifs DIR] [--contact-sheet PNG] [INDEX ...]
Exits non-zero when any check fails.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

from PIL import Image, ImageSequence

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import make_gifs  # noqa: E402
from make_gifs import PALETTE, WIDTH, HEIGHT, COLOURS  # noqa: E402

CONVERT = "/usr/bin/convert"
MONTAGE = "/usr/bin/montage"
GIFSICLE = "/usr/bin/gifsicle"

MAX_TOTAL_BYTES = 300 * 1024
# Letters and moments shown on the contact sheet: fractions of the writing.
SHEET_LETTERS = (0, 5, 13, 17, 20, 23)
SHEET_MOMENTS = (0.15, 0.4, 0.65, 0.9)


def rgb_bytes(picture):
    return b"".join(bytes(PALETTE[i]) for i in picture)


def pillow_frames(path):
    """Composed frames (RGB bytes), delays in hundredths and the loop value."""
    frames, delays = [], []
    with Image.open(path) as im:
        loop = im.info.get("loop")
        for frame in ImageSequence.Iterator(im):
            frames.append(frame.convert("RGB").tobytes())
            delays.append(round(frame.info.get("duration", 0) / 10))
    return frames, delays, loop


def magick_frames(path, folder):
    """Frames composed by ImageMagick, as RGB bytes; fails on any pixel that is
    not fully opaque (the composition must never show what lay under the GIF)."""
    subprocess.run([CONVERT, path, "-coalesce", os.path.join(folder, "f%03d.png")], check=True)
    frames = []
    for name in sorted(os.listdir(folder)):
        with Image.open(os.path.join(folder, name)) as im:
            rgba = im.convert("RGBA")
            if rgba.getextrema()[3][0] != 255:
                raise AssertionError("%s: transparent pixels in composed frame %s" % (path, name))
            frames.append(rgba.convert("RGB").tobytes())
    return frames


def gifsicle_features(path):
    """What an independent reader lists: disposals, local tables, interlace,
    transparency and looping."""
    text = subprocess.run([GIFSICLE, "--info", path], check=True, capture_output=True,
                          text=True).stdout
    feats = []
    if "global color table" not in text:
        feats.append("no global table")
    m = re.search(r"loop (forever|count \d+)", text)
    if m:
        feats.append("loop " + m.group(1).replace("count ", ""))
    for name, pattern in (("background", r"disposal background"),
                          ("previous", r"disposal previous"),
                          ("local tables", r"local color table"),
                          ("interlaced", r"interlaced"),
                          ("transparent", r"transparent \d+")):
        n = len(re.findall(pattern, text))
        if n:
            feats.append("%s x%d" % (name, n))
    return feats


def compose_like_panel(anim, passes, under=(255, 0, 255)):
    """Plays the frames by the writing panel's composition rules under its
    default drawing options and returns the picture shown after each frame
    (RGB bytes). Those rules differ from the usual ones: the animation starts
    over what the panel showed before ("under"); before frame 0 of every pass
    frame 0's area is cleared from a snapshot of that; a frame disposed to
    background is cleared from the same snapshot, not to a colour; a frame
    disposed to previous is drawn on the screen or on a scratch copy and never
    enters the composition buffer; a pass does not wait for its last delay."""
    target = [under] * (WIDTH * HEIGHT)
    snapshot = list(target)
    compose = list(target)
    previous_disposal = 1
    shown = []
    for _ in range(passes):
        for number, f in enumerate(anim.frames):
            table = f.colours or anim.global_colours

            def area():
                for y in range(f.height):
                    for x in range(f.width):
                        yield (f.top + y) * WIDTH + f.left + x, f.indices[y * f.width + x]

            def draw(buf):
                for pos, idx in area():
                    if idx != f.transparent:
                        buf[pos] = table[idx]

            def clear(buf):
                for pos, _ in area():
                    buf[pos] = snapshot[pos]

            if number == 0:
                clear(compose)
            if f.disposal in (0, 1):
                draw(compose)
                target = list(compose)
            elif f.disposal == 2:
                draw(compose)
                target = list(compose)
                clear(compose)
            elif f.disposal == 3 and previous_disposal in (0, 1):
                draw(target)
            elif f.disposal == 3:
                target = list(compose)
                draw(target)
            previous_disposal = f.disposal
            shown.append(b"".join(bytes(c) for c in target))
    return shown


def first_difference(a, b):
    for i in range(0, len(a), 3):
        if a[i:i + 3] != b[i:i + 3]:
            p = i // 3
            return "(%d,%d) %s vs %s" % (p % WIDTH, p // WIDTH, tuple(a[i:i + 3]), tuple(b[i:i + 3]))
    return "sizes %d vs %d" % (len(a), len(b))


def ink_pixels(rgb, x0=0, x1=WIDTH):
    """Count of dark ink pixels (the marker is light, the sheet lighter)."""
    ink = COLOURS["ink"]
    n = 0
    for y in range(HEIGHT):
        for x in range(x0, x1):
            i = 3 * (y * WIDTH + x)
            if abs(rgb[i] - ink[0]) + abs(rgb[i + 1] - ink[1]) + abs(rgb[i + 2] - ink[2]) < 60:
                n += 1
    return n


def check(index, gifs, failures):
    path = os.path.join(gifs, "%d.gif" % index)
    anim = make_gifs.build(index)
    data, pictures, delays, kinds = anim.data, anim.pictures, anim.delays, anim.kinds
    problems = []

    def need(ok, what):
        if not ok:
            problems.append(what)

    with open(path, "rb") as f:
        need(f.read() == data, "file differs from what make_gifs.py makes now")
    expected = [rgb_bytes(p) for p in pictures]

    with Image.open(path) as im:
        need(im.size[0] <= 192 and im.size[1] <= 144, "larger than 192 x 144")
    pil, pil_delays, pil_loop = pillow_frames(path)
    need(len(pil) == len(expected), "Pillow sees %d frames, meant %d" % (len(pil), len(expected)))
    for n, (got, want) in enumerate(zip(pil, expected)):
        if got != want:
            problems.append("Pillow frame %d: %s" % (n, first_difference(got, want)))
            break
    need(pil_delays == delays, "Pillow delays %s" % pil_delays)
    loop = make_gifs.FEATURES[index]["loop"]
    need(pil_loop == loop, "Pillow loop %r, meant %r" % (pil_loop, loop))

    with tempfile.TemporaryDirectory() as folder:
        im_frames = magick_frames(path, folder)
    need(len(im_frames) == len(expected), "ImageMagick sees %d frames" % len(im_frames))
    for n, (got, want) in enumerate(zip(im_frames, expected)):
        if got != want:
            problems.append("ImageMagick frame %d: %s" % (n, first_difference(got, want)))
            break

    # The panel's own rules, over a loud colour standing for whatever the
    # panel showed before; a looping file is played for two passes.
    passes = 1 if make_gifs.FEATURES[index]["loop"] is None else 2
    shown = compose_like_panel(anim, passes)
    for n, got in enumerate(shown):
        want = expected[n % len(expected)]
        if got != want:
            problems.append("panel rules, frame %d: %s" % (n, first_difference(got, want)))
            break

    writing = sum(delays[:-1])
    need(len(expected) >= 20, "fewer than 20 frames")
    need(min(delays) >= 2, "a delay below 2")
    need(100 <= writing <= 300, "writing takes %.2f s" % (writing / 100))
    need(delays[-1] >= 100, "final hold only %.2f s" % (delays[-1] / 100))

    # The letters appear over time: more ink after every finished stroke, and
    # at the end ink in every form's slot of the sheet.
    lifts = [n for n, kind in enumerate(kinds) if kind == "lift"]
    counts = [ink_pixels(im_frames[n]) for n in lifts]
    need(all(a < b for a, b in zip(counts, counts[1:])), "ink does not grow: %s" % counts)
    need(ink_pixels(im_frames[0]) == 0, "ink on the first frame")
    forms = 1 + len(make_gifs.LETTERS[index][3])
    left = make_gifs.MARGIN_X + 8
    slot = (WIDTH - 8 - left) / forms
    for k in range(forms):
        x0, x1 = int(left + slot * k), int(left + slot * (k + 1))
        need(ink_pixels(im_frames[-1], x0, x1) > 80, "form %d missing at the end" % k)

    feats = gifsicle_features(path)
    status = "ok" if not problems else "FAIL"
    print("%2d.gif %-4s %6d bytes %2d frames writing %.2f s (panel %.2f s) hold %.2f s  %s; %s"
          % (index, status, len(data), len(expected), writing / 100, writing * 0.012,
             delays[-1] / 100,
             make_gifs.FEATURES[index]["style"], ", ".join(feats)))
    for p in problems:
        print("       " + p)
    if problems:
        failures.append(index)
    return len(data)


def contact_sheet(gifs, out):
    """A few moments of several letters, as ImageMagick composes them."""
    with tempfile.TemporaryDirectory() as folder:
        tiles = []
        for index in SHEET_LETTERS:
            sub = os.path.join(folder, str(index))
            os.mkdir(sub)
            subprocess.run([CONVERT, os.path.join(gifs, "%d.gif" % index), "-coalesce",
                            os.path.join(sub, "f%03d.png")], check=True)
            names = sorted(os.listdir(sub))
            picks = [int(f * (len(names) - 1)) for f in SHEET_MOMENTS] + [len(names) - 1]
            for n in picks:
                tiles += ["-label", "%d.gif frame %d" % (index, n), os.path.join(sub, names[n])]
        subprocess.run([MONTAGE] + tiles + ["-tile", "%dx%d" % (len(SHEET_MOMENTS) + 1,
                                                                len(SHEET_LETTERS)),
                                            "-geometry", "+3+3", "-pointsize", "11",
                                            "-background", "white", out], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--gifs", default=os.path.join(HERE, "..", "..", "Gifs"))
    parser.add_argument("--contact-sheet", metavar="PNG",
                        help="also write a contact sheet of a few letters to this file")
    parser.add_argument("indices", nargs="*", type=int)
    args = parser.parse_args()
    failures = []
    total = 0
    for index in args.indices or range(24):
        total += check(index, args.gifs, failures)
    print("total %d bytes (%.1f KiB)" % (total, total / 1024))
    if not args.indices and total > MAX_TOTAL_BYTES:
        print("total size above %d KiB" % (MAX_TOTAL_BYTES // 1024))
        failures.append("size")
    if args.contact_sheet:
        contact_sheet(args.gifs, args.contact_sheet)
        print("contact sheet: %s" % args.contact_sheet)
    if failures:
        print("FAILED: %s" % failures)
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
