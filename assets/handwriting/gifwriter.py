"""A small GIF89a writer with exact control over every block.

Off-the-shelf writers merge frames, drop local colour tables or pick disposal
methods on their own; the handwriting files must show given features, so the
blocks are written here byte by byte.
"""

GIF_TRAILER = 0x3B

DISPOSE_UNSPECIFIED = 0
DISPOSE_KEEP = 1        # leave the frame in place
DISPOSE_BACKGROUND = 2  # clear the frame's rectangle after showing it
DISPOSE_PREVIOUS = 3    # put back what the rectangle held before the frame


def table_bits(count):
    """Smallest n >= 1 with 2**n >= count (a GIF colour table holds 2**n entries)."""
    bits = 1
    while (1 << bits) < count:
        bits += 1
    return bits


def lzw_encode(pixels, min_code_size):
    """Encodes colour indices as GIF LZW data (without the sub-block framing).

    The code width grows one step after the entry that fills the current width,
    matching a decoder whose table lags the encoder's by one entry. The table is
    reset with a clear code before it would pass 4095 entries, so the decoder's
    table never fills up and the width never needs to exceed 12 bits.
    """
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    acc = 0
    acc_bits = 0

    width = min_code_size + 1
    next_code = end + 1
    table = {}

    def put(code, code_width):
        nonlocal acc, acc_bits
        acc |= code << acc_bits
        acc_bits += code_width
        while acc_bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            acc_bits -= 8

    put(clear, width)
    prefix = pixels[0]
    for p in pixels[1:]:
        key = (prefix << 8) | p
        code = table.get(key)
        if code is not None:
            prefix = code
            continue
        put(prefix, width)
        if next_code < 4095:
            table[key] = next_code
            next_code += 1
            if next_code > (1 << width) and width < 12:
                width += 1
        else:
            put(clear, width)
            table.clear()
            width = min_code_size + 1
            next_code = end + 1
        prefix = p
    put(prefix, width)
    # The decoder adds an entry for this last code too and may widen before
    # it reads the end code.
    if next_code >= (1 << width) and width < 12:
        width += 1
    put(end, width)
    if acc_bits:
        out.append(acc & 0xFF)
    return bytes(out)


def sub_blocks(data):
    """Frames data as GIF sub-blocks of at most 255 bytes plus the terminator."""
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def interlaced_rows(height):
    """Row order of an interlaced GIF image: every 8th from 0, every 8th from 4,
    every 4th from 2, every 2nd from 1."""
    rows = []
    for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)):
        rows.extend(range(start, height, step))
    return rows


def colour_table_bytes(colours, bits):
    out = bytearray()
    for r, g, b in colours:
        out += bytes((r, g, b))
    out += bytes(3 * ((1 << bits) - len(colours)))
    return bytes(out)


class GifFrame:
    """One image of the stream: a rectangle of colour indices and its control data.

    indices index `colours` (the frame's own local table) when `colours` is set,
    else the global table. transparent is an index or None.
    """

    def __init__(self, left, top, width, height, indices, delay, disposal,
                 transparent=None, colours=None, interlaced=False):
        assert width > 0 and height > 0 and len(indices) == width * height
        self.left, self.top, self.width, self.height = left, top, width, height
        self.indices = indices
        self.delay = delay
        self.disposal = disposal
        self.transparent = transparent
        self.colours = colours
        self.interlaced = interlaced


def write_gif(width, height, global_colours, background_index, frames,
              loop_count=None, comment=None):
    """Returns the bytes of a GIF89a stream.

    global_colours may be None (no global table; every frame then carries a
    local one). loop_count None writes no looping extension (play once);
    0 loops without end, N asks for N passes.
    """
    out = bytearray(b"GIF89a")
    out += width.to_bytes(2, "little") + height.to_bytes(2, "little")
    if global_colours:
        bits = table_bits(len(global_colours))
        out.append(0x80 | ((bits - 1) << 4) | (bits - 1))
        out.append(background_index)
        out.append(0)
        out += colour_table_bytes(global_colours, bits)
    else:
        out += bytes((0, 0, 0))

    if loop_count is not None:
        out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01" + loop_count.to_bytes(2, "little") + b"\x00"
    if comment:
        out += b"\x21\xFE" + sub_blocks(comment.encode("ascii"))

    for f in frames:
        packed = (f.disposal << 2) | (1 if f.transparent is not None else 0)
        out += bytes((0x21, 0xF9, 4, packed)) + f.delay.to_bytes(2, "little")
        out += bytes((f.transparent or 0, 0))

        out.append(0x2C)
        for v in (f.left, f.top, f.width, f.height):
            out += v.to_bytes(2, "little")
        packed = 0x40 if f.interlaced else 0
        table = f.colours if f.colours else global_colours
        bits = table_bits(len(table))
        if f.colours:
            packed |= 0x80 | (bits - 1)
        out.append(packed)
        if f.colours:
            out += colour_table_bytes(f.colours, bits)

        if f.interlaced:
            rows = interlaced_rows(f.height)
            pixels = []
            for r in rows:
                pixels.extend(f.indices[r * f.width:(r + 1) * f.width])
        else:
            pixels = f.indices
        min_code_size = max(2, bits)
        out.append(min_code_size)
        out += sub_blocks(lzw_encode(pixels, min_code_size))

    out.append(GIF_TRAILER)
    return bytes(out)
