#!/usr/bin/env bash
# Makes the batch benchmark's folders in the folder given (default
# build/bench/batch), every file by an independent encoder (Pillow), seeded so
# that every run makes the same files:
#   small/  10,000 GIFs of 16 to 96 pixels a side, one to four frames, 16 to
#           256 colours, some with a transparent index (ten subfolders)
#   large/  300 GIFs of 800 x 600 to 1600 x 1200, one to three frames
set -euo pipefail
out=${1:-"$(dirname "$0")/../build/bench/batch"}
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PYEOF'
import math, os, random, sys
from PIL import Image, ImageDraw

out = sys.argv[1]

def picture(rng, w, h, step):
    """A gradient with shapes over it and a little grain, as photos and drawings mix."""
    a, b, c = rng.random() * 6, rng.random() * 6, rng.random() * 6
    small = Image.new("RGB", (max(1, w // 4), max(1, h // 4)))
    sw, sh = small.size
    small.putdata([(int(127 + 127 * math.sin(a + x / 7 + step)), int(127 + 127 * math.sin(b + y / 5)),
                    int(127 + 127 * math.sin(c + (x + y) / 9))) for y in range(sh) for x in range(sw)])
    img = small.resize((w, h), Image.BILINEAR)
    d = ImageDraw.Draw(img)
    for _ in range(rng.randint(1, 6)):
        x, y = rng.randrange(w), rng.randrange(h)
        r = rng.randint(2, max(3, min(w, h) // 3))
        d.ellipse([x - r, y - r, x + r, y + r], fill=tuple(rng.randrange(256) for _ in range(3)))
    return img

def save(path, rng, w, h, frames, colours, transparent):
    images = []
    for step in range(frames):
        img = picture(rng, w, h, step).convert("P", palette=Image.ADAPTIVE, colors=colours)
        images.append(img)
    extra = {"transparency": 0} if transparent else {}
    if frames == 1:
        images[0].save(path, **extra)
    else:
        images[0].save(path, save_all=True, append_images=images[1:], duration=60, loop=0,
                       disposal=rng.choice([0, 1, 2]), **extra)

rng = random.Random(32)
for folder in range(10):
    os.makedirs(f"{out}/small/{folder}", exist_ok=True)
    for i in range(1000):
        path = f"{out}/small/{folder}/{i:04d}.gif"
        if os.path.exists(path):
            continue
        save(path, rng, rng.randint(16, 96), rng.randint(16, 96), rng.choice([1, 1, 2, 4]),
             rng.choice([16, 64, 256]), rng.random() < 0.3)
os.makedirs(f"{out}/large", exist_ok=True)
for i in range(300):
    path = f"{out}/large/{i:03d}.gif"
    if os.path.exists(path):
        continue
    w = rng.randint(800, 1600)
    save(path, rng, w, w * 3 // 4, rng.choice([1, 1, 2, 3]), 256, rng.random() < 0.2)
PYEOF
du -sh "$out"/small "$out"/large
