#!/usr/bin/python3
"""Make the 28 spoken wave resources: 24 letter names and 4 greetings.

Each recording is synthesised by espeak-ng with its Greek voice, trimmed of
leading and trailing silence, slowed down or sped up with sox's tempo effect
only when the word does not fit, and padded with digital silence to the exact
resource length the program's resource table gives. The byte layout differs
between the two families (the letters carry a "fact" chunk, three greetings
carry 8 bytes after their data chunk) and is reproduced here on purpose.

Usage: make_waves.py [OUTPUT_DIR]   (default: the assets/wave folder)
"""
import array
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

VOICE = "el"

# (resource name, text spoken, total resource bytes, sample rate, bytes after data chunk)
# The texts are the modern Greek letter names of the letter catalogue. "ταυ" is
# pronounced [taf]; the voice reads the final "αυ" as [av], so it is given the
# spelling that sounds right.
LETTERS = [
    ("LETTER_0", "άλφα", 110306),
    ("LETTER_1", "βήτα", 110306),
    ("LETTER_2", "γάμα", 220556),
    ("LETTER_3", "δέλτα", 110306),
    ("LETTER_4", "έψιλον", 132356),
    ("LETTER_5", "ζήτα", 126288),
    ("LETTER_6", "ήτα", 124366),
    ("LETTER_7", "θήτα", 131356),
    ("LETTER_8", "γιώτα", 152942),
    ("LETTER_9", "κάπα", 132356),
    ("LETTER_10", "λάμδα", 176456),
    ("LETTER_11", "μι", 119644),
    ("LETTER_12", "νι", 132356),
    ("LETTER_13", "ξι", 88256),
    ("LETTER_14", "όμικρον", 122362),
    ("LETTER_15", "πι", 66206),
    ("LETTER_16", "ρο", 88256),
    ("LETTER_17", "σίγμα", 132356),
    ("LETTER_18", "ταφ", 154406),
    ("LETTER_19", "ύψιλον", 132356),
    ("LETTER_20", "φι", 110306),
    ("LETTER_21", "χι", 110306),
    ("LETTER_22", "ψι", 150966),
    ("LETTER_23", "ωμέγα", 154930),
]

GREETINGS = [
    ("GOOD_NIGT", "Καληνύχτα", 23890, 0),
    ("GOOD_MORN", "Καλημέρα", 31660, 8),
    ("GOOD_NOON", "Καλό μεσημέρι", 48812, 8),
    ("GOOD_EVEN", "Καλησπέρα", 35628, 8),
]

LETTER_RATE = 44100
GREETING_RATE = 22050
LETTER_SPEED = 130      # words per minute: slow and clear for learners
GREETING_SPEED = 175     # the voice's own rate; the greetings are short
LEAD_SECONDS = 0.040    # silence before the word, so playback never starts mid-onset
MIN_TAIL_SECONDS = 0.025
PEAK = int(32767 * 10 ** (-3 / 20))   # -3 dBFS
SILENCE_THRESHOLD = 8   # |sample| at or below this counts as silence (the voice pauses in true zeros)
FADE_SECONDS = 0.004


