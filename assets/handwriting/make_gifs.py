#!/usr/bin/python3
"""Makes the handwriting animations Gifs/0.gif .. Gifs/23.gif.

Each file shows a letter's capital and small form (sigma: both small forms)
being written stroke by stroke with a marker on a ruled sheet, then holds the
finished letters. Everything is computed here in plain Python: the strokes come
from glyphs.py, the anti-aliased ink is rasterised on a 4 x 4 sub-pixel grid,
colours are mapped to one fixed palette and the GIF blocks are written by
gifwriter.py. There is no randomness and no floating-point result depends on
library versions, so the same sources always give the same bytes.

Usage: make_gifs.py [--out DIR] [INDEX ...]
"""

import argparse
import bisect
import collections
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from glyphs import LETTERS  # noqa: E402
from gifwriter import (GifFrame, write_gif, DISPOSE_KEEP, DISPOSE_BACKGROUND,  # noqa: E402
                       DISPOSE_PREVIOUS)

WIDTH, HEIGHT = 192, 144
SUB = 4                      # sub-pixels per pixel along each axis
SUB_COUNT = SUB * SUB

# Sheet and ruling: a learner's four-line handwriting sheet.
BASELINE_Y = 100
SCALE = 0.7                  # pixels per design unit: capitals 70 px high
SLANT = math.tan(math.radians(6))
INK_RADIUS = 1.55            # marker line of about 3 px
SAMPLE_STEP = 0.3            # pixels between stamped points along a stroke
RULES = {                    # row -> colour name
    BASELINE_Y - round(100 * SCALE): "rule_light",   # capital line
    BASELINE_Y - round(56 * SCALE): "rule_light",    # x-height
    BASELINE_Y: "rule",                              # baseline
    BASELINE_Y + round(44 * SCALE): "rule_light",    # descender line
}
MARGIN_X = 8

COLOURS = {
    "sheet": (251, 248, 238),
    "rule": (150, 180, 222),
    "rule_light": (208, 222, 241),
    "margin": (236, 168, 168),
    "ink": (28, 44, 112),
    "body": (232, 166, 52),
    "body_end": (170, 104, 30),
    "highlight": (252, 224, 150),
    "collar": (118, 120, 130),
    "nib": (22, 22, 30),
}

# Timing, in hundredths of a second.
DELAY_BLANK = 20             # the empty sheet before the pen starts
DELAY_STEP = 5               # one movement of the pen
DELAY_LIFT = 8               # pen lifted between strokes of one form
DELAY_NEXT_FORM = 16         # pen moves on to the next form
DELAY_HOLD = 300             # finished letters (play-once files)
DELAY_HOLD_LOOP = 200        # finished letters before a looping file starts over
PEN_SPEED = 160.0            # pixels per second while writing
MIN_WRITE, MAX_WRITE = 1.1, 1.5   # seconds of pen movement per file


def blend(base, top, alpha):
    return tuple(int(round(b + (t - b) * alpha)) for b, t in zip(base, top))


def build_palette():
    """The one palette all files map to: sheet colours, ink anti-aliased over
    each of them, the marker's colours and their edges over the sheet."""
    c = COLOURS
    bases = [c["sheet"], c["rule"], c["rule_light"], c["margin"]]
    palette = list(bases)
    for base in bases:
        for alpha in (0.25, 0.5, 0.75):
            palette.append(blend(base, c["ink"], alpha))
    palette.append(c["ink"])
    for name in ("body", "body_end", "highlight", "collar", "nib"):
        palette.append(c[name])
    for name in ("body", "collar", "nib"):
        palette.append(blend(c["sheet"], c[name], 0.5))
    palette.append(blend(c["ink"], c["body"], 0.5))
    palette.append(blend(c["ink"], c["collar"], 0.5))
    assert len(palette) <= 31 and len(set(palette)) == len(palette)
    return palette


PALETTE = build_palette()
# The last entry of the 32-entry table is kept for transparent pixels; it holds
# the sheet colour so that a reader ignoring transparency still shows paper.
TRANSPARENT = 31
GLOBAL_COLOURS = PALETTE + [COLOURS["sheet"]] * (32 - len(PALETTE))
BACKGROUND_INDEX = 0

_nearest_cache = {}


