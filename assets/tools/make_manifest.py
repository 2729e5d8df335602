#!/usr/bin/python3
"""Write resources.manifest: the resources the executable carries, one a line.

Format: TYPE NAME LANGUAGE FILE, FILE relative to the assets folder. A name
made of digits is a resource number (the icon image and the version block).

Usage: make_manifest.py [ASSETS_DIR]
"""
import os
import sys

NEUTRAL, RUSSIAN, GREEK = "0x0000", "0x0419", "0x0408"
GREETINGS = ["GOOD_NIGT", "GOOD_MORN", "GOOD_NOON", "GOOD_EVEN"]
FEEDBACK = ["FEEDBACK_GOOD", "FEEDBACK_AGAIN", "FEEDBACK_WRONG"]


def lines():
    yield "# Resources of the executable: TYPE NAME LANGUAGE FILE (FILE relative to this folder)."
    yield "# Made by tools/make_manifest.py; the files by the other tools in tools/ (see README.md)."
    yield "# Letter pronunciations and greetings"
    for i in range(24):
        yield "WAVE LETTER_%d %s wave/LETTER_%d.wav" % (i, NEUTRAL, i)
    for name in GREETINGS:
        yield "WAVE %s %s wave/%s.wav" % (name, NEUTRAL, name)
    yield "# Feedback: a written letter's \"good\" and \"again\", the sign of a wrong answer"
    for name in FEEDBACK:
        yield "WAVE %s %s wave/%s.wav" % (name, NEUTRAL, name)
    yield "# Letter buttons, released then pressed"
    for suffix in "UD":
        for i in range(24):
            yield "BITMAP %d%s %s bitmap/%d%s.dib" % (i, suffix, RUSSIAN, i, suffix)
    yield "# Application icon: the image is icon number 1, the group names it"
    yield "ICON 1 %s icon/mainicon.dib" % RUSSIAN
    yield "GROUP_ICON MAINICON %s icon/mainicon.grp" % RUSSIAN
    yield "# The writing panel's first picture, as the window description stores it"
    yield "RCDATA TFORM1_PICTURE %s form/tform1_picture.bin" % NEUTRAL
    yield "VERSION 1 %s version/version.json" % GREEK
    yield "# The handwriting model the writing mode judges by"
    yield "RCDATA STROKES %s strokes/strokes.txt" % NEUTRAL
    yield "# STRINGTABLE entries are added by the GIF engine"
    yield "STRINGTABLE GIFMESSAGES %s gif_messages.txt" % NEUTRAL


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..")
    with open(os.path.join(assets, "resources.manifest"), "w", encoding="ascii", newline="\n") as f:
        for line in lines():
            f.write(line + "\n")
    print("manifest written to", os.path.normpath(os.path.join(assets, "resources.manifest")))


if __name__ == "__main__":
    main()
