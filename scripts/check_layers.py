#!/usr/bin/env python3
"""Holds the include rule of the tree's layers (docs/architecture.md).

Usage: scripts/check_layers.py [ROOT]

Fails, naming file and line, when
  - a file includes a header of a layer above its own;
  - an include of one of the project's headers does not name it from the root
    (installed headers under include/ are named from there, as their users do);
  - a file outside gif/ includes an engine internal (anything in gif/ but the
    public face), unless a CMakeLists.txt of its folder or a folder above it
    links gif_internal;
  - a file outside tests/, tools/, bench/ and the headless backend itself
    includes the headless backend.
"""
import os
import re
import sys

# Top to bottom: a layer may include its own headers and those of the layers
# after it, never those before it.
LAYERS = [
    "app",
    "alphabet",
    "practice",
    "sound",
    "letters",
    "gif",
    "platform/controls",
    "platform/graphics",
    "platform/backends",
    "platform/core",
]
# Folders of programs and tests that stand beside the layers: they may include
# any layer but app.
BESIDE = ["tests", "tools", "bench"]

GIF_PUBLIC = {"gif/GIFImage.h", "gif/GIFSettings.h", "gif/GIFObjects.h", "gif/GIFExtensions.h", "gif/Painter.h",
              "gif/FrameColors.h"}
HEADLESS = {"platform/backends/HeadlessBackend.h", "platform/backends/HeadlessSound.h"}

SOURCE_EXT = (".cpp", ".cc", ".c", ".h", ".hpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path):
    for i, layer in enumerate(LAYERS):
        if path == layer or path.startswith(layer + "/"):
            return i, layer
    return None, None


def sources(root):
    for top, dirs, names in os.walk(root):
        rel_top = os.path.relpath(top, root)
        dirs[:] = sorted(d for d in dirs if not d.startswith((".", "build")) and
                         os.path.normpath(os.path.join(rel_top, d)) != "tests/data")
        for n in sorted(names):
            if n.endswith(SOURCE_EXT):
                yield os.path.normpath(os.path.join(rel_top, n))


def links_gif_internal(root, path):
    folder = os.path.dirname(path)
    while folder:
        cm = os.path.join(root, folder, "CMakeLists.txt")
        if os.path.isfile(cm) and "gif_internal" in open(cm, encoding="utf-8").read():
            return True
        folder = os.path.dirname(folder)
    return False


def check(root):
    headers = {}
    for f in sources(root):
        if f.endswith((".h", ".hpp")):
            headers.setdefault(os.path.basename(f), []).append(f)
    known = {h for paths in headers.values() for h in paths}
    known |= {h[len("include/"):] for h in known if h.startswith("include/")}
    faults = []
    for f in sources(root):
        rank, layer = layer_of(f)
        beside = f.split("/")[0] in BESIDE
        with open(os.path.join(root, f), encoding="utf-8") as fh:
            for number, line in enumerate(fh, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                name = m.group(1)
                where = f"{f}:{number}"
                if name not in known:
                    if os.path.basename(name) in headers:
                        faults.append(f"{where}: \"{name}\" does not name its folder from the root "
                                      f"({' or '.join(headers[os.path.basename(name)])})")
                    continue  # a system or generated header
                their_rank, their_layer = layer_of(name)
                if rank is not None and their_rank is not None and their_rank < rank:
                    faults.append(f"{where}: {layer} includes \"{name}\" of {their_layer}, a layer above it")
                if beside and their_layer == "app":
                    faults.append(f"{where}: includes \"{name}\" of app")
                if (name.startswith("gif/") and name not in GIF_PUBLIC and not f.startswith("gif/")
                        and not links_gif_internal(root, f)):
                    faults.append(f"{where}: includes the engine internal \"{name}\" without linking gif_internal")
                if name in HEADLESS and not (beside or f.startswith("platform/backends/Headless")):
                    faults.append(f"{where}: includes the headless backend \"{name}\", for tests and tools only")
    return faults


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"layering: {len(faults)} fault(s)")
        return 1
    print("layering: every include keeps to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
