#!/usr/bin/python3
"""Prints an xdotool script that writes a letter of the stroke model on the
writing sheet, as a learner's mouse would: each stroke a press, moves about
three pixels apart and a release. Optionally one stroke the wrong way round.

Usage: write_letter.py STROKES_TXT WINDOW LETTER [REVERSED_STROKE]
(the sheet at the window's design place: the writing group box at 496, 2
and the panel at 10, 20 in it)
"""
import math
import sys

PANEL_X, PANEL_Y = 496 + 10, 2 + 20


def strokes_of(path, letter):
    strokes, current = [], None
    with open(path, encoding="ascii") as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] == "letter":
                current = int(words[1])
            elif words[0] == "stroke" and current == letter:
                v = [float(w) for w in words[1:]]
                strokes.append(list(zip(v[0::2], v[1::2])))
    return strokes


def main():
    path, window, letter = sys.argv[1], sys.argv[2], int(sys.argv[3])
    reversed_stroke = int(sys.argv[4]) if len(sys.argv) > 4 else -1
    for n, stroke in enumerate(strokes_of(path, letter)):
        if n == reversed_stroke:
            stroke = stroke[::-1]
        # Every three pixels along the path, its end included.
        points = [stroke[0]]
        for a, b in zip(stroke, stroke[1:]):
            steps = int(math.dist(a, b) // 3)
            points += [(a[0] + (b[0] - a[0]) * k / (steps + 1), a[1] + (b[1] - a[1]) * k / (steps + 1))
                       for k in range(1, steps + 1)]
            points.append(b)
        at = ["mousemove --window %s %d %d" % (window, round(PANEL_X + x), round(PANEL_Y + y)) for x, y in points]
        print(at[0])
        print("mousedown 1")
        for move in at[1:]:
            print(move)
            print("sleep 0.005")
        print("mouseup 1")
        print("sleep 0.05")


if __name__ == "__main__":
    main()
