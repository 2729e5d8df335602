#!/usr/bin/env python3
"""Whether a word's recording was heard at the sound card: its loudness over
time (10 ms steps) found in the last seconds of what the card played.

The program decodes the word with libopusfile and the sound card (SDL's disk
driver, 44100 Hz mono 16-bit) resamples it, so the samples are not the file's;
the shape of the word's loudness is. The word is decoded here by opusdec, an
independent decoder, straight to 44100 Hz, and its loudness curve is slid over
the played one: heard when the two correlate at 0.9 or better.

  heard_word.py PLAYED.raw WORD.opus [SECONDS]   exit 0 when heard
"""
import math
import subprocess
import sys
import tempfile
from array import array

RATE = 44100
STEP = RATE // 100


def loudness(samples):
    return [math.sqrt(sum(s * s for s in samples[i:i + STEP]) / STEP) for i in range(0, len(samples) - STEP + 1, STEP)]


def correlation(a, b):
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    da = [x - ma for x in a]
    db = [y - mb for y in b]
    num = sum(x * y for x, y in zip(da, db))
    den = math.sqrt(sum(x * x for x in da) * sum(y * y for y in db))
    return num / den if den else 0.0


def main():
    played_path, word_path = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 6
    with tempfile.NamedTemporaryFile(suffix=".raw") as decoded:
        subprocess.run(["opusdec", "--quiet", "--rate", str(RATE), "--no-dither", word_path, decoded.name], check=True)
        word = array("h", open(decoded.name, "rb").read())
    data = open(played_path, "rb").read()
    tail = data[-int(seconds * RATE) * 2:]
    played = array("h", tail[:len(tail) // 2 * 2])
    word_curve, played_curve = loudness(word), loudness(played)
    if len(played_curve) < len(word_curve):
        print("0.00")
        return 1
    best = max(correlation(word_curve, played_curve[k:k + len(word_curve)])
               for k in range(len(played_curve) - len(word_curve) + 1))
    print("%.2f" % best)
    return 0 if best >= 0.9 else 1


if __name__ == "__main__":
    sys.exit(main())
