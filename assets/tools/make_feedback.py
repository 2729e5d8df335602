#!/usr/bin/python3
"""Make the three feedback recordings: "good" and "again" for a written letter
and the short sign of a wrong answer.

"Μπράβο" and "Ξανά" are spoken by the same Greek voice as the letters and
greetings and shaped the same way (make_waves.py: trimmed, normalised to
-3 dBFS, faded at the edges, framed by silence to the exact length). The sign
is no word: two short falling tones made by sox, 0.08 s each, shaped alike.
All three are 16-bit mono at 22050 Hz in the greetings' plain layout.

Usage: make_feedback.py [OUTPUT_DIR]   (default: the assets/wave folder)
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_waves import (GREETING_RATE, GREETING_SPEED, read_wav, trim, frame,  # noqa: E402
                        riff_greeting, synthesise)

# (resource name, text spoken or None for the sign, resource bytes)
FEEDBACK = [
    ("FEEDBACK_GOOD", "Μπράβο!", 26504),
    ("FEEDBACK_AGAIN", "Ξανά!", 26504),
    ("FEEDBACK_WRONG", None, 13274),
]

def sign(workdir):
    path = os.path.join(workdir, "sign.wav")
    # -R: fixed random seed, -D: no dither, so the bytes repeat run after run.
    subprocess.run(["sox", "-R", "-D", "-n", "-r", str(GREETING_RATE), "-b", "16", "-c", "1", path,
                    "synth", "0.08", "sine", "330", ":",
                    "synth", "0.08", "sine", "220"], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    rate, samples = read_wav(path)
    assert rate == GREETING_RATE
    return trim(samples)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "wave")
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as workdir:
        for name, text, length in FEEDBACK:
            total = (length - 44) // 2
            raw = synthesise(text, GREETING_RATE, GREETING_SPEED, workdir) if text else sign(workdir)
            samples = frame(name, text or "(sign)", raw, GREETING_RATE, total, workdir)
            blob = riff_greeting(GREETING_RATE, samples, 0)
            assert len(blob) == length, (name, len(blob), length)
            with open(os.path.join(out_dir, name + ".wav"), "wb") as f:
                f.write(blob)


if __name__ == "__main__":
    main()
