#!/usr/bin/python3
"""Draw the writing panel's first picture: a hand holding a marker over a sheet.

The scene is painted at four times the size with simple shaded solids (tubes
for fingers and the marker, an ellipsoid for the back of the hand), then
reduced to 192 x 144 and stored as the window description keeps a picture
value: the class name "TBitmap", the recorded size, then a 16-bit (5-6-5 bit
fields) bitmap file with a 256-entry colour table. The recorded size and the
pixel offset in that file both count 1012 bytes more than are stored; the
stored value keeps those numbers, and readers take the parts one after the
other instead of trusting them.

Usage: make_photo.py [OUTPUT_DIR [PREVIEW_DIR]]
"""
import math
import os
import struct
import sys

from PIL import Image, ImageDraw, ImageFilter

WIDTH, HEIGHT = 192, 144
S = 4                                   # drawing scale
LIGHT = (-0.45, -0.55, 0.70)            # from the top left, towards the viewer

SKIN = (236, 188, 152)
SKIN_DARK = (196, 132, 102)
SLEEVE = (52, 84, 140)
INK = (28, 48, 150)
BARREL = (226, 228, 232)
CAP = (40, 70, 180)
TIP = (30, 40, 120)
NOSE = (70, 74, 84)

RECORDED_SIZE = 57398
RECORDED_PIXEL_OFFSET = 2102
COLOURS_USED = 256
VALUE_BYTES = 56398


def norm(v):
    n = math.sqrt(sum(c * c for c in v))
    return tuple(c / n for c in v)


L = norm(LIGHT)


def lit(colour, normal, shine=0.0, height=40.0, ambient=0.42):
    """Lambert shading and an optional highlight for a unit surface normal.

    Surfaces low down between the fingers get less of the room's light.
    """
    d = max(0.0, sum(normal[k] * L[k] for k in range(3)))
    f = (ambient + (1 - ambient) * d) * (0.72 + 0.28 * min(1.0, max(0.0, height) / 36))
    out = [c * f for c in colour]
    if shine:
        h = norm((L[0], L[1], L[2] + 1))
        s = max(0.0, sum(normal[k] * h[k] for k in range(3))) ** 24 * shine
        out = [c + (255 - c) * s for c in out]
    return tuple(max(0, min(255, round(c))) for c in out)


class Solids:
    """Shaded solids drawn through a depth buffer.

    Each solid reports the height of its surface above the sheet; the highest
    one wins a pixel. Where two solids meet, their surfaces cross and leave a
    crease, which is what joins fingers to the hand without drawing any seams.
    """

    def __init__(self, size):
        self.w, self.h = size
        self.depth = {}   # (x, y) -> (height, colour)

    def _put(self, x, y, z, colour):
        old = self.depth.get((x, y))
        if old is None or z > old[0]:
            self.depth[(x, y)] = (z, colour)

    def tube(self, a, b, r0, r1, colour, shine=0.0):
        """A rounded tube between two points (x, y, height) whose radius runs r0 to r1."""
        ax, ay, az = a[0] * S, a[1] * S, a[2] * S
        bx, by, bz = b[0] * S, b[1] * S, b[2] * S
        r0, r1 = r0 * S, r1 * S
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        rmax = max(r0, r1)
        for y in range(max(0, int(min(ay, by) - rmax) - 1), min(self.h, int(max(ay, by) + rmax) + 2)):
            for x in range(max(0, int(min(ax, bx) - rmax) - 1), min(self.w, int(max(ax, bx) + rmax) + 2)):
                px, py = x + 0.5 - ax, y + 0.5 - ay
                t = max(0.0, min(1.0, (px * dx + py * dy) / length2))
                r = r0 + (r1 - r0) * t
                ox, oy = px - t * dx, py - t * dy
                d2 = ox * ox + oy * oy
                if d2 >= r * r:
                    continue
                nz = math.sqrt(r * r - d2)
                z = az + (bz - az) * t + nz
                self._put(x, y, z, lit(colour, (ox / r, oy / r, nz / r), shine, z / S))

    def limb(self, points, radii, colour, shine=0.0):
        """A finger or arm: tubes joined end to end through the given points."""
        for k in range(len(points) - 1):
            self.tube(points[k], points[k + 1], radii[k], radii[k + 1], colour, shine)

    def ellipsoid(self, centre, rx, ry, thickness, angle, colour, shine=0.0):
        cx, cy, cz = centre[0] * S, centre[1] * S, centre[2] * S
        rx, ry, rz = rx * S, ry * S, thickness * S
        ca, sa = math.cos(angle), math.sin(angle)
        reach = max(rx, ry)
        for y in range(max(0, int(cy - reach)), min(self.h, int(cy + reach) + 1)):
            for x in range(max(0, int(cx - reach)), min(self.w, int(cx + reach) + 1)):
                px, py = x + 0.5 - cx, y + 0.5 - cy
                u = (px * ca + py * sa) / rx
                v = (-px * sa + py * ca) / ry
                q = u * u + v * v
                if q >= 1:
                    continue
                w = math.sqrt(1 - q)
                nu, nv, nw = u / rx, v / ry, w / rz
                normal = norm((nu * ca - nv * sa, nu * sa + nv * ca, nw))
                z = cz + w * rz
                self._put(x, y, z, lit(colour, normal, shine, z / S))

    def paint(self, image, outline=0.62, gap=3 * S):
        """Copy the solids onto the image, darkening the far side of every occluding edge."""
        px = image.load()
        depth = self.depth
        for (x, y), (z, colour) in depth.items():
            px[x, y] = colour
        reach = [(dx, dy) for dx in (-3, 0, 3) for dy in (-3, 0, 3) if dx or dy]
        edges = set()
        for (x, y), (z, _) in depth.items():
            for dx, dy in reach:
                n = (x + dx, y + dy)
                other = depth.get(n)
                if other is None:
                    if 0 <= n[0] < self.w and 0 <= n[1] < self.h and z > gap:
                        edges.add(n)
                elif z - other[0] > gap:
                    edges.add(n)
        for x, y in sorted(edges):
            r, g, b = px[x, y]
            px[x, y] = (round(r * outline), round(g * outline), round(b * outline))


