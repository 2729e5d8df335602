#!/usr/bin/python3
"""Check every embedded asset against the resource formats the program relies on.

Reads the manifest and each file it names and verifies lengths, every header
field, the shared colour table, key-colour pixel counts, and that each
recording holds speech framed by silence. Deliberately shares no code with the
tools that make the files, so a slip in one of them shows up here.

Exit status 0 when everything matches, 1 otherwise.
Usage: check_assets.py [ASSETS_DIR]
"""
import json
import math
import os
import struct
import sys

NEUTRAL, RUSSIAN, GREEK = 0x0000, 0x0419, 0x0408

WAVES = {  # name: (resource bytes, sample rate, bytes after the data chunk)
    "GOOD_NIGT": (23890, 22050, 0), "GOOD_MORN": (31660, 22050, 8),
    "GOOD_NOON": (48812, 22050, 8), "GOOD_EVEN": (35628, 22050, 8),
    "LETTER_0": (110306, 44100, 0), "LETTER_1": (110306, 44100, 0),
    "LETTER_2": (220556, 44100, 0), "LETTER_3": (110306, 44100, 0),
    "LETTER_4": (132356, 44100, 0), "LETTER_5": (126288, 44100, 0),
    "LETTER_6": (124366, 44100, 0), "LETTER_7": (131356, 44100, 0),
    "LETTER_8": (152942, 44100, 0), "LETTER_9": (132356, 44100, 0),
    "LETTER_10": (176456, 44100, 0), "LETTER_11": (119644, 44100, 0),
    "LETTER_12": (132356, 44100, 0), "LETTER_13": (88256, 44100, 0),
    "LETTER_14": (122362, 44100, 0), "LETTER_15": (66206, 44100, 0),
    "LETTER_16": (88256, 44100, 0), "LETTER_17": (132356, 44100, 0),
    "LETTER_18": (154406, 44100, 0), "LETTER_19": (132356, 44100, 0),
    "LETTER_20": (110306, 44100, 0), "LETTER_21": (110306, 44100, 0),
    "LETTER_22": (150966, 44100, 0), "LETTER_23": (154930, 44100, 0),
    "FEEDBACK_GOOD": (26504, 22050, 0), "FEEDBACK_AGAIN": (26504, 22050, 0),
    "FEEDBACK_WRONG": (13274, 22050, 0),
}
SECONDS = {  # the stated durations, to three decimals
    "GOOD_NIGT": 0.541, "GOOD_MORN": 0.717, "GOOD_NOON": 1.106, "GOOD_EVEN": 0.807,
    "LETTER_0": 1.250, "LETTER_1": 1.250, "LETTER_2": 2.500, "LETTER_3": 1.250,
    "LETTER_4": 1.500, "LETTER_5": 1.431, "LETTER_6": 1.409, "LETTER_7": 1.489,
    "LETTER_8": 1.733, "LETTER_9": 1.500, "LETTER_10": 2.000, "LETTER_11": 1.356,
    "LETTER_12": 1.500, "LETTER_13": 1.000, "LETTER_14": 1.387, "LETTER_15": 0.750,
    "LETTER_16": 1.000, "LETTER_17": 1.500, "LETTER_18": 1.750, "LETTER_19": 1.500,
    "LETTER_20": 1.250, "LETTER_21": 1.250, "LETTER_22": 1.711, "LETTER_23": 1.756,
    "FEEDBACK_GOOD": 0.600, "FEEDBACK_AGAIN": 0.600, "FEEDBACK_WRONG": 0.300,
}
SPEECH_MIN_RMS = 1000       # about -30 dBFS: clearly audible speech
SILENCE_MAX_RMS = 8         # the padding is silence
EDGE_SECONDS = 0.010        # speech neither starts nor ends at the very edge: nothing is cut off
SPEECH_THRESHOLD = 8

SYSTEM_LOW = ["000000", "800000", "008000", "808000", "000080",
              "800080", "008080", "c0c0c0", "c0dcc0", "a6caf0"]
