#!/usr/bin/python3
"""Write strokes/strokes.txt: the handwriting model the writing mode judges by.

The strokes are those the handwriting animations are drawn from
(handwriting/glyphs.py), flattened and placed on the 192 x 144 sheet by the
same functions make_gifs.py draws with, so the model and the animations
cannot drift apart. With --check the file is made in memory and compared with
the one on disk (exit status 1 when they differ).

Format, one item a line, numbers in panel pixels (x right, y down, two
decimals):
    lirvane-strokes 1
    letter INDEX NAME          the letters in order, 0 to 23
    form                       capital first, then the small form(s)
    stroke X Y X Y ...         the pen's path, in writing order and direction

Usage: make_strokes.py [ASSETS_DIR] [--check]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "handwriting"))

from glyphs import LETTERS  # noqa: E402
from make_gifs import layout  # noqa: E402


def text():
    lines = ["lirvane-strokes 1"]
    for index, name, capital, smalls in LETTERS:
        lines.append("letter %d %s" % (index, name))
        strokes, form_of = layout(capital, smalls)
        previous = None
        for stroke, form in zip(strokes, form_of):
            if form != previous:
                lines.append("form")
                previous = form
            lines.append("stroke " + " ".join("%.2f %.2f" % (x, y) for x, y in stroke))
    return "\n".join(lines) + "\n"


def main():
    args = [a for a in sys.argv[1:] if a != "--check"]
    assets = args[0] if args else os.path.join(HERE, "..")
    path = os.path.join(assets, "strokes", "strokes.txt")
    made = text()
    if "--check" in sys.argv:
        with open(path, encoding="ascii") as f:
            if f.read() != made:
                print("%s differs from what glyphs.py makes: run make_strokes.py" % path)
                sys.exit(1)
        print("%s matches glyphs.py" % os.path.normpath(path))
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(made)
    print("strokes written to", os.path.normpath(path))


if __name__ == "__main__":
    main()
