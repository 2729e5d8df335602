#!/usr/bin/python3
"""Write the version block's values as JSON for the build to compile in.

The string table keeps its keys in the order the block lists them, so they are
written as a list of [key, value] pairs rather than an object.

Usage: make_version.py [OUTPUT_DIR]
"""
import json
import os
import sys

VERSION = {
    "resource": {"type": "VERSION", "number": 1, "language": "0x0408"},
    "fixed": {
        "file_version": [1, 0, 0, 0],
        "product_version": [1, 0, 0, 0],
        "flags_mask": "0x3F",
        "flags": "0x0",
        "os": "0x4",
        "file_type": "0x1",
        "file_subtype": "0x0",
    },
    "string_table": "041904E3",
    "strings": [
        ["CompanyName", "Lirvane"],
        ["FileDescription", "Lirvane"],
        ["FileVersion", "1.0.0.0"],
        ["InternalName", ""],
        ["LegalCopyright", ""],
        ["LegalTrademarks", ""],
        ["OriginalFilename", ""],
        ["ProductName", ""],
        ["ProductVersion", "1.0.0.0"],
        ["Comments", "Learn Greek !"],
    ],
    "translation": {"language": "0x0419", "code_page": 1251},
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "version")
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "version.json"), "w", encoding="ascii", newline="\n") as f:
        json.dump(VERSION, f, indent=2)
        f.write("\n")
    print("version block written to", os.path.normpath(out_dir))


if __name__ == "__main__":
    main()