def desk():
    """A warm wooden desk with a soft grain and light falling from the top left."""
    img = Image.new("RGB", (WIDTH * S, HEIGHT * S))
    px = img.load()
    for y in range(HEIGHT * S):
        for x in range(WIDTH * S):
            fx, fy = x / S, y / S
            grain = math.sin(fy * 0.9 + 3.0 * math.sin(fx * 0.021 + fy * 0.05)) * 0.5 + 0.5
            fine = math.sin(fy * 3.7 + fx * 0.05 + 2 * math.sin(fx * 0.013)) * 0.5 + 0.5
            light = 1.05 - 0.35 * (fx / WIDTH + fy / HEIGHT) / 2
            base = (150 + 30 * grain + 8 * fine, 98 + 20 * grain + 5 * fine, 58 + 12 * grain)
            px[x, y] = tuple(min(255, round(c * light)) for c in base)
    return img


PAPER = [(14, 8), (180, 2), (188, 140), (8, 146)]   # corners, clockwise from top left


def paper_transform():
    """Map paper coordinates (0..1, 0..1) to picture coordinates (bilinear)."""
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = PAPER

    def at(u, v):
        top = (x0 + (x1 - x0) * u, y0 + (y1 - y0) * u)
        bottom = (x3 + (x2 - x3) * u, y3 + (y2 - y3) * u)
        return (top[0] + (bottom[0] - top[0]) * v, top[1] + (bottom[1] - top[1]) * v)
    return at


