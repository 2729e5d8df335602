#!/usr/bin/env bash
# The window's start-up against a bare SDL2 program that shows a window of the
# same size (bench/BareSdlWindow.c), in turn on the same virtual display: the
# milliseconds from the start to the window's pixels on the screen, the median
# of RUNS starts each (default 20), and their ratio against the goal (at most
# 1.25x). The server writes its screen to a file (-fbdir), so nothing else
# connects to it while a program starts.
#   bench/window_startup.sh build/bench/app/lirvane build/bench/bench/bare_sdl_window [RUNS]
set -euo pipefail
program=$(realpath "$1")
bare=$(realpath "$2")
runs=${3:-20}
source=$(realpath "$(dirname "$0")/..")

. "$source/bench/xvfb_server.sh"
export SDL_AUDIODRIVER=dummy

cd "$source"  # the folder that holds Gifs/
# One watcher, started before any program: it starts each program itself, in
# turn ours and the bare one, and gives the milliseconds from just before the
# start to the first look at the screen file that shows a lit window of the
# program's size (the root is black); then it ends the program and waits until
# the screen is black again. A watcher started with each program would spend
# its own interpreter's start-up (over 300 ms here) before its first look.
# A look reads every 8th row of the mapped screen file and counts its lit
# pixels, so that the watcher leaves the processors to the program and the
# server (reading the whole 5 MB screen at every look took most of one).
python3 - "$work/fb/Xvfb_screen0" "$runs" "$program" "$bare" "$work/stderr" <<'PYEOF'
import mmap, struct, subprocess, sys, time
from array import array
path, runs, programs, errors = sys.argv[1], int(sys.argv[2]), sys.argv[3:5], sys.argv[5]

with open(path, 'rb') as f:
    screen = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
header_size, = struct.unpack('>I', screen[0:4])
width, height = struct.unpack('>II', screen[16:24])
bytes_per_line, = struct.unpack('>I', screen[48:52])
ncolors, = struct.unpack('>I', screen[19 * 4:20 * 4])
pixels = header_size + ncolors * 12
# A window of the program's size (713 x 182) lights at least 22 looked-at
# rows over its width; half of that counts as shown.
ROW_STEP, SHOWN = 8, 713 * (182 // 8) // 2

def lit_words():
    lit = 0
    for y in range(0, height, ROW_STEP):
        row = array('I', screen[pixels + y * bytes_per_line:pixels + y * bytes_per_line + width * 4])
        lit += width - row.count(0)
    return lit

def wait_until(test):
    start = time.monotonic()
    while time.monotonic() - start < 10:
        if test(lit_words()):
            return (time.monotonic() - start) * 1000
        time.sleep(0.002)
    return None

def one_start(program):
    with open(errors, 'wb') as err:
        started = time.monotonic()
        child = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=err)
        shown = wait_until(lambda lit: lit >= SHOWN)
        ms = shown and (time.monotonic() - started) * 1000
        child.kill()
        child.wait()
    wait_until(lambda lit: lit == 0)
    if ms is None:
        sys.exit("no window from %s: %s" % (program, open(errors).read()))
    return round(ms)

def median(values):
    v = sorted(values)
    return v[len(v) // 2] if len(v) % 2 else (v[len(v) // 2 - 1] + v[len(v) // 2]) / 2

ours, theirs = [], []
for _ in range(runs):
    ours.append(one_start(programs[0]))
    theirs.append(one_start(programs[1]))
a, b = median(ours), median(theirs)
print("start to shown window, median of %d starts each, in turn:" % runs)
print("  lirvane          %s ms   (%s)" % (a, " ".join(map(str, ours))))
print("  bare SDL2        %s ms   (%s)" % (b, " ".join(map(str, theirs))))
r = a / b
print("  ratio %.2fx; goal at most 1.25x: %s" % (r, "met" if r <= 1.25 else "NOT MET"))
sys.exit(0 if r <= 1.25 else 3)
PYEOF
