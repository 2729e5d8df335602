#!/usr/bin/python3
"""Speak every word of the reading tables into assets/reading/speech/WORD.opus.

Every word (the units' examples are words of the table too) is first read to
phonemes by espeak-ng's Greek voice (`espeak-ng -v el -q --ipa`) and compared
with the word's IPA in words.tsv; where the voice would say it otherwise, the
tool stops and prints the difference with the word's phonemes in espeak-ng's
own notation, ready for the table's speech column. Only when every word
agrees are the recordings made: spoken at 130 words a minute, trimmed,
normalised and faded like the letters' names (make_waves.py), framed by
short silences, and encoded by opusenc at 20 kbit/s mono.

A recording the tool did not make (one without its LIRVANE_VOICE comment,
such as a person's) is never overwritten; one whose word has left the table
is removed only when the tool made it.

Usage: make_reading.py [--check] [FOLDER]   (default: the assets/reading folder)
  --check  compare the voice with the table only; write nothing
"""
import array
import os
import subprocess
import sys
import tempfile
import zlib

import make_waves
import reading_tables as rt

VOICE = make_waves.VOICE
SPEED = 130
RATE = 22050             # the voice's own; opusenc resamples to Opus's 48 kHz
BITRATE_KBPS = 20
LEAD_SECONDS = 0.020     # short: the word must start sounding soon after its question
TAIL_SECONDS = 0.060
MARK = "LIRVANE_VOICE=espeak-ng"

# Table IPA to espeak-ng's phoneme names for its Greek voice.
_PHONEME_NAMES = {"θ": "T", "ð": "D", "ɣ": "Q", "ç": "C", "ʝ": "j", "ɲ": "n^", "ŋ": "N", "ʎ": "l^", "ɟ": "J"}


def phoneme_input(ipa):
    """The IPA as espeak-ng phoneme input, the stress before its vowel."""
    out = []
    pending = False
    for t in rt.ipa_tokens(ipa):
        if t == rt.STRESS:
            pending = True
            continue
        if pending and t in rt.IPA_VOWELS:
            out.append("'")
            pending = False
        out.append(_PHONEME_NAMES.get(t, t))
    return "[[" + "".join(out) + "]]"


def spoken_text(row):
    return row["speech"] or row["word"]


def voice_ipa(text):
    result = subprocess.run(["espeak-ng", "-v", VOICE, "-q", "--ipa", text],
                            check=True, capture_output=True, text=True)
    return result.stdout.strip()


def disagreements(words):
    """(row, what the voice says) for every word it would say otherwise than the table."""
    found = []
    for row in words:
        said = voice_ipa(spoken_text(row))
        if rt.comparable(said) != rt.comparable(row["ipa"]):
            found.append((row, said))
    return found


def made_by_tool(path):
    with open(path, "rb") as f:
        return MARK.encode() in f.read(4096)


def record(row, path, workdir):
    speech = make_waves.shape(make_waves.synthesise(spoken_text(row), RATE, SPEED, workdir), RATE)
    samples = (array.array("h", bytes(2 * round(LEAD_SECONDS * RATE))) + speech
               + array.array("h", bytes(2 * round(TAIL_SECONDS * RATE))))
    wav = os.path.join(workdir, "word.wav")
    make_waves.write_plain_wav(wav, RATE, samples)
    # A serial number from the word, so the same word gives the same bytes.
    serial = zlib.crc32(row["word"].encode()) & 0x7FFFFFFF
    made = os.path.join(workdir, "word.opus")
    make_waves.run(["opusenc", "--quiet", "--bitrate", str(BITRATE_KBPS), "--serial", str(serial),
                    "--comment", MARK, wav, made])
    with open(made, "rb") as f:
        blob = f.read()
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == blob:
                return len(blob), len(speech), False
    with open(path, "wb") as f:
        f.write(blob)
    return len(blob), len(speech), True


def main():
    args = sys.argv[1:]
    check_only = "--check" in args
    args = [a for a in args if a != "--check"]
    here = os.path.dirname(os.path.abspath(__file__))
    folder = args[0] if args else os.path.join(here, "..", "reading")
    _, words = rt.tables(folder)

    wrong = disagreements(words)
    for row, said in wrong:
        print("%s:%d: %s: the voice says [%s] for %r, the table [%s]; give it %s"
              % (os.path.join(folder, "words.tsv"), row.line, row["word"], said, spoken_text(row), row["ipa"],
                 phoneme_input(row["ipa"])))
    corrected = sum(1 for row in words if row["speech"])
    print("%d words, %d spoken from a correction, %d the voice says otherwise than the table"
          % (len(words), corrected, len(wrong)))
    if wrong:
        return 1
    if check_only:
        return 0

    speech_dir = os.path.join(folder, "speech")
    os.makedirs(speech_dir, exist_ok=True)
    total = changed = kept = 0
    with tempfile.TemporaryDirectory() as workdir:
        for row in words:
            path = rt.speech_file(folder, row["word"])
            if os.path.exists(path) and not made_by_tool(path):
                kept += 1
                continue
            size, samples, written = record(row, path, workdir)
            total += size
            changed += written
            print("%-16s %-20s %5.3f s  %5d bytes%s" % (row["word"], spoken_text(row), samples / RATE, size,
                                                       "  new" if written else ""))
    listed = {row["word"] + ".opus" for row in words}
    for name in sorted(os.listdir(speech_dir)):
        path = os.path.join(speech_dir, name)
        if name not in listed and made_by_tool(path):
            os.remove(path)
            print("removed %s: its word is no longer in the table" % name)
    print("%d recordings made by the voice, %d bytes, %d changed; %d kept as they were (not the voice's)"
          % (len(words) - kept, total, changed, kept))
    return 0


if __name__ == "__main__":
    sys.exit(main())