def run(cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2, path
        rate = w.getframerate()
        samples = array.array("h", w.readframes(w.getnframes()))
    if sys.byteorder != "little":
        samples.byteswap()
    return rate, samples


def write_plain_wav(path, rate, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        data = array.array("h", samples)
        if sys.byteorder != "little":
            data.byteswap()
        w.writeframes(data.tobytes())


def trim(samples):
    """Drop leading and trailing silence; the synthetic voice's pauses are near zero."""
    first = next((i for i, s in enumerate(samples) if abs(s) > SILENCE_THRESHOLD), None)
    if first is None:
        raise SystemExit("espeak-ng produced only silence")
    last = max(i for i, s in enumerate(samples) if abs(s) > SILENCE_THRESHOLD)
    return samples[first:last + 1]


def synthesise(text, rate, speed, workdir):
    raw = os.path.join(workdir, "voice.wav")
    run(["espeak-ng", "-v", VOICE, "-s", str(speed), "-w", raw, text])
    src_rate, _ = read_wav(raw)
    if src_rate != rate:
        resampled = os.path.join(workdir, "resampled.wav")
        # -R: fixed random seed, -D: no dither, so the bytes repeat run after run.
        run(["sox", "-R", "-D", raw, "-r", str(rate), resampled, "rate", "-v"])
        raw = resampled
    got_rate, samples = read_wav(raw)
    assert got_rate == rate
    return trim(samples)


def change_tempo(samples, rate, factor, workdir):
    src = os.path.join(workdir, "tempo_in.wav")
    dst = os.path.join(workdir, "tempo_out.wav")
    write_plain_wav(src, rate, samples)
    run(["sox", "-R", "-D", src, dst, "tempo", "-s", "%.4f" % factor])
    return trim(read_wav(dst)[1])


def fit(samples, rate, total, workdir):
    """Return (speech, lead) so that lead + speech + minimum tail fits in total samples."""
    lead = round(LEAD_SECONDS * rate)
    room = total - lead - round(MIN_TAIL_SECONDS * rate)
    factor = 1.0
    speech = samples
    while len(speech) > room:
        # Speed the whole word up rather than cutting any of it off.
        factor *= len(speech) / room * 1.005
        speech = change_tempo(samples, rate, factor, workdir)
    return speech, lead, factor


def shape(speech, rate):
    """Normalise the peak and fade the cut edges so they do not click."""
    peak = max(abs(s) for s in speech)
    gain = PEAK / peak
    fade = round(FADE_SECONDS * rate)
    out = array.array("h")
    n = len(speech)
    for i, s in enumerate(speech):
        g = gain
        if i < fade:
            g *= i / fade
        elif i >= n - fade:
            g *= (n - 1 - i) / fade
        out.append(max(-32768, min(32767, round(s * g))))
    return out


def rms(samples):
    if not samples:
        return 0.0
    return math.sqrt(sum(s * s for s in samples) / len(samples))


def dbfs(value):
    return "-inf" if value == 0 else "%.1f" % (20 * math.log10(value / 32768))


def riff_letter(rate, samples):
    data = samples.tobytes() if sys.byteorder == "little" else _swapped(samples)
    body = (b"WAVE"
            + b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
            + b"fact" + struct.pack("<II", 4, len(samples))
            + b"data" + struct.pack("<I", len(data)) + data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def riff_greeting(rate, samples, after):
    data = samples.tobytes() if sys.byteorder == "little" else _swapped(samples)
    # The bytes after the data chunk are counted by the RIFF size but belong to
    # no chunk; silence keeps them harmless to a reader that plays them anyway.
    body = (b"WAVE"
            + b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
            + b"data" + struct.pack("<I", len(data)) + data
            + bytes(after))
    return b"RIFF" + struct.pack("<I", len(body)) + body


def _swapped(samples):
    copy = array.array("h", samples)
    copy.byteswap()
    return copy.tobytes()


def make(name, text, rate, speed, total_samples, workdir):
    return frame(name, text, synthesise(text, rate, speed, workdir), rate, total_samples, workdir)


def frame(name, label, raw, rate, total_samples, workdir):
    """Fits a recording into total_samples, shaped and framed by silence."""
    speech, lead, factor = fit(raw, rate, total_samples, workdir)
    speech = shape(speech, rate)
    samples = array.array("h", bytes(2 * lead)) + speech
    tail = total_samples - len(samples)
    samples += array.array("h", bytes(2 * tail))
    silence = samples[:lead] + samples[lead + len(speech):]
    print("%-10s %-14s %5d Hz  %6.3f s  speech %6.3f s  tempo %.3f  "
          "RMS speech %7.1f (%s dBFS)  RMS silence %5.1f (%s dBFS)"
          % (name, label, rate, total_samples / rate, len(speech) / rate, factor,
             rms(speech), dbfs(rms(speech)), rms(silence), dbfs(rms(silence))))
    return samples


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "wave")
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as workdir:
        for name, text, length in LETTERS:
            data_bytes = length - 56
            samples = make(name, text, LETTER_RATE, LETTER_SPEED, data_bytes // 2, workdir)
            blob = riff_letter(LETTER_RATE, samples)
            assert len(blob) == length, (name, len(blob), length)
            with open(os.path.join(out_dir, name + ".wav"), "wb") as f:
                f.write(blob)
        for name, text, length, after in GREETINGS:
            data_bytes = length - 44 - after
            samples = make(name, text, GREETING_RATE, GREETING_SPEED, data_bytes // 2, workdir)
            blob = riff_greeting(GREETING_RATE, samples, after)
            assert len(blob) == length, (name, len(blob), length)
            with open(os.path.join(out_dir, name + ".wav"), "wb") as f:
                f.write(blob)


if __name__ == "__main__":
    main()