SYSTEM_HIGH = ["fffbf0", "a0a0a4", "808080", "ff0000", "00ff00",
               "ffff00", "0000ff", "ff00ff", "00ffff", "ffffff"]


class Checker:
    def __init__(self):
        self.failures = 0
        self.checks = 0

    def expect(self, what, got, want):
        self.checks += 1
        if got != want:
            self.failures += 1
            print("MISMATCH %s: got %r, want %r" % (what, got, want))
            return False
        return True

    def ok(self, what, condition, detail=""):
        self.checks += 1
        if not condition:
            self.failures += 1
            print("MISMATCH %s %s" % (what, detail))
        return condition


def rgb(text):
    return tuple(int(text[k:k + 2], 16) for k in (0, 2, 4))


def expected_table():
    table = []
    for i in range(256):
        r, g, b = (i % 8) * 32, (i // 8) % 8 * 32, (i // 64) * 64
        table.append((r, g, b))
    for k in range(10):
        table[k] = rgb(SYSTEM_LOW[k])
        table[246 + k] = rgb(SYSTEM_HIGH[k])
    return table


TABLE = expected_table()
TABLE_BYTES = b"".join(bytes((b, g, r, 0)) for r, g, b in TABLE)


def read(base, rel):
    with open(os.path.join(base, rel), "rb") as f:
        return f.read()


# --- manifest -------------------------------------------------------------------

def expected_manifest():
    rows = {}
    for name in WAVES:
        rows[("WAVE", name)] = NEUTRAL
    for i in range(24):
        rows[("BITMAP", "%dU" % i)] = RUSSIAN
        rows[("BITMAP", "%dD" % i)] = RUSSIAN
    rows[("ICON", "1")] = RUSSIAN
    rows[("GROUP_ICON", "MAINICON")] = RUSSIAN
    rows[("RCDATA", "TFORM1_PICTURE")] = NEUTRAL
    rows[("VERSION", "1")] = GREEK
    rows[("RCDATA", "STROKES")] = NEUTRAL
    rows[("STRINGTABLE", "GIFMESSAGES")] = NEUTRAL
    return rows


def check_manifest(c, base):
    path = os.path.join(base, "resources.manifest")
    with open(path, encoding="ascii") as f:
        text = f.read().splitlines()
    entries = {}
    for n, line in enumerate(text, 1):
        s = line.strip()
        if not s or s.startswith("#"):
            continue
        fields = s.split()
        if not c.expect("manifest line %d field count" % n, len(fields), 4):
            continue
        kind, name, lang, rel = fields
        c.ok("manifest line %d type" % n, kind in
             ("WAVE", "BITMAP", "ICON", "GROUP_ICON", "RCDATA", "VERSION", "STRINGTABLE"), kind)
        c.ok("manifest line %d language" % n, lang.startswith("0x") and len(lang) == 6, lang)
        c.ok("manifest line %d file" % n, os.path.isfile(os.path.join(base, rel)), rel)
        c.ok("manifest line %d unique" % n, (kind, name.upper()) not in entries, name)
        entries[(kind, name.upper())] = (int(lang, 16), rel)
    want = expected_manifest()
    c.expect("manifest resources", sorted(entries), sorted(want))
    for key, lang in want.items():
        if key in entries:
            c.expect("manifest language of %s %s" % key, entries[key][0], lang)
    c.expect("manifest last lines", text[-2:], ["# STRINGTABLE entries are added by the GIF engine",
                                                 "STRINGTABLE GIFMESSAGES 0x0000 gif_messages.txt"])
    return entries


# --- waves ----------------------------------------------------------------------

def rms(samples):
    return math.sqrt(sum(s * s for s in samples) / len(samples)) if samples else 0.0


def dbfs(v):
    return "  -inf" if v == 0 else "%6.1f" % (20 * math.log10(v / 32768))


def check_wave(c, name, blob):
    length, rate, after = WAVES[name]
    letter = name.startswith("LETTER_")
    w = "%s" % name
    c.expect(w + " length", len(blob), length)
    if len(blob) < 56:
        return
    c.expect(w + " RIFF", blob[0:4], b"RIFF")
    c.expect(w + " RIFF size", struct.unpack_from("<I", blob, 4)[0], len(blob) - 8)
    c.expect(w + " WAVE", blob[8:12], b"WAVE")
    c.expect(w + " fmt", blob[12:16], b"fmt ")
    fmt = struct.unpack_from("<IHHIIHH", blob, 16)
    c.expect(w + " fmt fields", fmt, (16, 1, 1, rate, rate * 2, 2, 16))
    if letter:
        c.expect(w + " fact", blob[36:40], b"fact")
        c.expect(w + " fact size", struct.unpack_from("<I", blob, 40)[0], 4)
        c.expect(w + " data", blob[48:52], b"data")
        data_len = struct.unpack_from("<I", blob, 52)[0]
        c.expect(w + " data length", data_len, length - 56)
        c.expect(w + " sample count", struct.unpack_from("<I", blob, 44)[0], data_len // 2)
        start = 56
    else:
        c.expect(w + " data", blob[36:40], b"data")
        data_len = struct.unpack_from("<I", blob, 40)[0]
        c.expect(w + " data length", data_len, length - 44 - after)
        start = 44
    c.expect(w + " bytes after data", len(blob) - start - data_len, after)
    c.expect(w + " seconds", round(data_len / 2 / rate, 3), SECONDS[name])
    count = data_len // 2
    samples = struct.unpack_from("<%dh" % count, blob, start)
    loud = [i for i, s in enumerate(samples) if abs(s) > SPEECH_THRESHOLD]
    if not c.ok(w + " has speech", bool(loud)):
        return None
    first, last = loud[0], loud[-1]
    speech = samples[first:last + 1]
    silence = samples[:first] + samples[last + 1:]
    trailer = struct.unpack_from("<%dh" % (after // 2), blob, start + data_len) if after else ()
    c.ok(w + " speech loud enough", rms(speech) >= SPEECH_MIN_RMS, "RMS %.1f" % rms(speech))
    c.ok(w + " silence quiet", rms(silence) <= SILENCE_MAX_RMS, "RMS %.1f" % rms(silence))
    c.ok(w + " silence before speech", first >= EDGE_SECONDS * rate, "starts at sample %d" % first)
    c.ok(w + " silence after speech", count - 1 - last >= EDGE_SECONDS * rate,
         "ends %d samples before the end" % (count - 1 - last))
    c.ok(w + " trailing bytes are silence", all(abs(s) <= SILENCE_MAX_RMS for s in trailer))
    return (name, rate, count / rate, len(speech) / rate, rms(speech), rms(silence))


# --- bitmaps --------------------------------------------------------------------

def dib_header(blob):
    return struct.unpack_from("<IiiHHIIiiII", blob, 0)


def dib_rows(blob, width, height, offset, row_bytes):
    """Rows top first."""
    rows = []
    for y in range(height):
        at = offset + (height - 1 - y) * row_bytes
        rows.append(blob[at:at + width])
    return rows


def check_button(c, name, blob):
    b = "bitmap " + name
    c.expect(b + " length", len(blob), 1992)
    if len(blob) != 1992:
        return
    c.expect(b + " header", dib_header(blob), (40, 29, 29, 1, 8, 0, 928, 0, 0, 0, 0))
    c.expect(b + " colour table", blob[40:1064] == TABLE_BYTES, True)
    rows = dib_rows(blob, 29, 29, 1064, 32)
    fill = b"".join(blob[1064 + k * 32 + 29:1064 + k * 32 + 32] for k in range(29))
    c.expect(b + " row fill bytes", fill, bytes(87))
    index = int(name[:-1])
    pressed = name.endswith("D")
    key = rgb("0000ff") if pressed else rgb("c0a080") if index < 2 else rgb("ffff00")
    face = rgb("602000") if pressed else rgb("a6caf0")
    letter = rgb("a6caf0") if pressed else rgb("602000")
    c.expect(b + " bottom-left is the key colour", TABLE[rows[28][0]], key)
    keyed = [(x, y) for y in range(29) for x in range(29) if TABLE[rows[y][x]] == key]
    corners = {}
    for x, y in keyed:
        if (x < 3 or x > 25) and (y < 3 or y > 25):
            corners[(x > 25, y > 25)] = corners.get((x > 25, y > 25), 0) + 1
    c.expect(b + " key pixels per corner", [corners.get(k, 0) for k in
                                            ((False, False), (True, False), (False, True), (True, True))],
             [5, 5, 5, 5])
    inside = [(x, y) for x, y in keyed if 3 <= x <= 25 and 3 <= y <= 25]
    elsewhere = len(keyed) - sum(corners.values()) - len(inside)
    c.expect(b + " key pixels inside the face", len(inside), 5 if name == "0U" else 0)
    c.expect(b + " key pixels elsewhere", elsewhere, 0)
    counts = {}
    for y in range(29):
        for x in range(29):
            counts[rows[y][x]] = counts.get(rows[y][x], 0) + 1
    commonest = max(counts, key=lambda i: (counts[i], -i))
    c.expect(b + " face colour", TABLE[commonest], face)
    letter_pixels = sum(n for i, n in counts.items() if TABLE[i] == letter)
    c.ok(b + " letter drawn", letter_pixels >= 25, "only %d letter pixels" % letter_pixels)
    if name == "0U":
        # the extra key pixels sit on the letter's edge: next to a letter pixel
        for x, y in inside:
            near = [TABLE[rows[y + dy][x + dx]] for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
            c.ok(b + " key pixel (%d,%d) at the letter's edge" % (x, y), letter in near)


# --- icon -----------------------------------------------------------------------

def check_icon(c, image, group, ico, png):
    c.expect("icon image length", len(image), 2216)
    if len(image) != 2216:
        return
    h = dib_header(image)
    c.expect("icon header size, width, height, planes, bits, compression",
             h[:6], (40, 32, 64, 1, 8, 0))
    c.ok("icon colours used", h[9] in (0, 256), str(h[9]))
    c.expect("icon colour table", image[40:1064] == TABLE_BYTES, True)
    mask = image[1064 + 1024:]
    c.expect("icon mask bytes", len(mask), 128)
    colours = image[1064:1064 + 1024]
    masked_colour = [colours[k] for k in range(1024)
                     if mask[(k // 32) * 4 + (k % 32) // 8] >> (7 - k % 8) & 1]
    c.ok("icon transparent pixels are black", all(v == 0 for v in masked_colour))
    c.ok("icon mostly opaque", len(masked_colour) < 200, "%d transparent" % len(masked_colour))
    c.expect("group icon length", len(group), 20)
    c.expect("group icon", struct.unpack("<HHHBBBBHHIH", group), (0, 1, 1, 32, 32, 0, 0, 1, 8, 2216, 1))
    c.expect("ico length", len(ico), 6 + 16 + 2216)
    c.expect("ico directory", struct.unpack_from("<HHHBBBBHHII", ico, 0), (0, 1, 1, 32, 32, 0, 0, 1, 8, 2216, 22))
    c.expect("ico image", ico[22:] == image, True)
    c.expect("png signature", png[:8], b"\x89PNG\r\n\x1a\n")
    c.expect("png size", struct.unpack(">II", png[16:24]), (32, 32))


# --- photograph -----------------------------------------------------------------

def check_photo(c, blob):
    p = "photograph"
    c.expect(p + " length", len(blob), 56398)
    if len(blob) != 56398:
        return
    c.expect(p + " class name", blob[0:8], b"\x07TBitmap")
    c.expect(p + " recorded size", struct.unpack_from("<I", blob, 8)[0], 57398)
    bmp = blob[12:]
    c.expect(p + " stored bitmap bytes", len(bmp), 56386)
    c.expect(p + " file header", struct.unpack_from("<2sIHHI", bmp, 0), (b"BM", 57398, 0, 0, 2102))
    c.expect(p + " info header", struct.unpack_from("<IiiHHIIiiII", bmp, 14),
             (40, 192, 144, 1, 16, 3, 55296, 0, 0, 256, 0))
    c.expect(p + " masks", struct.unpack_from("<III", bmp, 54), (0xF800, 0x07E0, 0x001F))
    table = bmp[66:66 + 1024]
    c.ok(p + " colour table reserved bytes", all(table[4 * k + 3] == 0 for k in range(256)))
    pixels = bmp[1090:]
    c.expect(p + " pixel bytes", len(pixels), 55296)
    words = struct.unpack("<%dH" % (192 * 144), pixels)
    c.ok(p + " is a picture", len(set(words)) > 1000, "%d distinct colours" % len(set(words)))


# --- version --------------------------------------------------------------------

def check_version(c, blob):
    v = json.loads(blob.decode("ascii"))
    fixed = v["fixed"]
    c.expect("version file version", fixed["file_version"], [1, 0, 0, 0])
    c.expect("version product version", fixed["product_version"], [1, 0, 0, 0])
    c.expect("version flags", [int(fixed[k], 16) for k in ("flags_mask", "flags", "os", "file_type", "file_subtype")],
             [0x3F, 0, 4, 1, 0])
    c.expect("version string table", v["string_table"], "041904E3")
    keys = [k for k, _ in v["strings"]]
    c.expect("version keys", keys, ["CompanyName", "FileDescription", "FileVersion", "InternalName",
                                    "LegalCopyright", "LegalTrademarks", "OriginalFilename",
                                    "ProductName", "ProductVersion", "Comments"])
    values = dict(v["strings"])
    c.ok("version CompanyName", values.get("CompanyName", "") != "")
    c.expect("version values", [values.get(k) for k in ("FileDescription", "FileVersion", "ProductVersion", "Comments")],
             ["Lirvane", "1.0.0.0", "1.0.0.0", "Learn Greek !"])
    c.expect("version empty values", [values.get(k) for k in keys[3:8]], [""] * 5)
    c.expect("version translation", (int(v["translation"]["language"], 16), v["translation"]["code_page"]),
             (0x0419, 1251))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    base = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..")
    c = Checker()
    entries = check_manifest(c, base)

    def file_of(kind, name):
        return read(base, entries[(kind, name.upper())][1])

    print("%-10s %6s %7s %7s %12s %8s %12s %8s" % ("recording", "rate", "seconds", "speech",
                                                  "RMS speech", "dBFS", "RMS silence", "dBFS"))
    for name in WAVES:
        if ("WAVE", name) in entries:
            row = check_wave(c, name, file_of("WAVE", name))
            if row:
                n, rate, total, speech, r_s, r_q = row
                print("%-10s %6d %7.3f %7.3f %12.1f %8s %12.1f %8s" % (n, rate, total, speech, r_s, dbfs(r_s),
                                                                   r_q, dbfs(r_q)))
    for suffix in "UD":
        for i in range(24):
            name = "%d%s" % (i, suffix)
            if ("BITMAP", name) in entries:
                check_button(c, name, file_of("BITMAP", name))
    if ("ICON", "1") in entries and ("GROUP_ICON", "MAINICON") in entries:
        icon_rel = entries[("ICON", "1")][1]
        folder = os.path.dirname(icon_rel)
        check_icon(c, file_of("ICON", "1"), file_of("GROUP_ICON", "MAINICON"),
                   read(base, os.path.join(folder, "mainicon.ico")), read(base, os.path.join(folder, "lirvane.png")))
    if ("RCDATA", "TFORM1_PICTURE") in entries:
        check_photo(c, file_of("RCDATA", "TFORM1_PICTURE"))
    if ("VERSION", "1") in entries:
        check_version(c, file_of("VERSION", "1"))
    print("%d passed, %d failed" % (c.checks - c.failures, c.failures))
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())