def draw_paper(img):
    at = paper_transform()
    big = [(x * S, y * S) for x, y in PAPER]
    # soft shadow under the sheet
    shadow = Image.new("L", img.size, 0)
    ImageDraw.Draw(shadow).polygon([(x + 3 * S, y + 4 * S) for x, y in big], fill=120)
    shadow = shadow.filter(ImageFilter.GaussianBlur(4 * S))
    img.paste((40, 24, 12), (0, 0), shadow)
    # the sheet, a touch warmer where the light comes from
    sheet = Image.new("RGB", img.size)
    sp = sheet.load()
    for y in range(img.size[1]):
        for x in range(img.size[0]):
            f = 1.0 - 0.10 * (x / img.size[0] * 0.6 + y / img.size[1] * 0.4)
            sp[x, y] = (round(252 * f), round(250 * f), round(244 * f))
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).polygon(big, fill=255)
    img.paste(sheet, (0, 0), mask)
    draw = ImageDraw.Draw(img)
    # ruled lines and the margin
    for k in range(1, 9):
        v = k / 9 + 0.04
        a, b = at(0.0, v), at(1.0, v)
        draw.line([(a[0] * S, a[1] * S), (b[0] * S, b[1] * S)], fill=(176, 196, 226), width=S // 2 + 1)
    a, b = at(0.13, 0.0), at(0.13, 1.0)
    draw.line([(a[0] * S, a[1] * S), (b[0] * S, b[1] * S)], fill=(232, 150, 150), width=S // 2 + 1)
    return at


def stroke(draw, points, width):
    pts = [(x * S, y * S) for x, y in points]
    draw.line(pts, fill=INK, width=round(width * S), joint="curve")
    r = width * S / 2
    for x, y in (pts[0], pts[-1]):
        draw.ellipse((x - r, y - r, x + r, y + r), fill=INK)


def curve(f, t0, t1, n=40):
    return [f(t0 + (t1 - t0) * k / n) for k in range(n + 1)]


def handwriting(img, tip):
    """Greek letters already written, and the alpha being finished at the tip."""
    draw = ImageDraw.Draw(img)
    w = 1.6
    # "Α" on the first line
    stroke(draw, [(30, 40), (38, 17), (46, 39)], w)
    stroke(draw, [(33, 31), (43, 31)], w)
    # "α"
    stroke(draw, curve(lambda t: (57 + 6 * math.cos(t), 32 + 6 * math.sin(t)), 0.3, 2 * math.pi + 0.2)
           + [(63, 26), (62, 35), (66, 39)], w)
    # "Β"
    stroke(draw, [(76, 16), (76, 39)], w)
    stroke(draw, curve(lambda t: (76 + 7 * math.sin(t), 21.5 - 5.5 * math.cos(t)), 0, math.pi), w)
    stroke(draw, curve(lambda t: (76 + 8.5 * math.sin(t), 33 - 6 * math.cos(t)), 0, math.pi), w)
    # "β": a stem with two bowls, the lower one the larger
    stroke(draw, [(93, 46), (93, 25)]
           + curve(lambda t: (97 + 4 * math.sin(t), 26 - 4 * math.cos(t)), -math.pi / 2, math.pi)
           + curve(lambda t: (95 + 5.5 * math.sin(t), 35 - 5 * math.cos(t)), -0.5, math.pi + 0.3), w)
    # second line: a large alpha whose tail ends where the marker touches the sheet
    tx, ty = tip
    cx, cy = tx - 18, ty - 6
    loop = curve(lambda t: (cx + 9 * math.cos(t), cy + 8 * math.sin(t)), 0.35, 2 * math.pi + 0.15)
    stroke(draw, loop + [(cx + 9, cy - 7), (cx + 10, cy + 2), (tx - 2, ty - 1), (tx, ty)], w * 1.2)


def pen_axis(tip, length, direction):
    d = norm(direction)
    return lambda s: (tip[0] + d[0] * s, tip[1] + d[1] * s)


def draw_shadows(img, tip, along):
    """Shadows of the marker and hand on the sheet; they part from the tip with height."""
    layer = Image.new("L", img.size, 0)
    draw = ImageDraw.Draw(layer)

    def shadow_tube(a, b, r, lift_a, lift_b):
        ax, ay = a[0] + 6 * lift_a, a[1] + 5 * lift_a
        bx, by = b[0] + 6 * lift_b, b[1] + 5 * lift_b
        draw.line([(ax * S, ay * S), (bx * S, by * S)], fill=150, width=round(2 * r * S))
    shadow_tube(tip, along(96), 3.5, 0.0, 2.6)
    draw.ellipse(((128 + 8) * S, (84 + 10) * S, (200 + 8) * S, (150 + 10) * S), fill=130)
    layer = layer.filter(ImageFilter.GaussianBlur(3 * S))
    img.paste((60, 50, 50), (0, 0), layer)


def pen_height(s):
    return 0.55 * s


def at_pen(along, s, lift=0.0):
    x, y = along(s)
    return (x, y, pen_height(s) + lift)


def draw_marker(solids, along):
    # felt tip, the grey nose cone, the barrel with its band, and the cap posted on the end
    solids.tube(at_pen(along, 0.3), at_pen(along, 5), 1.0, 1.8, TIP)
    solids.tube(at_pen(along, 5), at_pen(along, 13), 2.2, 4.4, NOSE, shine=0.5)
    solids.tube(at_pen(along, 13), at_pen(along, 74), 5.0, 5.0, BARREL, shine=0.6)
    solids.tube(at_pen(along, 50), at_pen(along, 56), 5.15, 5.15, CAP, shine=0.5)
    solids.tube(at_pen(along, 74), at_pen(along, 96), 5.6, 5.6, CAP, shine=0.7)


def draw_hand(solids):
    # the fingers that do not hold the pen, curled under the palm
    solids.limb([(152, 117, 14), (140, 124, 8), (131, 121, 4)], [6.0, 5.4, 5.0], SKIN)
    solids.limb([(144, 108, 16), (126, 116, 10), (116, 111, 6)], [6.6, 6.0, 5.4], SKIN)
    # the middle finger bears the pen from below
    solids.limb([(134, 100, 18), (108, 102, 10), (93, 91, 7)], [7.0, 6.0, 5.0], SKIN)
    # forearm, sleeve, and the back of the hand
    solids.tube((178, 118, 22), (240, 160, 26), 21, 25, SKIN)
    solids.tube((194, 128, 26), (250, 170, 30), 26, 30, SLEEVE)
    solids.ellipsoid((150, 94, 22), 34, 25, 20, math.radians(50), SKIN, shine=0.12)
    # index finger lying along the barrel from its knuckle to just above the nose
    solids.limb([(128, 70, 38), (104, 64, 32), (85, 79, 19)], [6.6, 5.7, 4.8], SKIN, shine=0.1)
    # the thumb presses the barrel from the near side
    solids.limb([(140, 102, 28), (111, 95, 20), (89, 85, 14)], [8.0, 6.3, 5.2], SKIN, shine=0.1)


def nail(draw, base, tip, width):
    """A fingernail: a rounded quad from base to tip, lighter than the skin."""
    dx, dy = tip[0] - base[0], tip[1] - base[1]
    n = math.hypot(dx, dy)
    px, py = -dy / n * width / 2, dx / n * width / 2
    pts = []
    for k in range(17):
        a = math.pi * k / 16
        c, s_ = math.cos(a), math.sin(a)
        # a half-ellipse at the tip, straight sides back to the base
        pts.append((tip[0] - dx * 0.35 * (1 - s_) + px * c, tip[1] - dy * 0.35 * (1 - s_) + py * c))
    pts += [(base[0] - px, base[1] - py), (base[0] + px, base[1] + py)]
    draw.polygon([(x * S, y * S) for x, y in pts], fill=(246, 214, 200))


def draw_nails(img):
    draw = ImageDraw.Draw(img)
    nail(draw, (91, 73), (85.5, 77.5), 4.4)
    nail(draw, (95, 86), (89.5, 84), 4.6)


def render():
    img = desk()
    draw_paper(img)
    tip = (68, 94)
    along = pen_axis(tip, 96, (1.0, -1.12))
    handwriting(img, tip)
    draw_shadows(img, tip, along)
    solids = Solids(img.size)
    draw_marker(solids, along)
    draw_hand(solids)
    solids.paint(img)
    draw_nails(img)
    return img.resize((WIDTH, HEIGHT), Image.LANCZOS)


BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def to_565(img):
    """Reduce to 5-6-5 with a fixed ordered dither so smooth shading does not band."""
    words = [[0] * WIDTH for _ in range(HEIGHT)]
    px = img.load()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            r, g, b = px[x, y]
            t = (BAYER4[y % 4][x % 4] + 0.5) / 16
            r5 = min(31, int(r * 31 / 255 + t))
            g6 = min(63, int(g * 63 / 255 + t))
            b5 = min(31, int(b * 31 / 255 + t))
            words[y][x] = (r5 << 11) | (g6 << 5) | b5
    return words


def from_565(words):
    img = Image.new("RGB", (WIDTH, HEIGHT))
    px = img.load()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            w = words[y][x]
            r5, g6, b5 = w >> 11, (w >> 5) & 63, w & 31
            px[x, y] = (round(r5 * 255 / 31), round(g6 * 255 / 63), round(b5 * 255 / 31))
    return img


def colour_table(img):
    """256 colours chosen for this picture, for displays that need a palette."""
    pal = img.quantize(COLOURS_USED, method=Image.Quantize.MEDIANCUT).getpalette()[:3 * COLOURS_USED]
    pal += [0] * (3 * COLOURS_USED - len(pal))
    return b"".join(bytes((pal[3 * i + 2], pal[3 * i + 1], pal[3 * i], 0)) for i in range(COLOURS_USED))


def picture_value(words, table):
    pixels = b"".join(struct.pack("<%dH" % WIDTH, *words[y]) for y in range(HEIGHT - 1, -1, -1))
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 16, 3, len(pixels), 0, 0, COLOURS_USED, 0)
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    file_header = b"BM" + struct.pack("<IHHI", RECORDED_SIZE, 0, 0, RECORDED_PIXEL_OFFSET)
    bitmap = file_header + info + masks + table + pixels
    value = bytes((7,)) + b"TBitmap" + struct.pack("<I", RECORDED_SIZE) + bitmap
    assert len(bitmap) == RECORDED_SIZE - 1012 and len(value) == VALUE_BYTES
    return value


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "form")
    preview_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "previews")
    os.makedirs(out_dir, exist_ok=True)
    os.makedirs(preview_dir, exist_ok=True)
    words = to_565(render())
    shown = from_565(words)
    with open(os.path.join(out_dir, "tform1_picture.bin"), "wb") as f:
        f.write(picture_value(words, colour_table(shown)))
    shown.save(os.path.join(preview_dir, "photo.png"))
    shown.resize((WIDTH * 4, HEIGHT * 4), Image.NEAREST).save(os.path.join(preview_dir, "photo_x4.png"))
    print("photograph written to", os.path.normpath(out_dir))


if __name__ == "__main__":
    main()
