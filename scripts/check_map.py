#!/usr/bin/env python3
"""Holds docs/architecture.md to the code, so the map cannot drift silently.

Usage: scripts/check_map.py [ROOT] [MAP]

Every name the map writes in backticks is checked when it has one of these shapes:
  - a path (`gif/GIFReader.cpp`, `platform/core/`): the file or folder exists (a folder
    beside one named on the same line may be named alone: `core/` after `platform/graphics/`);
  - a source file's name alone (`Keyboard.cpp`): a file of that name exists in the tree
    (other bare names, like the learner's `progress.txt`, are files at run time);
  - `Class::Member`: the class is declared in a header and the member is declared in
    it or defined as `Class::Member` in a source file;
  - a class name (`TGIFImage`): a class or struct of that name is declared.
Anything else in backticks (texts, commands, bytes) is left alone. Fails naming the
map's line of every name that does not exist.
"""
import os
import re
import sys

SOURCE_DIRS = ["app", "alphabet", "practice", "sound", "letters", "gif", "platform", "tools", "bench", "tests"]
SOURCE_EXTENSIONS = (".h", ".cpp", ".c", ".hpp")
FILE_NAME = re.compile(r"^[\w.+-]+\.(cpp|h|c|py|sh|cmake|mjs)$")
PATH = re.compile(r"^[\w.+-]+(/[\w.+*-]+)*/?$")
MEMBER = re.compile(r"^([A-Z]\w*)::(~?\w+)$")
CLASS = re.compile(r"^T[A-Z][A-Za-z0-9]+$")


def read_sources(root):
    sources = {}
    for top in SOURCE_DIRS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if name.endswith(SOURCE_EXTENSIONS):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8", errors="replace") as f:
                        sources[path] = f.read()
    return sources


def class_bodies(sources, name):
    """The text of every declaration of class or struct `name`, to its closing brace."""
    opening = re.compile(r"\b(class|struct)\s+(\[\[\w+\]\]\s+)?" + re.escape(name) + r"\b[^;{]*\{")
    bodies = []
    for text in sources.values():
        for match in opening.finditer(text):
            depth, at = 1, match.end()
            while depth and at < len(text):
                depth += {"{": 1, "}": -1}.get(text[at], 0)
                at += 1
            bodies.append(text[match.end():at])
    return bodies


def all_file_names(root):
    names = set()
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if not d.startswith(".") and d != "build"]
        names.update(files)
    return names


def problems(root, map_path):
    sources = read_sources(root)
    file_names = all_file_names(root)
    found = []
    with open(map_path, encoding="utf-8") as f:
        lines = f.readlines()
    for number, line in enumerate(lines, 1):
        for name in re.findall(r"`([^`]+)`", line):
            member = MEMBER.match(name)
            if member:
                cls, item = member.groups()
                bodies = class_bodies(sources, cls)
                if not bodies:
                    found.append((number, name, f"no class {cls}"))
                elif not any(re.search(r"\b" + re.escape(item) + r"\b", body) for body in bodies) and not any(
                    f"{cls}::{item}" in text for text in sources.values()
                ):
                    found.append((number, name, f"{cls} has no member {item}"))
            elif CLASS.match(name):
                if not class_bodies(sources, name):
                    found.append((number, name, "no such class"))
            elif "/" in name and PATH.match(name) and "*" not in name:
                # A folder may be named beside its parent's sibling (`platform/graphics/` then `core/`).
                bases = [root] + [os.path.join(root, os.path.dirname(other.rstrip("/")))
                                  for other in re.findall(r"`([^`]+/)`", line)]
                if not any(os.path.exists(os.path.join(base, name.rstrip("/"))) for base in bases):
                    found.append((number, name, "no such file or folder"))
            elif FILE_NAME.match(name):
                if name not in file_names:
                    found.append((number, name, "no file of that name"))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    map_path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "docs", "architecture.md")
    found = problems(root, map_path)
    for number, name, why in found:
        print(f"{map_path}:{number}: `{name}`: {why}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
