#!/usr/bin/python3
"""Plays animations made by independent encoders with `lirvane-gif frames`
and compares every composed picture with the frame a browser shows at that
moment, as two decoders that share no code with the engine compose it:
ImageMagick's -coalesce and Pillow. Both compose onto a transparent canvas;
the pictures are put over the canvas colour the engine was given.

The engine composes over a snapshot of what lay under the image (the canvas
colour here) and restores "background" areas from that snapshot, which is
what a browser shows over a page of that colour; so the pictures must agree
pixel for pixel. Timing differs on purpose (12 ms per hundredth, 3
hundredths at least) and is checked by the painter's unit tests instead.

usage: frames_oracle_test.py LIRVANE_GIF FIXTURE_DIR
"""
import json
import pathlib
import subprocess
import sys
import tempfile

from PIL import Image, ImageSequence

CONVERT = "/usr/bin/convert"
BOTH = ("ImageMagick", "Pillow")
# Pillow 9.4 fills an area disposed to background with the header's
# background colour unless that colour is the frame's transparent index;
# browsers and ImageMagick clear it. gs_disposals.gif has background index 2,
# not transparent, so only ImageMagick shows what a browser shows there.
CASES = [
    ("gs_disposals.gif", (255, 255, 255), ("ImageMagick",)),
    ("gs_disposals.gif", (255, 0, 255), ("ImageMagick",)),
    ("im_previous.gif", (0, 128, 128), BOTH),
    ("pil_disposals.gif", (40, 40, 40), BOTH),
    ("im_anim_transparent.gif", (255, 255, 255), BOTH),  # from tests/data/gif
]


def over(rgba, canvas):
    ground = Image.new("RGBA", rgba.size, canvas + (255,))
    return Image.alpha_composite(ground, rgba.convert("RGBA")).convert("RGB")


def imagemagick_frames(path, tmp, canvas):
    out = tmp / "im"
    out.mkdir()
    subprocess.run([CONVERT, str(path), "-coalesce", str(out / "%03d.png")], check=True)
    return [over(Image.open(p), canvas) for p in sorted(out.glob("*.png"))]


def pillow_frames(path, canvas):
    with Image.open(path) as im:
        return [over(frame.convert("RGBA"), canvas) for frame in ImageSequence.Iterator(im)]


def differences(a, b):
    if a.size != b.size:
        return f"size {a.size} against {b.size}"
    bad = [(x, y, a.getpixel((x, y)), b.getpixel((x, y)))
           for y in range(a.height) for x in range(a.width) if a.getpixel((x, y)) != b.getpixel((x, y))]
    return f"{len(bad)} pixels differ, first {bad[0]}" if bad else None


def main():
    tool, fixtures = sys.argv[1], pathlib.Path(sys.argv[2])
    passed = failed = 0
    for name, canvas, use in CASES:
        path = fixtures / name
        if not path.exists():
            path = fixtures.parent / "gif" / name
        hexcolour = "#%02x%02x%02x" % canvas
        with tempfile.TemporaryDirectory() as t:
            tmp = pathlib.Path(t)
            run = subprocess.run([tool, "frames", str(path), str(tmp / "ours"), "--canvas", hexcolour],
                                 check=True, capture_output=True, text=True)
            lines = [json.loads(l) for l in run.stdout.splitlines()]
            ours = [Image.open(tmp / "ours" / ("%03d.png" % i)).convert("RGB") for i in range(len(lines))]
            oracles = {"ImageMagick": imagemagick_frames(path, tmp, canvas), "Pillow": pillow_frames(path, canvas)}
            oracles = {k: v for k, v in oracles.items() if k in use}
            problems = []
            if [l["index"] for l in lines] != list(range(len(lines))):
                problems.append(f"frames painted out of order: {[l['index'] for l in lines]}")
            for oracle, frames in oracles.items():
                if len(frames) != len(ours):
                    problems.append(f"{oracle} has {len(frames)} frames, the engine painted {len(ours)}")
                    continue
                for i, (a, b) in enumerate(zip(ours, frames)):
                    d = differences(a, b)
                    if d:
                        problems.append(f"frame {i} against {oracle}: {d}")
            label = f"{name} over {hexcolour}"
            if problems:
                failed += 1
                print(f"FAIL {label}")
                for p in problems:
                    print(f"     {p}")
            else:
                passed += 1
                print(f"ok   {label}: {len(ours)} frames agree with {' and '.join(use)}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
