"""The 256-entry colour table shared by the button bitmaps and the icon.

An 8 x 8 x 4 colour cube (red fastest in steps of 32, then green in steps of
32, then blue in steps of 64) whose first and last ten entries hold the twenty
colours of the system palette, so the pictures look the same on a palette
display as on a true-colour one.
"""

SYSTEM_LOW = [  # entries 0..9
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0xC0, 0xDC, 0xC0), (0xA6, 0xCA, 0xF0),
]
SYSTEM_HIGH = [  # entries 246..255
    (0xFF, 0xFB, 0xF0), (0xA0, 0xA0, 0xA4), (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00),
    (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00), (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF),
    (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]


def build_table():
    """Return the 256 colours as (red, green, blue) tuples."""
    table = []
    for i in range(256):
        table.append(((i % 8) * 32, (i // 8 % 8) * 32, (i // 64) * 64))
    table[0:10] = SYSTEM_LOW
    table[246:256] = SYSTEM_HIGH
    return table


TABLE = build_table()


def table_bytes():
    """The table as stored in a bitmap: blue, green, red, 0 per entry."""
    return b"".join(bytes((b, g, r, 0)) for r, g, b in TABLE)


def index_of(rgb):
    """Index of an exact colour of the table (the lowest one if it occurs twice)."""
    return TABLE.index(tuple(rgb))


def nearest(rgb, exclude=()):
    """Index of the table entry closest to rgb, never one of the excluded indexes.

    Distance is weighted for the eye (green counts most); ties go to the lower
    index so the result never depends on anything but the inputs.
    """
    r, g, b = rgb
    best, best_d = None, None
    for i, (tr, tg, tb) in enumerate(TABLE):
        if i in exclude:
            continue
        d = 3 * (tr - r) ** 2 + 4 * (tg - g) ** 2 + 2 * (tb - b) ** 2
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def hex_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[k:k + 2], 16) for k in (0, 2, 4))
