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
# The looks at the screen are bench/xvfb_screen.py's.
PYTHONPATH="$source/bench" python3 - "$work/fb/Xvfb_screen0" "$runs" "$program" "$bare" "$work/stderr" <<'PYEOF'
import subprocess, sys, time
from xvfb_screen import Screen, median, shown_at_least
path, runs, programs, errors = sys.argv[1], int(sys.argv[2]), sys.argv[3:5], sys.argv[5]
screen = Screen(path)
# A window of the program's size (713 x 182).
SHOWN = shown_at_least(713, 182)

def one_start(program):
    with open(errors, 'wb') as err:
        started = time.monotonic()
        child = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=err)
        shown = screen.wait_until(lambda lit: lit >= SHOWN)
        ms = shown and (shown - started) * 1000
        child.kill()
        child.wait()
    screen.wait_until(lambda lit: lit == 0)
    if ms is None:
        sys.exit("no window from %s: %s" % (program, open(errors).read()))
    return round(ms)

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