def nearest(rgb):
    idx = _nearest_cache.get(rgb)
    if idx is None:
        best = None
        for i, p in enumerate(PALETTE):
            d = (p[0] - rgb[0]) ** 2 + (p[1] - rgb[1]) ** 2 + (p[2] - rgb[2]) ** 2
            if best is None or d < best:
                best, idx = d, i
        _nearest_cache[rgb] = idx
    return idx


# ---------------------------------------------------------------- strokes

def parse_path(text):
    """Turns an "M ... L ... C ... Q ..." path into a dense list of points."""
    tokens = text.split()
    points = []
    i = 0
    cur = None
    while i < len(tokens):
        op = tokens[i]
        if op == "M":
            cur = (float(tokens[i + 1]), float(tokens[i + 2]))
            points.append(cur)
            i += 3
        elif op == "L":
            cur = (float(tokens[i + 1]), float(tokens[i + 2]))
            points.append(cur)
            i += 3
        elif op == "C":
            c1 = (float(tokens[i + 1]), float(tokens[i + 2]))
            c2 = (float(tokens[i + 3]), float(tokens[i + 4]))
            end = (float(tokens[i + 5]), float(tokens[i + 6]))
            for k in range(1, 33):
                t = k / 32
                u = 1 - t
                points.append((u * u * u * cur[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t * t * t * end[0],
                               u * u * u * cur[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t * t * t * end[1]))
            cur = end
            i += 7
        elif op == "Q":
            c1 = (float(tokens[i + 1]), float(tokens[i + 2]))
            end = (float(tokens[i + 3]), float(tokens[i + 4]))
            for k in range(1, 25):
                t = k / 24
                u = 1 - t
                points.append((u * u * cur[0] + 2 * u * t * c1[0] + t * t * end[0],
                               u * u * cur[1] + 2 * u * t * c1[1] + t * t * end[1]))
            cur = end
            i += 5
        else:
            raise ValueError("unknown path command %r in %r" % (op, text))
    return points


def resample(points, step):
    """Points every `step` pixels along a polyline, first and last included,
    with the arc length at each."""
    out = [(points[0][0], points[0][1], 0.0)]
    travelled = 0.0
    next_at = step
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        seg = math.hypot(x1 - x0, y1 - y0)
        while seg > 0 and next_at <= travelled + seg:
            f = (next_at - travelled) / seg
            out.append((x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, next_at))
            next_at += step
        travelled += seg
    if travelled - out[-1][2] > 1e-6:
        out.append((points[-1][0], points[-1][1], travelled))
    return out


def layout(capital, smalls):
    """Places the forms side by side on the sheet; returns the strokes in pixel
    coordinates (lists of (x, y)) in writing order and the index of the form
    each stroke belongs to."""
    forms = [capital] + smalls
    slots = len(forms)
    left, right = MARGIN_X + 8, WIDTH - 8
    slot_w = (right - left) / slots
    strokes, form_of = [], []
    for n, form in enumerate(forms):
        paths = [parse_path(s) for s in form]
        xs = [x + y * SLANT for p in paths for x, y in p]
        centre_units = (min(xs) + max(xs)) / 2
        slot_centre = left + slot_w * (n + 0.5)
        for p in paths:
            strokes.append([(slot_centre + (x + y * SLANT - centre_units) * SCALE,
                             BASELINE_Y - y * SCALE) for x, y in p])
            form_of.append(n)
    return strokes, form_of


# ---------------------------------------------------------------- raster

def sheet_indices():
    """Palette indices of the empty ruled sheet, row by row."""
    names = ["sheet"] * (WIDTH * HEIGHT)
    for y, name in RULES.items():
        for x in range(WIDTH):
            names[y * WIDTH + x] = name
    for y in range(HEIGHT):
        names[y * WIDTH + MARGIN_X] = "margin"
    return [PALETTE.index(COLOURS[n]) for n in names]


def ink_times(strokes):
    """For every pixel the ink reaches: the sorted writing positions (arc
    length over all strokes) at which each of its sub-pixels is first inked.
    A pixel's coverage at position T is the count of entries <= T."""
    first = {}
    r_sub = INK_RADIUS * SUB
    r2 = r_sub * r_sub
    offset = 0.0
    ends = []
    for stroke in strokes:
        samples = resample(stroke, SAMPLE_STEP)
        for x, y, s in samples:
            # A stroke's first point belongs to it, not to the end of the
            # stroke before, or a lifted pen would leave a dot.
            t = offset + max(s, 1e-3)
            cx, cy = x * SUB, y * SUB
            y0 = max(0, int(math.floor(cy - r_sub)))
            y1 = min(HEIGHT * SUB - 1, int(math.ceil(cy + r_sub)))
            for sy in range(y0, y1 + 1):
                dy = sy + 0.5 - cy
                rem = r2 - dy * dy
                if rem < 0:
                    continue
                half = math.sqrt(rem)
                x0 = max(0, int(math.ceil(cx - half - 0.5)))
                x1 = min(WIDTH * SUB - 1, int(math.floor(cx + half - 0.5)))
                row = sy * WIDTH * SUB
                for sx in range(x0, x1 + 1):
                    key = row + sx
                    if key not in first:
                        first[key] = t
        offset += samples[-1][2]
        ends.append(offset)
    per_pixel = {}
    for key, t in first.items():
        sy, sx = divmod(key, WIDTH * SUB)
        per_pixel.setdefault((sy // SUB) * WIDTH + sx // SUB, []).append(t)
    for times in per_pixel.values():
        times.sort()
    return per_pixel, ends


def point_at(strokes, ends, position):
    """The pen tip at a writing position (arc length over all strokes)."""
    start = 0.0
    for stroke, end in zip(strokes, ends):
        if position <= end + 1e-9:
            travelled = 0.0
            want = position - start
            for (x0, y0), (x1, y1) in zip(stroke, stroke[1:]):
                seg = math.hypot(x1 - x0, y1 - y0)
                if travelled + seg >= want and seg > 0:
                    f = (want - travelled) / seg
                    return x0 + (x1 - x0) * f, y0 + (y1 - y0) * f
                travelled += seg
            return stroke[-1]
        start = end
    return strokes[-1][-1]


# The marker, drawn as capsules from the tip up and to the right, the way a
# right hand holds it: (from, to) distances along the pen, sideways offset,
# radius, colour.
PEN_DIR = (math.cos(math.radians(-58)), math.sin(math.radians(-58)))
PEN_SIDE = (-PEN_DIR[1], PEN_DIR[0])
PEN_PARTS = [
    (5.5, 18.5, 0.0, 2.6, "body"),
    (18.0, 19.5, 0.0, 2.3, "body_end"),
    (7.5, 16.5, -1.2, 0.7, "highlight"),
    (3.2, 5.4, 0.0, 2.1, "collar"),
    (1.0, 3.4, 0.0, 1.25, "nib"),
    (0.0, 1.2, 0.0, 0.75, "nib"),
]


def _segment_distance2(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    f = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    ex, ey = ax + dx * f - px, ay + dy * f - py
    return ex * ex + ey * ey


def pen_coverage(tip):
    """Per pixel of the marker: list of (alpha, colour) layers, bottom first."""
    layers = {}
    tx, ty = tip
    for a, b, side, radius, name in PEN_PARTS:
        ax = tx + PEN_DIR[0] * a + PEN_SIDE[0] * side
        ay = ty + PEN_DIR[1] * a + PEN_SIDE[1] * side
        bx = tx + PEN_DIR[0] * b + PEN_SIDE[0] * side
        by = ty + PEN_DIR[1] * b + PEN_SIDE[1] * side
        r2 = radius * radius
        x0 = max(0, int(math.floor(min(ax, bx) - radius)))
        x1 = min(WIDTH - 1, int(math.floor(max(ax, bx) + radius)))
        y0 = max(0, int(math.floor(min(ay, by) - radius)))
        y1 = min(HEIGHT - 1, int(math.floor(max(ay, by) + radius)))
        for py in range(y0, y1 + 1):
            for px in range(x0, x1 + 1):
                hits = 0
                for sy in range(SUB):
                    for sx in range(SUB):
                        if _segment_distance2(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB,
                                              ax, ay, bx, by) <= r2:
                            hits += 1
                if hits:
                    layers.setdefault(py * WIDTH + px, []).append((hits / SUB_COUNT, COLOURS[name]))
    return layers


# ---------------------------------------------------------------- animation

class Letter:
    """The pictures of one letter's animation, as palette indices."""

    def __init__(self, index):
        self.index, self.name, capital, smalls = LETTERS[index]
        assert self.index == index
        self.strokes, self.form_of = layout(capital, smalls)
        self.sheet = sheet_indices()
        self.times, self.ends = ink_times(self.strokes)

    def state(self, position, tip):
        """Pixels that differ from the empty sheet when the ink has reached
        `position`, with the marker at `tip` (None: pen lifted)."""
        over = {}
        for pix, times in self.times.items():
            n = bisect.bisect_right(times, position + 1e-9)
            if n:
                over[pix] = nearest(blend(PALETTE[self.sheet[pix]], COLOURS["ink"], n / SUB_COUNT))
        if tip is not None:
            for pix, layers in pen_coverage(tip).items():
                rgb = PALETTE[over.get(pix, self.sheet[pix])]
                for alpha, colour in layers:
                    rgb = blend(rgb, colour, alpha)
                over[pix] = nearest(rgb)
        return over

    def timeline(self, hold):
        """The pictures shown one after another: (state, delay, kind) with kind
        'blank', 'step' (pen moving) or 'lift' (a stroke finished)."""
        total = self.ends[-1]
        seconds = min(MAX_WRITE, max(MIN_WRITE, total / PEN_SPEED))
        step_len = total / (seconds * 100 / DELAY_STEP)
        frames = [({}, DELAY_BLANK, "blank")]
        start = 0.0
        for n, end in enumerate(self.ends):
            length = end - start
            steps = max(2, int(math.ceil(length / step_len - 1e-9)))
            for k in range(1, steps + 1):
                pos = start + length * k / steps
                frames.append((self.state(pos, point_at(self.strokes, self.ends, pos)),
                               DELAY_STEP, "step"))
            last = n == len(self.ends) - 1
            if last:
                delay = hold
            elif self.form_of[n + 1] != self.form_of[n]:
                delay = DELAY_NEXT_FORM
            else:
                delay = DELAY_LIFT
            frames.append((self.state(end, None), delay, "lift"))
            start = end
        return frames


# ---------------------------------------------------------------- encoding

def changed(sheet, a, b):
    return [p for p in set(a) | set(b) if a.get(p, sheet[p]) != b.get(p, sheet[p])]


def bbox(pixels, extra=None):
    """Bounding rectangle (left, top, right, bottom), exclusive right/bottom."""
    xs = [p % WIDTH for p in pixels]
    ys = [p // WIDTH for p in pixels]
    if extra is not None:
        xs += [extra[0], extra[2] - 1]
        ys += [extra[1], extra[3] - 1]
    if not xs:
        return (0, 0, 1, 1)
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1)


def cut(sheet, state, rect, keep=None):
    """Indices of `state` inside rect; pixels outside `keep` become transparent
    (keep None: all pixels opaque)."""
    left, top, right, bottom = rect
    out = []
    for y in range(top, bottom):
        for x in range(left, right):
            p = y * WIDTH + x
            if keep is not None and p not in keep:
                out.append(TRANSPARENT)
            else:
                out.append(state.get(p, sheet[p]))
    return out


def encode_frames(letter, timeline, style):
    """Turns the pictures into GIF frames (rect, indices, delay, disposal).

    style 'diff':       every frame holds only what changed since the picture
                        before; unchanged pixels are transparent; kept.
    style 'previous':   while a stroke is being written each frame draws the
                        stroke so far and the marker over the last finished
                        stroke and is disposed to previous, so the marker leaves
                        no trail; a finished stroke is drawn once and kept.
    style 'background': while a stroke is being written each frame is an
                        opaque rectangle disposed to background; every such
                        rectangle lies inside the next frame's opaque one, so
                        the cleared area is always painted over at once.
    """
    sheet = letter.sheet
    frames = []
    prev_state = None
    base = None
    prev_rect = None  # rectangle cleared by the previous frame's disposal
    for state, delay, kind in timeline:
        if kind == "blank":
            rect = (0, 0, WIDTH, HEIGHT)
            frames.append((rect, cut(sheet, state, rect), delay, DISPOSE_KEEP))
            base = state
        elif style == "diff":
            diff = changed(sheet, prev_state, state)
            rect = bbox(diff)
            frames.append((rect, cut(sheet, state, rect, set(diff)), delay, DISPOSE_KEEP))
        elif style == "previous":
            diff = changed(sheet, base, state)
            rect = bbox(diff)
            disposal = DISPOSE_PREVIOUS if kind == "step" else DISPOSE_KEEP
            frames.append((rect, cut(sheet, state, rect, set(diff)), delay, disposal))
            if kind == "lift":
                base = state
        elif style == "background":
            diff = changed(sheet, base, state)
            rect = bbox(diff, prev_rect)
            disposal = DISPOSE_BACKGROUND if kind == "step" else DISPOSE_KEEP
            frames.append((rect, cut(sheet, state, rect), delay, disposal))
            prev_rect = rect if disposal == DISPOSE_BACKGROUND else None
            if kind == "lift":
                base = state
        else:
            raise ValueError(style)
        prev_state = state
    return frames


def local_table(indices):
    """A frame's own colour table: only the colours it uses (transparent slot last)."""
    used = sorted(set(i for i in indices if i != TRANSPARENT))
    colours = [PALETTE[i] for i in used]
    remap = {g: n for n, g in enumerate(used)}
    transparent = None
    if TRANSPARENT in indices:
        transparent = len(colours)
        remap[TRANSPARENT] = transparent
        colours.append(COLOURS["sheet"])
    if len(colours) < 2:  # a table needs two entries for the minimum code size
        colours.append(COLOURS["sheet"])
    return colours, [remap[i] for i in indices], transparent


# Which engine features each file carries. Every file starts with an opaque
# full-sheet frame, so it never depends on what the panel showed before.
#   style: see encode_frames; local: every frame has its own colour table;
#   no_global: the file has no global colour table at all; interlace: every
#   frame is interlaced; loop: NETSCAPE2.0 loop count (None: play once).
FEATURES = {i: dict(style=("diff", "previous", "background")[i % 3], local=False,
                    no_global=False, interlace=False, loop=None) for i in range(24)}
for i in (4, 8, 9, 15, 17, 22):
    FEATURES[i]["local"] = True
FEATURES[9]["no_global"] = True
for i in (2, 7, 12, 20, 22):
    FEATURES[i]["interlace"] = True
FEATURES[5]["loop"] = 2      # zeta: its small form's curl is worth a second pass
FEATURES[13]["loop"] = 0     # xi: the hardest small form, repeats until another letter is picked


Animation = collections.namedtuple(
    "Animation", "data frames global_colours pictures delays kinds")
Animation.__doc__ = """One letter's file: its bytes, the GifFrame objects written, the
global colour table (None when absent) and, per frame, the picture it should
compose to (palette indices into PALETTE), its delay and its kind."""


def build(index):
    """Makes the animation of one letter (see Animation)."""
    feat = FEATURES[index]
    letter = Letter(index)
    hold = DELAY_HOLD if feat["loop"] is None else DELAY_HOLD_LOOP
    timeline = letter.timeline(hold)
    frames = []
    for rect, indices, delay, disposal in encode_frames(letter, timeline, feat["style"]):
        left, top, right, bottom = rect
        colours = None
        transparent = TRANSPARENT if TRANSPARENT in indices else None
        if feat["local"]:
            colours, indices, transparent = local_table(indices)
        frames.append(GifFrame(left, top, right - left, bottom - top, indices, delay,
                               disposal, transparent, colours, feat["interlace"]))
    global_colours = None if feat["no_global"] else GLOBAL_COLOURS
    data = write_gif(WIDTH, HEIGHT, global_colours,
                     BACKGROUND_INDEX, frames, loop_count=feat["loop"],
                     comment="Lirvane handwriting animation %d: %s, capital and small form%s"
                     % (index, letter.name, "s" if len(LETTERS[index][3]) > 1 else ""))
    pictures = []
    for state, _, _ in timeline:
        pic = list(letter.sheet)
        for p, v in state.items():
            pic[p] = v
        pictures.append(pic)
    return Animation(data, frames, global_colours, pictures,
                     [d for _, d, _ in timeline], [k for _, _, k in timeline])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(HERE, "..", "..", "Gifs"),
                        help="folder to write N.gif into (default: Gifs at the repository root)")
    parser.add_argument("indices", nargs="*", type=int, help="letters to make (default: all 24)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for index in args.indices or range(24):
        anim = build(index)
        path = os.path.join(args.out, "%d.gif" % index)
        with open(path, "wb") as f:
            f.write(anim.data)
        print("%s: %d bytes, %d frames, writing %.2f s, hold %.2f s"
              % (os.path.relpath(path), len(anim.data), len(anim.frames),
                 sum(anim.delays[:-1]) / 100, anim.delays[-1] / 100))


if __name__ == "__main__":
    main()
